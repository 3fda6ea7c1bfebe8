#pragma once
// The end of a game: settlement in ResultWindow and the name for the rich list.
#include <cstdint>

void SettleGame();
// 1 when the ended game enters the rich list: health and happiness above 60,
// fame above 80, and money minus debt above the poorest of ten or more.
int32_t QualifiesForRichList();
void OnResultRichListClick();
void OnResultCloseClick();
void OnInputWindowCreated();
void AcceptPlayerName();
