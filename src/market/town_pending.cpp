#include "market/town.h"

// Trading and the services come with their own change; until then the
// buttons do nothing.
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
