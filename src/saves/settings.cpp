#include "saves/settings.h"

#include "frame/dialogs.h"
#include "ini.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "state/settings_values.h"
#include "text.h"

bool IsDailyLossInRange(int32_t loss) { return loss >= 0 && loss <= MostDailyLoss; }

int32_t DailyLossInRange(int32_t loss) { return loss < 0 ? 0 : loss > MostDailyLoss ? MostDailyLoss : loss; }

// The boxes show the file as it stands, not the values in force, so a loaded
// save's daily losses can be put back by saving the settings.
void OnSettingsWindowCreated() {
  const std::string file = InstallIniPath();
  WriteProperty(HealthLossBox, PropContent, ReadIniValue(file, "分值", "健康"));
  WriteProperty(HappinessLossBox, PropContent, ReadIniValue(file, "分值", "快乐"));
  WriteProperty(RandomEventLevelBox, PropContent, ReadIniValue(file, "随机数", "几率"));
  WriteProperty(CardOddsBox, PropContent, ReadIniValue(file, "分值", "卡片几率"));
}

void SaveSettings() {
  const std::string health = ReadTextProperty(HealthLossBox, PropContent);
  const std::string happiness = ReadTextProperty(HappinessLossBox, PropContent);
  const std::string cardOdds = ReadTextProperty(CardOddsBox, PropContent);
  // The event level is only written: every roll reads it from the file.
  const std::string level = ReadTextProperty(RandomEventLevelBox, PropContent);
  const bool saved = WriteIniValues(InstallIniPath(), {{"分值", "健康", health},
                                                       {"分值", "快乐", happiness},
                                                       {"随机数", "几率", level},
                                                       {"分值", "卡片几率", cardOdds}});
  // Values in force that the file does not hold would be lost at the next
  // start without the player knowing; the window stays open to try again.
  if (!saved) {
    ShowMessage("设置无法保存！");
    return;
  }
  CardOdds = TruncateToInt32(ToNumber(cardOdds));
  // A loss typed beyond the arrows' range is written as typed, but put into
  // force within it.
  DailyHealthLoss = DailyLossInRange(TruncateToInt32(ToNumber(health)));
  DailyHappinessLoss = DailyLossInRange(TruncateToInt32(ToNumber(happiness)));
  CloseWindow(SettingsWindow);
}
