/*
 * Describes the settings window and registers it under the name the units in settings_units.h use.
 * The window holds two group boxes, four number boxes, their captions, a link, five buttons and
 * the save dialog. The three helpers fix the shared look of captions, setting boxes and buttons,
 * so each unit line gives only its name, role, place and what differs. OnSettingsWindowCreated
 * fills the boxes once the window exists, and each button hands its click to a routine of its own.
 */
#include "frame/colours.h"
#include "frame/layouts.h"
#include "frame/menu.h"
#include "layout.h"
#include "richlist/rich_list.h"
#include "saves/help.h"
#include "saves/load_game.h"
#include "saves/save_game.h"
#include "saves/settings.h"

namespace {

// White text on black. A caller adds Parent only when the label belongs to a group box; the first
// three captions have no parent.
UnitLayout Caption(const char* name, const char* role, int left, int top, int width, int height,
                   const char* text) {
  return UnitLayout::Label(name, role, left, top, width, height).Caption(text).Colours(White, Black);
}

// The settings boxes sit in SettingsBox; their captions line up with them.
UnitLayout SettingBox(const char* name, const char* role, int top, int upper, int focus) {
  // Every setting box shares left 177 and a size of 40 by 18, and its arrows run from 1 to the
  // given upper limit; only top, limit and focus place differ.
  return UnitLayout::EditBox(name, role, 177, top, 40, 18)
      .Parent("SettingsBox")
      .Colours(Black, Mint)
      .Aligned(Align::Centre)
      .NumberEntry(1, upper, true)
      .Focus(focus);
}

UnitLayout Button(const char* name, const char* role, int left, int top, int width, const char* caption,
                  int focus, EventHandler handler) {
  // Every button is 32 high, green at rest and when pressed, yellow while the pointer is over it.
  return UnitLayout::ColourButton(name, role, left, top, width, 32)
      .Caption(caption)
      .Colours(Green, Black)
      .OverColours(Yellow, Black)
      .PressedColours(Green, Black)
      .Focus(focus)
      .OnClick(std::move(handler));
}

}  // namespace

void RegisterSettingsLayout() {
  WindowLayout w = WindowLayout::Make("SettingsWindow", 399, 259, FrameKind::Fixed);
  w.back = Black;
  w.title = "Brevast";
  // The boxes are filled only when the window is created, so the file and not the values in force
  // decides what they show.
  w.onCreated = OnSettingsWindowCreated;
  auto& u = w.units;
  u.push_back(UnitLayout::GroupBox("分组框1", "SettingsBox", 8, 5, 248, 115).Colours(White));
  u.push_back(Caption("标签1", "RandomEventLevelCaption", 18, 14, 166, 24, "随机机遇产生系数(3为最高)："));
  // Focus order runs 0 to 3 over the four boxes, then 4 to 8 over the five buttons.
  u.push_back(SettingBox("编辑框1", "RandomEventLevelBox", 13, 3, 0));
  u.push_back(Caption("标签2", "HealthLossCaption", 18, 38, 104, 24, "一天减少健康数："));
  // The loss boxes take MostDailyLoss as their upper limit, the same bound SaveSettings clamps a
  // typed loss to, so arrows and the value in force agree.
  u.push_back(SettingBox("编辑框2", "HealthLossBox", 36, MostDailyLoss, 1));
  u.push_back(Caption("标签3", "HappinessLossCaption", 18, 62, 104, 24, "一天减少快乐数："));
  u.push_back(SettingBox("编辑框3", "HappinessLossBox", 60, MostDailyLoss, 2));
  // Unlike the three captions above, this one is given SettingsBox as its parent.
  u.push_back(Caption("标签8", "CardOddsCaption", 10, 83, 166, 24, "卡片出现几率(1为最高)：").Parent("SettingsBox"));
  // The card odds box allows 1 to 50.
  u.push_back(SettingBox("编辑框4", "CardOddsBox", 86, 50, 3));
  u.push_back(UnitLayout::GroupBox("分组框2", "AboutBox", 8, 126, 248, 99).Caption("关于《Brevast》").Colours(Yellow));
  u.push_back(Caption("标签4", "VisitLabel", 12, 17, 64, 24, "欢迎访问：").Parent("AboutBox"));
  // The address is read from the settings at each click, as the menu does.
  u.push_back(UnitLayout::HyperlinkBox("超级链接框1", "ForumLink", 72, 17, 72, 24)
                  .Parent("AboutBox")
                  .Caption("Ardwen论坛")
                  .Colours(White)
                  .Link("", Green, Yellow)
                  .OnClick(OpenForumAddress));
  u.push_back(Caption("标签5", "ForumSloganLabel", 12, 34, 160, 24, "来这里探讨一下你的发财之道。").Parent("AboutBox"));
  u.push_back(Caption("标签7", "VersionLabel", 107, 70, 60, 16, "版本：1.91").Parent("AboutBox"));
  u.push_back(UnitLayout::Compressor("压缩1", "Compressor").Parent("AboutBox"));
  u.push_back(Button("按钮2", "SaveGameButton", 264, 12, 120, "保存进度", 4, SaveGame));
  u.push_back(Button("按钮3", "LoadGameButton", 264, 45, 120, "读取进度", 5, LoadGame));
  u.push_back(Button("按钮1", "ClearRichListButton", 264, 78, 120, "清空富人榜", 6, ClearRichList));
  u.push_back(Button("按钮4", "SaveSettingsButton", 263, 162, 122, "保存设置", 7, SaveSettings).DefaultButton());
  u.push_back(Button("按钮6", "HelpButton", 264, 194, 120, "游戏帮助", 8, ShowHelp));
  // Only the .sav filter is fixed here; SaveGame sets the dialog's kind and start folder before
  // each showing.
  u.push_back(UnitLayout::FileDialog("通用对话框1", "SaveFileDialog").Filter("存档文件(*.sav)|*.sav", "sav"));
  // Registered after every unit has been pushed, so the layout moves in complete.
  RegisterWindowLayout(std::move(w));
}
