#include "frame/dialog_units.h"
#include "richlist/settlement.h"
#include "sound.h"
#include "state/game_state.h"
#include "text.h"

void OnInputWindowCreated() { WriteProperty(InputWindow, PropBackgroundPicture, DialogBackground); }

void AcceptPlayerName() {
  // Kept as typed, surrounding blanks too; only a blank name is replaced.
  PlayerName = ReadTextProperty(NameBox, PropContent);
  if (TrimSpaces(PlayerName).empty()) PlayerName = "无名氏";
  PlayMp3(1, "snd\\o01.mp3");
  CloseWindow(InputWindow);
}
