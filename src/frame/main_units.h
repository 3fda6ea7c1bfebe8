/*
 * Names MainWindow and each of its units by the role string that main_layout.cpp registers,
 * grouped as on screen. Handlers reach a unit as a pair of window role and unit role, so every
 * string here must match the layout exactly.
 */
#pragma once
// MainWindow and its units, reached by role name; the layout names
// ("超级列表框1") are kept beside them in main_layout.cpp.
#include "window.h"

inline constexpr Window MainWindow{"MainWindow"};
// A picture name for code to write as a property, as dialogs.cpp does with DialogBackground; the
// layout itself gives MainWindow only a black back.
inline constexpr Picture MapBackground{"MapBackground.bmp"};

// Title strip and map.
inline constexpr Unit MinimizeButton{"MainWindow", "MinimizeButton"};
// CloseButton is also the closingButton, so a close from the desktop runs OnCloseClick.
inline constexpr Unit CloseButton{"MainWindow", "CloseButton"};
// CityUnits builds these ten roles as "CitySpot" plus the row number counted from 1, so CitySpotN
// is the spot whose handler is OnCityClickN.
inline constexpr Unit CitySpot1{"MainWindow", "CitySpot1"};
inline constexpr Unit CitySpot2{"MainWindow", "CitySpot2"};
inline constexpr Unit CitySpot3{"MainWindow", "CitySpot3"};
inline constexpr Unit CitySpot4{"MainWindow", "CitySpot4"};
inline constexpr Unit CitySpot5{"MainWindow", "CitySpot5"};
inline constexpr Unit CitySpot6{"MainWindow", "CitySpot6"};
inline constexpr Unit CitySpot7{"MainWindow", "CitySpot7"};
inline constexpr Unit CitySpot8{"MainWindow", "CitySpot8"};
inline constexpr Unit CitySpot9{"MainWindow", "CitySpot9"};
inline constexpr Unit CitySpot10{"MainWindow", "CitySpot10"};
// Built the same way as the spots; only CityNameLabel7 is 20 high.
inline constexpr Unit CityNameLabel1{"MainWindow", "CityNameLabel1"};
inline constexpr Unit CityNameLabel2{"MainWindow", "CityNameLabel2"};
inline constexpr Unit CityNameLabel3{"MainWindow", "CityNameLabel3"};
inline constexpr Unit CityNameLabel4{"MainWindow", "CityNameLabel4"};
inline constexpr Unit CityNameLabel5{"MainWindow", "CityNameLabel5"};
inline constexpr Unit CityNameLabel6{"MainWindow", "CityNameLabel6"};
inline constexpr Unit CityNameLabel7{"MainWindow", "CityNameLabel7"};
inline constexpr Unit CityNameLabel8{"MainWindow", "CityNameLabel8"};
inline constexpr Unit CityNameLabel9{"MainWindow", "CityNameLabel9"};
inline constexpr Unit CityNameLabel10{"MainWindow", "CityNameLabel10"};
inline constexpr Unit PlayerMarker{"MainWindow", "PlayerMarker"};
// The left-press area whose handler is OnCardSpotClick.
inline constexpr Unit CardSpot{"MainWindow", "CardSpot"};

// Market and warehouse.
inline constexpr Unit MarketList{"MainWindow", "MarketList"};
inline constexpr Unit QuantityLabel{"MainWindow", "QuantityLabel"};
inline constexpr Unit QuantityBox{"MainWindow", "QuantityBox"};
inline constexpr Unit QuantityUpButton{"MainWindow", "QuantityUpButton"};
inline constexpr Unit QuantityDownButton{"MainWindow", "QuantityDownButton"};
inline constexpr Unit BuyButton{"MainWindow", "BuyButton"};
inline constexpr Unit SellButton{"MainWindow", "SellButton"};
inline constexpr Unit StockList{"MainWindow", "StockList"};
// Hidden in the layout; its event 0 runs OnCardHotkey.
inline constexpr Unit HotkeyTarget{"MainWindow", "HotkeyTarget"};

// Day, money and debt.
inline constexpr Unit DayLabel{"MainWindow", "DayLabel"};
inline constexpr Unit MoneyLabel{"MainWindow", "MoneyLabel"};
inline constexpr Unit DebtLabel{"MainWindow", "DebtLabel"};
inline constexpr Unit RepayButton{"MainWindow", "RepayButton"};
inline constexpr Unit StatisticsButton{"MainWindow", "StatisticsButton"};
inline constexpr Unit RestartButton{"MainWindow", "RestartButton"};
inline constexpr Unit FunctionsButton{"MainWindow", "FunctionsButton"};

// Status.
inline constexpr Unit HealthCaption{"MainWindow", "HealthCaption"};
inline constexpr Unit HappinessCaption{"MainWindow", "HappinessCaption"};
inline constexpr Unit FameCaption{"MainWindow", "FameCaption"};
inline constexpr Unit HealthBar{"MainWindow", "HealthBar"};
inline constexpr Unit HappinessBar{"MainWindow", "HappinessBar"};
inline constexpr Unit FameBar{"MainWindow", "FameBar"};
// The three value labels start as 100.
inline constexpr Unit HealthValue{"MainWindow", "HealthValue"};
inline constexpr Unit HappinessValue{"MainWindow", "HappinessValue"};
inline constexpr Unit FameValue{"MainWindow", "FameValue"};
inline constexpr Unit HouseLabel{"MainWindow", "HouseLabel"};
inline constexpr Unit CapacityLabel{"MainWindow", "CapacityLabel"};
// A number entry from 0 to 5000, just left of UpgradeHouseButton.
inline constexpr Unit UpgradeLevelsBox{"MainWindow", "UpgradeLevelsBox"};
inline constexpr Unit UpgradeHouseButton{"MainWindow", "UpgradeHouseButton"};
inline constexpr Unit DoctorButton{"MainWindow", "DoctorButton"};
inline constexpr Unit OutingButton{"MainWindow", "OutingButton"};
inline constexpr Unit TempleButton{"MainWindow", "TempleButton"};
