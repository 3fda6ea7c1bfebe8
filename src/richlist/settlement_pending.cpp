#include "richlist/settlement.h"

// Settlement comes with its own change; until then ResultWindow stays as laid out.
void SettleGame() {}
void OnResultRichListClick() {}
void OnResultCloseClick() {}
void OnInputWindowCreated() {}
void AcceptPlayerName() {}
