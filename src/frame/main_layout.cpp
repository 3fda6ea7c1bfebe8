/*
 * Builds and registers MainWindow's layout: a frameless, black 720 by 537 window. It holds the
 * map's city spots, the market and stock lists with their quantity controls, the day, money and
 * debt panel, the status bars, and the house, doctor, outing and temple buttons. Small helpers fix
 * the size and colours of each repeated unit kind. CityUnits turns a ten-row city table into two
 * units per city. Every role string must match main_units.h.
 */
#include "cards/card_draw.h"
#include "frame/colours.h"
#include "frame/layouts.h"
#include "frame/startup.h"
#include "layout.h"
#include "market/lists.h"
#include "market/town.h"
#include "state/travel.h"

namespace {

// One row per city: the layout names of its clickable spot and its name label, the label's
// caption, both positions, and the spot's left-button handler.
struct City {
  const char* spotName;
  const char* nameLabelName;
  const char* caption;
  int spotLeft, spotTop, nameLeft, nameTop;
  MouseHandler handler;
};

std::vector<UnitLayout> CityUnits() {
  // Row order is the city number: the Nth row becomes CitySpotN and CityNameLabelN and carries
  // OnCityClickN, whatever order the layout names are in. Each name label sits a little right of
  // and below its spot; for example, a spot at 337,282 has its label at 353,338.
  const City cities[] = {
      {"透明标签20", "透明标签6", "长安城", 337, 282, 353, 338, OnCityClick1},
      {"透明标签18", "透明标签7", "滔兰镇", 275, 192, 290, 249, OnCityClick2},
      {"透明标签22", "透明标签11", "董湾营", 521, 270, 534, 328, OnCityClick3},
      {"透明标签21", "透明标签9", "七里城", 434, 340, 447, 396, OnCityClick4},
      {"透明标签19", "透明标签10", "渡口城", 416, 175, 429, 234, OnCityClick5},
      {"透明标签26", "透明标签8", "黄鹂堡", 598, 326, 613, 381, OnCityClick6},
      {"透明标签25", "透明标签3", "八仙庄", 512, 88, 527, 144, OnCityClick7},
      {"透明标签17", "透明标签2", "桐溪城", 273, 56, 291, 115, OnCityClick8},
      {"透明标签23", "透明标签4", "彩云城", 630, 184, 643, 242, OnCityClick9},
      {"透明标签24", "透明标签5", "大森口", 617, 64, 635, 126, OnCityClick10},
  };
  std::vector<UnitLayout> units;
  int number = 1;
  for (const City& c : cities) {
    std::string n = std::to_string(number);
    // The spot is a 64 by 56 transparent area that reacts to the left button going down. The name
    // label has no handler.
    units.push_back(UnitLayout::TransparentLabel(c.spotName, "CitySpot" + n, c.spotLeft, c.spotTop, 64, 56)
                        .HandPointer()
                        .OnLeftDown(c.handler));
    // Only the seventh row's name label is 20 high; all the others are 16.
    units.push_back(UnitLayout::TransparentLabel(c.nameLabelName, "CityNameLabel" + n, c.nameLeft, c.nameTop,
                                                 40, number == 7 ? 20 : 16)
                        .Caption(c.caption)
                        .Colours(Cinnabar));
    ++number;
  }
  return units;
}

// Each panel button is 96 by 24 and white on slate, turning red on black under the mouse. The four
// of them form two columns, at 24 and 129, and two rows, at 466 and 493.
UnitLayout PanelButton(const char* name, const char* role, int left, int top, const char* caption,
                       EventHandler handler) {
  return UnitLayout::ColourButton(name, role, left, top, 96, 24)
      .Caption(caption)
      .Colours(White, Slate)
      .OverColours(Red, Black)
      .PressedColours(White, Slate)
      .Font("Arial", 14)
      .Sound("PanelButtonSound.wav")
      .OnClick(std::move(handler));
}

// Trade buttons are fixed at top 230, on the quantity row. Buy runs from 125 to 177 and sell from
// 186 to 238, right of the arrows, which end at 122.
UnitLayout TradeButton(const char* name, const char* role, int left, const char* caption,
                       EventHandler handler) {
  return UnitLayout::ColourButton(name, role, left, 230, 52, 20)
      .Caption(caption)
      .Colours(Yellow, Black)
      .OverColours(Green, Black)
      .PressedColours(Yellow, Black)
      .HandPointer()
      .OnClick(std::move(handler));
}

UnitLayout StatusLabel(const char* name, const char* role, int left, int top, int width,
                       const char* caption) {
  return UnitLayout::Label(name, role, left, top, width, 16).Caption(caption).Colours(Yellow, Black);
}

// Every bar starts at left 303 and is 100 by 16. Each has its own back colour and picture.
UnitLayout Bar(const char* name, const char* role, int top, Colour back, const char* picture) {
  return UnitLayout::PictureBox(name, role, 303, top, 100, 16).Colours(DefaultColour, back).Pictures({picture});
}

// A plank with a painted caption: normal, mouse over, pressed.
UnitLayout PlankButton(const char* name, const char* role, int left, int top, int width,
                       const std::string& pictures, EventHandler handler) {
  // One base name gives all three pictures: for example, DoctorButton gives
  // DoctorButton-normal.jpg, DoctorButton-over.jpg and DoctorButton-pressed.jpg. The height is
  // always 20.
  return UnitLayout::ImageButton(name, role, left, top, width, 20)
      .Pictures({pictures + "-normal.jpg", pictures + "-over.jpg", pictures + "-pressed.jpg"})
      .HandPointer()
      .OnClick(std::move(handler));
}

}  // namespace

