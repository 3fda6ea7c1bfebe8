/*
 * Registers the layouts of the two card windows. The draw pop-up has no frame, fills its picture
 * with the drawn card when created, and closes on its timer's tick or on the handler ListCards
 * registers as onEvent6. The card window lists the player's cards when created; a row click shows
 * that card's details, and activating a row uses the card.
 */
#include "cards/card_draw.h"
#include "cards/card_effects.h"
#include "cards/card_window.h"
#include "frame/colours.h"
#include "frame/layouts.h"
#include "layout.h"

namespace {

// Both windows share one background picture.
constexpr const char* CardBackground = "CardBackground.jpg";

void RegisterCardDrawLayout() {
  WindowLayout w = WindowLayout::Make("CardDrawWindow", 160, 245, FrameKind::None);
  w.background = CardBackground;
  w.onCreated = ShowDrawnCard;
  w.onEvent6 = OnCardPopupDeactivated;
  w.units.push_back(
      UnitLayout::PictureBox("图片框1", "DrawnCardPicture", 7, 8, 146, 230).Colours(DefaultColour, Black).DisplayMode(0));
  // The timer is parented to the picture box and ticks every 800 units.
  w.units.push_back(UnitLayout::Timer("时钟1", "CardPopupTimer", 800).Parent("DrawnCardPicture").OnTick(OnCardPopupTimer));
  RegisterWindowLayout(std::move(w));
}

void RegisterCardWindowLayout() {
  WindowLayout w = WindowLayout::Make("CardWindow", 326, 267, FrameKind::Fixed);
  w.title = "卡片";
  w.background = CardBackground;
  w.onCreated = ListCards;
  w.units.push_back(
      UnitLayout::PictureBox("图片框1", "CardPicture", 29, 17, 102, 161).Colours(DefaultColour, Black).DisplayMode(1));
  w.units.push_back(UnitLayout::TransparentLabel("透明标签1", "CardDescriptionLabel", 10, 192, 136, 40)
                        .Colours(Green)
                        .Aligned(Align::Left)
                        .WordWrap());
  // UseCard reloads these two columns from the owned-cards table after each use.
  w.units.push_back(UnitLayout::ReportList("超级列表框1", "CardListView", 168, 6, 145, 232)
                        .Columns({{"卡片名称", 80}, {"数量", 35}})
                        .Colours(White, Black)
                        .Focus(0)
                        .OnRowClicked(ShowCardInfo)
                        .OnRightDown(OnCardListRightClick)
                        .OnRowActivated(UseCard));
  RegisterWindowLayout(std::move(w));
}

}  // namespace

void RegisterCardLayouts() {
  RegisterCardDrawLayout();
  RegisterCardWindowLayout();
}
