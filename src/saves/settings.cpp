#include "saves/settings.h"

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
  const std::string file = InstallIniPath();
  const std::string health = ReadTextProperty(HealthLossBox, PropContent);
  const std::string happiness = ReadTextProperty(HappinessLossBox, PropContent);
  const std::string cardOdds = ReadTextProperty(CardOddsBox, PropContent);
  WriteIniValue(file, "分值", "健康", health);
  WriteIniValue(file, "分值", "快乐", happiness);
  // The event level is only written: every roll reads it from the file.
  WriteIniValue(file, "随机数", "几率", ReadTextProperty(RandomEventLevelBox, PropContent));
  WriteIniValue(file, "分值", "卡片几率", cardOdds);
  CardOdds = TruncateToInt32(ToNumber(cardOdds));
  // A loss typed beyond the arrows' range is written as typed, but put into
  // force within it.
  DailyHealthLoss = DailyLossInRange(TruncateToInt32(ToNumber(health)));
  DailyHappinessLoss = DailyLossInRange(TruncateToInt32(ToNumber(happiness)));
  CloseWindow(SettingsWindow);
}
