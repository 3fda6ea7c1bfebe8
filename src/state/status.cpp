/*
 * Writes the running game's values into MainWindow's status units as captions and bar widths.
 * RefreshStatus covers all but money and debt, which ShowMoney and ShowDebt show.
 */
#include "state/status.h"

#include "frame/main_units.h"
#include "state/game_state.h"
#include "text.h"

void ShowDay() {
  WriteProperty(DayLabel, PropCaption, "总" + ToText(TotalDays) + "天 第" + ToText(Day) + "天");
  // The caption repeats the label as it now reads, not a second formatting.
  WriteProperty(MainWindow, PropCaption, "Brevast   " + ReadTextProperty(DayLabel, PropCaption));
}

void RefreshStatus() {
  // Each bar's width is the value itself: a health of 100 gives a bar 100 wide.
  WriteProperty(HappinessBar, PropWidth, int64_t{Happiness});
  WriteProperty(HappinessValue, PropCaption, ToText(Happiness));
  WriteProperty(HealthBar, PropWidth, int64_t{Health});
  WriteProperty(HealthValue, PropCaption, ToText(Health));
  WriteProperty(FameBar, PropWidth, int64_t{Fame});
  WriteProperty(FameValue, PropCaption, ToText(Fame));
  WriteProperty(HouseLabel, PropCaption,
                "当前房屋：" + NumberToChineseNumerals(static_cast<double>(HouseLevel), true) + "级");
  ShowDay();
  WriteProperty(CapacityLabel, PropCaption, "可容纳商品：" + ToText(WarehouseCapacity));
}

void ShowMoney() { WriteProperty(MoneyLabel, PropCaption, "财产：" + ToText(Money)); }

void ShowDebt() { WriteProperty(DebtLabel, PropCaption, "债务：" + ToText(Debt)); }
