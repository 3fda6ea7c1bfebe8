/*
 * Names each small window and its units by the role strings that dialog_layout.cpp registers. Each
 * Unit pairs its window's role with its own role, so a role renamed in one place must be renamed
 * in the other. DialogBackground is the picture that dialogs.cpp writes behind MessageWindow and
 * ConfirmWindow.
 */
#pragma once
// The small windows of the frame (messages, questions, the player's name,
// the result of a game, the start menu) and their units, by role name.
#include "window.h"

inline constexpr Window MessageWindow{"MessageWindow"};
inline constexpr Window ConfirmWindow{"ConfirmWindow"};
inline constexpr Window InputWindow{"InputWindow"};
inline constexpr Window ResultWindow{"ResultWindow"};
inline constexpr Window MenuWindow{"MenuWindow"};
inline constexpr Picture DialogBackground{"DialogBackground.gif"};

// MessageWindow and ConfirmWindow.
inline constexpr Unit MessageLabel{"MessageWindow", "MessageLabel"};
// MessageOkButton is also MessageWindow's closingButton in the layout.
inline constexpr Unit MessageOkButton{"MessageWindow", "MessageOkButton"};
inline constexpr Unit QuestionLabel{"ConfirmWindow", "QuestionLabel"};
inline constexpr Unit ConfirmOkButton{"ConfirmWindow", "ConfirmOkButton"};
inline constexpr Unit ConfirmCancelButton{"ConfirmWindow", "ConfirmCancelButton"};

// InputWindow.
inline constexpr Unit NamePromptLabel{"InputWindow", "NamePromptLabel"};
inline constexpr Unit NameBox{"InputWindow", "NameBox"};
// NameOkButton is InputWindow's closingButton, so AcceptPlayerName runs however the window is
// closed.
inline constexpr Unit NameOkButton{"InputWindow", "NameOkButton"};

// ResultWindow.
inline constexpr Unit VerdictLabel{"ResultWindow", "VerdictLabel"};
inline constexpr Unit FinalMoneyLabel{"ResultWindow", "FinalMoneyLabel"};
inline constexpr Unit FinalHealthLabel{"ResultWindow", "FinalHealthLabel"};
inline constexpr Unit FinalHappinessLabel{"ResultWindow", "FinalHappinessLabel"};
inline constexpr Unit FinalFameLabel{"ResultWindow", "FinalFameLabel"};
inline constexpr Unit ResultRichListButton{"ResultWindow", "ResultRichListButton"};
// ResultCloseButton is the result window's closingButton.
inline constexpr Unit ResultCloseButton{"ResultWindow", "ResultCloseButton"};

// MenuWindow.
inline constexpr Unit IntroLabel{"MenuWindow", "IntroLabel"};
inline constexpr Unit MenuDivider{"MenuWindow", "MenuDivider"};
inline constexpr Unit MenuRichListButton{"MenuWindow", "MenuRichListButton"};
inline constexpr Unit MenuSettingsButton{"MenuWindow", "MenuSettingsButton"};
inline constexpr Unit DownloadEditorButton{"MenuWindow", "DownloadEditorButton"};
// EnterGameButton is the menu's closingButton, so closing the menu in any way enters the game.
inline constexpr Unit EnterGameButton{"MenuWindow", "EnterGameButton"};
