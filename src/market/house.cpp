/*
 * Upgrades the house. The typed number of levels is bought at 10000 wen each, and each level adds
 * 30 to the warehouse capacity. The count may be fractional: from level 1 with capacity 150,
 * typing 1.5 costs 15000, gives capacity 195, and raises HouseLevel to 2 after truncation.
 */
#include "clock.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "market/town.h"
#include "sound.h"
#include "state/game_state.h"
#include "state/status.h"
#include "state/wen.h"
#include "text.h"

namespace {

constexpr double LevelPrice = 10000;
constexpr double CapacityPerLevel = 30;

}  // namespace

void UpgradeHouse() {
  std::string typed = ReadTextProperty(UpgradeLevelsBox, PropContent);
  double levels = ToNumber(typed);
  // Counts under 1, less the comparison tolerance, are refused before any money is checked.
  if (levels - 1 < -CompareTolerance) {
    ShowMessage("麻烦问一下你要升几级？");
    return;
  }
  // The builders' code: a level-20 house for nothing, compared as typed.
  if (typed == "48213") {
    HouseLevel = 20;
    WarehouseCapacity = 720;
    RefreshStatus();
    return;
  }
  if (MoneyShortOf(Money, LevelPrice * levels)) {
    ShowMessage("“这点钱还不够买料的！”工人们有些不耐烦了.");
    return;
  }
  PlayMp3(1, "snd\\c01.mp3");
  Delay(800);
  ShowMessage("升级房屋成功！");
  HouseLevel = TruncateToInt32(HouseLevel + levels);
  WarehouseCapacity = TruncateToInt32(WarehouseCapacity + CapacityPerLevel * levels);
  Money = MoneyLess(Money, LevelPrice * levels);
  ShowMoney();
  WriteProperty(UpgradeLevelsBox, PropContent, std::string());
  RefreshStatus();
}
