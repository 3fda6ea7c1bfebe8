/*
 * Panel buttons for statistics, restart and settings, each starting with a click sound.
 * NetWorthText adds goods to cash and subtracts debt with the exact 64-bit helpers. When either
 * step fails, the same sum is taken in doubles instead.
 */
#include "frame/dialogs.h"
#include "market/lists.h"
#include "market/town.h"
#include "saves/settings_units.h"
#include "sound.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "state/wen.h"
#include "text.h"

namespace {

std::string NetWorthText(int64_t goods) {
  int64_t total = 0;
  if (AddWenExactly(Money, goods, total) && SubtractWenExactly(total, Debt, total)) {
    return ToText(static_cast<long long>(total));
  }
  return ToText(static_cast<double>(Money) + static_cast<double>(goods) - static_cast<double>(Debt));
}

}  // namespace

void ShowStatistics() {
  PlaySound("snd\\bs02.wav");
  int64_t goods = WarehouseValue();
  ShowMessage("现金：" + ToText(static_cast<long long>(Money)) + " 商品：" + ToText(static_cast<long long>(goods)) +
              " 债务：" + ToText(static_cast<long long>(Debt)) + "  总资产：" + NetWorthText(goods));
}

void ConfirmRestart() {
  PlaySound("snd\\bs02.wav");
  // A new game starts only when the answer is 1; the music below plays either way.
  if (AskConfirm("你确定要重新开始游戏吗？") == 1) StartNewGame();
  PlayMp3(1, "snd\\h01.mp3");
}

void OpenFunctions() {
  PlaySound("snd\\bs02.wav");
  LoadWindow(SettingsWindow, NoOwner, true);
}
