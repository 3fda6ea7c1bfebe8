/*
 * Passes text and answers between callers and the two dialogs through shared globals. The caller
 * sets MessageText or QuestionText and loads the window, which waits until it closes. The created
 * handler copies the text into the label, and for questions the click handlers set Answer before
 * closing, so AskConfirm can return it.
 */
#include "frame/dialogs.h"

#include "frame/dialog_units.h"
#include "sound.h"
#include "state/game_state.h"

void ShowMessage(const std::string& text) {
  MessageText = text;
  LoadWindow(MessageWindow, NoOwner, true);
}

void OnMessageWindowCreated() {
  // The end of a game has its own sound.
  PlayMp3(1, IsWindowLoaded(ResultWindow) != 0 ? "snd\\z01.mp3" : "snd\\bs04.mp3");
  WriteProperty(MessageWindow, PropBackgroundPicture, DialogBackground);
  WriteProperty(MessageLabel, PropCaption, MessageText);
}

void OnMessageOkClick() { CloseWindow(MessageWindow); }

int32_t AskConfirm(const std::string& question) {
  QuestionText = question;
  // Any way of closing other than "确  定" answers no.
  Answer = 0;
  LoadWindow(ConfirmWindow, NoOwner, true);
  return Answer;
}

void OnConfirmWindowCreated() {
  WriteProperty(ConfirmWindow, PropBackgroundPicture, DialogBackground);
  WriteProperty(QuestionLabel, PropCaption, QuestionText);
}

void OnConfirmOkClick() {
  Answer = 1;
  CloseWindow(ConfirmWindow);
}

void OnConfirmCancelClick() {
  Answer = 0;
  CloseWindow(ConfirmWindow);
}
