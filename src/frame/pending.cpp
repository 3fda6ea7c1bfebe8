/*
 * Gives each handler declared in the pending header a body that does nothing, so a click on a
 * control bound to one has no effect.
 */
#include "frame/pending.h"

void BuyGoods() {}
void SellGoods() {}
void SeeDoctor() {}
void TakeOuting() {}
void DonateToTemple() {}
void UpgradeHouse() {}
void RepayDebt() {}
void ShowStatistics() {}
void ConfirmRestart() {}
void OpenFunctions() {}

void SettleGame() {}
void OnResultRichListClick() {}
void OnResultCloseClick() {}
void OnInputWindowCreated() {}
void AcceptPlayerName() {}
