#pragma once
// The end of a game: settlement in ResultWindow and the name for the rich list.

void SettleGame();
void OnResultRichListClick();
void OnResultCloseClick();
void OnInputWindowCreated();
void AcceptPlayerName();
