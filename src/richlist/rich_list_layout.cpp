/*
 * Registers the fixed-size rich-list window: a black 488 by 296 frame whose created hook,
 * ShowRichList, fills its report list from the table. The window holds three units: the list, a
 * label stating the entry rule and a close button.
 */
#include "frame/colours.h"
#include "frame/layouts.h"
#include "layout.h"
#include "richlist/rich_list.h"

namespace {

}  // namespace

void RegisterRichListLayout() {
  WindowLayout w = WindowLayout::Make("RichListWindow", 488, 296, FrameKind::Fixed);
  w.title = "富人TOP10";
  w.back = Black;
  w.onCreated = ShowRichList;
  // The seven headings follow the rich-list table's fields in order, so the seven-column load
  // fills them one to one. Their widths sum to 456, inside the list's 472.
  w.units.push_back(UnitLayout::ReportList("超级列表框1", "RichListView", 5, 5, 472, 231)
                        .Columns({{"名次", 36},
                                  {"名称", 80},
                                  {"金钱", 80},
                                  {"健康", 60},
                                  {"快乐", 60},
                                  {"名声", 60},
                                  {"房屋等级", 80}})
                        .Colours(Black, White)
                        .Border()
                        .Focus(0));
  // The caption restates the thresholds QualifiesForRichList checks: above 60, above 60 and above
  // 80. Change both together.
  w.units.push_back(UnitLayout::Label("标签1", "RichListRuleLabel", 11, 244, 341, 24)
                        .Caption("条件：金钱在前十位，健康60以上，快乐60以上，名声80以上。")
                        .Colours(White, Black));
  // Focus 1 puts the button after the list, which has focus 0.
  w.units.push_back(UnitLayout::ColourButton("超级按钮1", "RichListCloseButton", 376, 240, 96, 26)
                        .Caption("关  闭")
                        .Colours(White, Lacquer)
                        .OverColours(Yellow, Lacquer)
                        .PressedColours(White, Lacquer)
                        .DefaultButton()
                        .Focus(1)
                        .OnClick(OnRichListCloseClick));
  // Moved into the registry, so w is not to be used after this line.
  RegisterWindowLayout(std::move(w));
}
