#pragma once
// The message and yes/no dialogs, used as subroutines by every handler.
#include <cstdint>
#include <string>

// Shows the text in MessageWindow; returns when the player has closed it.
void ShowMessage(const std::string& text);
// Asks in ConfirmWindow; 1 for "确  定", 0 otherwise.
int32_t AskConfirm(const std::string& question);

void OnMessageWindowCreated();
void OnMessageOkClick();
void OnConfirmWindowCreated();
void OnConfirmOkClick();
void OnConfirmCancelClick();
