#pragma once
// Handlers bound in the layouts whose work comes with later subsystems
// (trading and town services, settlement and rich list). Each does nothing
// until its subsystem replaces it.

void BuyGoods();
void SellGoods();
void SeeDoctor();
void TakeOuting();
void DonateToTemple();
void UpgradeHouse();
void RepayDebt();
void ShowStatistics();
void ConfirmRestart();
void OpenFunctions();

void SettleGame();
void OnResultRichListClick();
void OnResultCloseClick();
void OnInputWindowCreated();
void AcceptPlayerName();
