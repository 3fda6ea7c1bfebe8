#pragma once
// Trading and the town's services, bound in the main window's layout.

void BuyGoods();
void SellGoods();
void SeeDoctor();
void TakeOuting();
void DonateToTemple();
void UpgradeHouse();
void RepayDebt();
// Ends the game when neither cash nor goods are left.
void CheckBankrupt();
void ShowStatistics();
void ConfirmRestart();
void OpenFunctions();