void RegisterMainWindowLayout() {
  WindowLayout w = WindowLayout::Make("MainWindow", 720, 537, FrameKind::None);
  w.back = Black;
  w.onCreated = OnMainWindowCreated;
  w.onLeftDown = OnMainWindowMouseDown;
  // Closed from the desktop, the program ends as by its own button, whatever
  // non-modal window (the card pop-up, a rich list) is still open.
  w.closingButton = "CloseButton";
  auto& u = w.units;

  // The two title buttons have only normal and mouse-over pictures, with no pressed one.
  u.push_back(UnitLayout::ImageButton("图形按钮12", "MinimizeButton", 666, 3, 19, 18)
                  .Pictures({"MinimizeButton-normal.jpg", "MinimizeButton-over.jpg"})
                  .HandPointer()
                  .OnClick(OnMinimizeClick));
  u.push_back(UnitLayout::ImageButton("图形按钮11", "CloseButton", 687, 3, 19, 18)
                  .Pictures({"CloseButton-normal.jpg", "CloseButton-over.jpg"})
                  .HandPointer()
                  .OnClick(OnCloseClick));

  // CityUnits' twenty units follow the title buttons, spot then label for each city.
  for (auto& city : CityUnits()) u.push_back(std::move(city));
  // The marker starts at 272,115, on the same row as 桐溪城's name label at 291,115 and just left of
  // it.
  u.push_back(UnitLayout::TransparentLabel("透明标签16", "PlayerMarker", 272, 115, 16, 16)
                  .Caption("★")
                  .Colours(Red));
  // A 64 by 24 transparent area whose left press runs OnCardSpotClick.
  u.push_back(UnitLayout::TransparentLabel("透明标签27", "CardSpot", 277, 382, 64, 24)
                  .HandPointer()
                  .OnLeftDown(OnCardSpotClick));

  // The 110 and 90 wide columns leave 25 of the 225 pixels free. A click, a selection change and
  // an activated row each have their own handler, and the stock list is wired the same way.
  u.push_back(UnitLayout::ReportList("超级列表框1", "MarketList", 13, 56, 225, 168)
                  .Columns({{"商品", 110}, {"价格", 90}})
                  .NoHeaderRow()
                  .Colours(Lacquer, Parchment)
                  .Font("Arial", 14, 700)
                  .Focus(0)
                  .OnRowClicked(MarketListSound)
                  .OnSelectionChanged(FillBuyQuantity)
                  .OnRowActivated(OnMarketDoubleClick));
  u.push_back(UnitLayout::Label("标签1", "QuantityLabel", 16, 232, 32, 16).Caption("数量：").Colours(Green, Black));
  // Set up as a number entry from 0 to 5000, the same as UpgradeLevelsBox.
  u.push_back(UnitLayout::EditBox("编辑框1", "QuantityBox", 52, 231, 48, 20)
                  .Colours(White, Wood)
                  .Font("Arial", 16)
                  .Aligned(Align::Centre)
                  .NumberEntry(0, 5000, false)
                  .Focus(1));
  // The arrows are 22 by 10, stacked at 231 and 241 to span the box's 20-pixel height. Their
  // pressed state reuses the mouse-over picture.
  u.push_back(UnitLayout::ImageButton("图形按钮13", "QuantityUpButton", 100, 231, 22, 10)
                  .Pictures({"QuantityUpButton-normal.jpg", "QuantityUpButton-over.jpg", "QuantityUpButton-over.jpg"})
                  .OnClick(QuantityUp));
  u.push_back(UnitLayout::ImageButton("图形按钮14", "QuantityDownButton", 100, 241, 22, 10)
                  .Pictures({"QuantityDownButton-normal.jpg", "QuantityDownButton-over.jpg",
                             "QuantityDownButton-over.jpg"})
                  .OnClick(QuantityDown));
  u.push_back(TradeButton("超级按钮11", "BuyButton", 125, "购 买", BuyGoods));
  u.push_back(TradeButton("超级按钮12", "SellButton", 186, "出 售", SellGoods));
  // The three columns of 90, 60 and 50 again total 200 of the 225 pixels. The list runs from 281
  // to 384.
  u.push_back(UnitLayout::ReportList("超级列表框2", "StockList", 12, 281, 225, 103)
                  .Columns({{"商品", 90}, {"价格", 60}, {"数量", 50}})
                  .NoHeaderRow()
                  .Colours(Lacquer, Parchment)
                  .Font("Arial", 14, 700)
                  .Focus(2)
                  .OnRowClicked(StockListSound)
                  .OnSelectionChanged(FillSellQuantity)
                  .OnRowActivated(OnStockDoubleClick));
  // Hidden and black on black, so it never shows; its event 0 runs OnCardHotkey.
  u.push_back(UnitLayout::Label("标签2", "HotkeyTarget", 112, 256, 88, 16)
                  .Colours(Black, Black)
                  .Hidden()
                  .OnEvent0(OnCardHotkey));

  // No caption is set in the layout; text is right aligned within 164 pixels.
  u.push_back(UnitLayout::TransparentLabel("透明标签13", "DayLabel", 64, 398, 164, 16)
                  .Colours(Green)
                  .Font("宋体", 12, 400, true)
                  .Aligned(Align::Right));
  u.push_back(UnitLayout::TransparentLabel("透明标签1", "MoneyLabel", 27, 420, 160, 20)
                  .Caption("财产：")
                  .Colours(Yellow)
                  .Font("宋体", 12));
  u.push_back(UnitLayout::TransparentLabel("透明标签14", "DebtLabel", 26, 439, 194, 16)
                  .Caption("债务：")
                  .Colours(Green)
                  .Font("宋体", 12, 400, true));
  u.push_back(PanelButton("超级按钮1", "RepayButton", 24, 466, "还       债", RepayDebt));
  u.push_back(PanelButton("超级按钮2", "StatisticsButton", 129, 466, "统    计", ShowStatistics));
  u.push_back(PanelButton("超级按钮3", "RestartButton", 24, 493, "重新开始", ConfirmRestart));
  u.push_back(PanelButton("超级按钮4", "FunctionsButton", 129, 493, "功    能", OpenFunctions));

  // The status block reads left to right: captions at 265, bars from 303 to 403, values at 406 or
  // 407, then the house labels and upgrade controls at 448.
  u.push_back(StatusLabel("标签5", "HealthCaption", 265, 444, 40, "健康："));
  u.push_back(StatusLabel("标签6", "HappinessCaption", 265, 471, 40, "快乐："));
  u.push_back(StatusLabel("标签7", "FameCaption", 265, 496, 40, "名声："));
  u.push_back(Bar("图片框1", "HealthBar", 446, Green, "HealthBarPicture.gif"));
  u.push_back(Bar("图片框2", "HappinessBar", 469, Red, "HappinessBarPicture.gif"));
  u.push_back(Bar("图片框3", "FameBar", 493, Yellow, "FameBarPicture.gif"));
  u.push_back(StatusLabel("标签8", "HealthValue", 407, 445, 41, "100"));
  u.push_back(StatusLabel("标签9", "HappinessValue", 406, 470, 42, "100"));
  u.push_back(StatusLabel("标签10", "FameValue", 407, 494, 41, "100"));
  u.push_back(StatusLabel("标签11", "HouseLabel", 448, 444, 144, "当前住所："));
  u.push_back(StatusLabel("标签13", "CapacityLabel", 448, 467, 144, "可容纳商品："));
  // 60 wide from 448, so it ends at 508, where UpgradeHouseButton begins.
  u.push_back(UnitLayout::EditBox("编辑框2", "UpgradeLevelsBox", 448, 492, 60, 18)
                  .Colours(White, Wood)
                  .Font("宋体", 14)
                  .Aligned(Align::Centre)
                  .NumberEntry(0, 5000, false)
                  .Focus(1));
  u.push_back(PlankButton("超级按钮5", "UpgradeHouseButton", 508, 492, 60, "UpgradeHouseButton", UpgradeHouse));
  // The three planks share left 598 and width 96, and step down by 25 from 442.
  u.push_back(PlankButton("超级按钮6", "DoctorButton", 598, 442, 96, "DoctorButton", SeeDoctor));
  u.push_back(PlankButton("超级按钮7", "OutingButton", 598, 467, 96, "OutingButton", TakeOuting));
  u.push_back(PlankButton("超级按钮8", "TempleButton", 598, 492, 96, "TempleButton", DonateToTemple));

  RegisterWindowLayout(std::move(w));
}
