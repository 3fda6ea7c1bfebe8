/*
 * Builds and registers three window layouts for the UI tests: a demo window with one or more units
 * of most kinds, a window of forty-one units laid out in loops, and a small window of three bars.
 * Each layout is a WindowLayout value whose units are chained UnitLayout builders. Handlers are
 * lambdas that reach units after creation through the Unit constants below, writing properties and
 * filling lists. Nothing is shown here; RegisterDemoLayouts only hands the built layouts to
 * RegisterWindowLayout.
 */
#include "demo_layout.h"

#include <string>

#include "frame.h"

namespace {

constexpr Colour Black = 0x000000, White = 0xFFFFFF, Yellow = 0xFFFF00, Green = 0x00FF00, Lacquer = 0x800000;

// Window role and unit role pairs that the handlers below use to reach their units once the window
// exists.
constexpr Unit DemoList{"DemoWindow", "DemoList"};
constexpr Unit TickLabel{"DemoWindow", "TickLabel"};
constexpr Unit HotKeyTarget{"DemoWindow", "HotKeyTarget"};

// Every bar is a 16-pixel-high picture box at x 60, so bars differ only by top, back colour,
// picture and width; the demo's three use widths 100, 50 and 0.
UnitLayout Bar(const char* name, const char* role, int top, Colour back, const char* picture, int width) {
  return UnitLayout::PictureBox(name, role, 60, top, width, 16).Colours(DefaultColour, back).Pictures({picture});
}

WindowLayout Demo() {
  WindowLayout w = WindowLayout::Make("DemoWindow", 566, 422, FrameKind::Fixed);
  w.back = Black;
  w.title = "单元演示";
  // The timer's lambda captures ticks by value and counts in its own mutable copy, so this local
  // always stays 0.
  int ticks = 0;
  // Fills three rows, selects row 1 and registers Ctrl+F with the HotKeyTarget label as its
  // target, whose OnEvent0 handler counts the presses.
  w.onCreated = [] {
    const char* goods[][2] = {{"丝绸", "420"}, {"茶叶", "96"}, {"瓷器", "1500"}};
    for (auto& g : goods) {
      ListInsertRow(DemoList, g[0], 1);
      // The row just inserted is the last one, so its index is the row count minus one; column 1
      // gets the price, e.g. 茶叶 lands in row 1 with 96.
      ListSetCellText(DemoList, ListRowCount(DemoList) - 1, 1, g[1]);
    }
    WriteProperty(DemoList, PropSelectedRow, int64_t{1});
    RegisterHotKey(WindowHandle(DemoWindow), WindowHandle(HotKeyTarget), HotKeyCtrl, KeyCodeF);
  };
  w.units = {
      UnitLayout::Label("标签1", "PlainLabel", 10, 10, 120, 16).Caption("标签：不透明").Colours(Yellow, Lacquer),
      UnitLayout::TransparentLabel("透明标签1", "WrapLabel", 10, 32, 160, 48)
          .Caption("透明标签，右对齐并自动换行，字体宋体12像素。")
          .Colours(Green)
          .Font("宋体", 12)
          .Aligned(Align::Right)
          .WordWrap(),
      UnitLayout::EditBox("编辑框1", "FreeText", 10, 86, 112, 20).Colours(Black, 0xFFFFBF).Border().Focus(0),
      UnitLayout::EditBox("编辑框2", "NumberBox", 130, 86, 48, 20)
          .Colours(Black, 0xD7FFD7)
          .Aligned(Align::Centre)
          .NumberEntry(1, 3, true)
          .Focus(1),
      UnitLayout::PictureBox("图片框1", "StretchedCard", 10, 114, 51, 80).Colours(DefaultColour, Black)
          .Pictures({"CardBackground.jpg"}).DisplayMode(1),
      UnitLayout::PictureBox("图片框2", "CutCard", 70, 114, 100, 80).Colours(DefaultColour, Black)
          .Pictures({"CardBackground.jpg"}),
      UnitLayout::ImageButton("图形按钮1", "PlankButton", 10, 204, 96, 20)
          .Pictures({"DoctorButton-normal.jpg", "DoctorButton-over.jpg", "DoctorButton-pressed.jpg"})
          .HandPointer(),
      UnitLayout::ColourButton("超级按钮1", "SoundButton", 116, 202, 77, 24)
          .Caption("确  定")
          .Colours(White, Lacquer)
          .OverColours(Yellow, Lacquer)
          .PressedColours(White, Lacquer)
          .Sound("DialogButtonSound.wav")
          .DefaultButton()
          .Focus(2),
      UnitLayout::ReportList("超级列表框1", "DemoList", 200, 10, 225, 110)
          .Columns({{"商品", 110}, {"价格", 90}})
          .Colours(Lacquer, 0xF5F2D1)
          .Font("Arial", 14, 700)
          .Focus(3),
      UnitLayout::Timer("时钟1", "DemoTimer", 1000).OnTick([ticks]() mutable {
        // Each tick raises the lambda's count and writes it, so the third tick shows 时钟：3.
        WriteProperty(TickLabel, PropCaption, "时钟：" + std::to_string(++ticks));
      }),
      UnitLayout::Label("标签2", "TickLabel", 200, 126, 100, 16).Caption("时钟：0").Colours(White, Black),
      UnitLayout::Label("标签5", "HotKeyTarget", 310, 126, 100, 16).Caption("Ctrl+F：0").Colours(White, Black)
          .OnEvent0([presses = 0](int, int) mutable {
            // presses is an init-capture kept inside the lambda; after two events the caption
            // reads Ctrl+F：2.
            WriteProperty(HotKeyTarget, PropCaption, "Ctrl+F：" + std::to_string(++presses));
          }),
      UnitLayout::ShapeBox("外形框1", "Divider", 10, 236, 540, 1).Colours(0xC0C0C0),
      UnitLayout::GroupBox("分组框1", "Settings", 200, 150, 248, 76).Caption("分组框").Colours(Yellow),
      UnitLayout::Label("标签3", "InGroup", 10, 20, 120, 20).Parent("Settings").Caption("组内标签").Colours(White, Black),
      UnitLayout::EditBox("编辑框3", "InGroupBox", 140, 20, 60, 18).Parent("Settings").NumberEntry(1, 20, true),
      UnitLayout::HyperlinkBox("超级链接框1", "Link", 10, 246, 100, 20)
          .Caption("超级链接")
          .Colours(White)
          .Link("https://example.com/", Green, Yellow),
      UnitLayout::Label("标签4", "HealthCaption", 10, 276, 44, 16).Caption("健康：").Colours(Yellow, Black),
      Bar("图片框3", "HealthBar", 276, Green, "HealthBarPicture.gif", 100),
      Bar("图片框4", "HappinessBar", 298, 0xFF0000, "HappinessBarPicture.gif", 50),
      Bar("图片框5", "FameBar", 320, Yellow, "FameBarPicture.gif", 0),
      UnitLayout::FileDialog("通用对话框1", "Files").Filter("存档文件(*.sav)|*.sav", "sav"),
      UnitLayout::Compressor("压缩1", "Packer"),
  };
  return w;
}

// Built field by field instead of through WindowLayout::Make, so the frame kind and title keep
// their defaults.
WindowLayout Forty() {
  WindowLayout w;
  w.role = "FortyUnitWindow";
  w.width = 720;
  w.height = 537;
  w.back = Black;
  w.background = "MapBackground.bmp";
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    // Spots sit at x 270 + 40i, e.g. 630 for i 9, and are 64 wide. The empty OnLeftDown gives each
    // one its own handler, so a press goes to the spot itself and does not fall through to the
    // window.
    w.units.push_back(UnitLayout::TransparentLabel("透明标签" + n, "Spot" + n, 270 + i * 40, 60, 64, 56)
                          .HandPointer()
                          .OnLeftDown([](int, int, int) {}));
    // Names come out as 透明标签10 to 透明标签19, which keeps them apart from the spots' 透明标签0 to 透明标签9.
    w.units.push_back(UnitLayout::TransparentLabel("透明标签1" + n, "Name" + n, 290 + i * 40, 115, 40, 16)
                          .Caption("城" + n)
                          .Colours(0xA60000));
  }
  for (int i = 0; i < 2; ++i) {
    // The two lists sit at tops 56 and 281, each 168 high.
    w.units.push_back(UnitLayout::ReportList("超级列表框" + std::to_string(i), "List" + std::to_string(i), 13,
                                             56 + i * 225, 225, 168)
                          .Columns({{"商品", 110}, {"价格", 90}})
                          .Colours(Lacquer, 0xF5F2D1)
                          .Font("Arial", 14, 700));
  }
  for (int i = 0; i < 8; ++i) {
    // Buttons fall into two columns 105 apart and rows 12 apart; e.g. i 5 gives x 129 and top 490.
    w.units.push_back(UnitLayout::ColourButton("超级按钮" + std::to_string(i), "Button" + std::to_string(i),
                                               24 + (i % 2) * 105, 466 + (i / 2) * 12, 96, 24)
                          .Caption("按钮")
                          .Colours(White, 0x444444)
                          .OverColours(0xFF0000, Black)
                          .Font("Arial", 14)
                          .Sound("PanelButtonSound.wav"));
  }
  for (int i = 0; i < 4; ++i) {
    // Planks stack at x 598 with tops 442, 464, 486 and 508.
    w.units.push_back(UnitLayout::ImageButton("图形按钮" + std::to_string(i), "Plank" + std::to_string(i),
                                              598, 442 + i * 22, 96, 20)
                          .Pictures({"DoctorButton-normal.jpg", "DoctorButton-over.jpg", "DoctorButton-pressed.jpg"}));
  }
  w.units.push_back(Bar("图片框1", "HealthBar", 446, Green, "HealthBarPicture.gif", 100));
  w.units.push_back(Bar("图片框2", "HappinessBar", 469, 0xFF0000, "HappinessBarPicture.gif", 100));
  w.units.push_back(Bar("图片框3", "FameBar", 493, Yellow, "FameBarPicture.gif", 100));
  w.units.push_back(UnitLayout::EditBox("编辑框1", "Quantity", 52, 231, 48, 20).NumberEntry(0, 5000, false));
  w.units.push_back(UnitLayout::Label("标签1", "Day", 64, 398, 164, 16).Caption("总30天 第1天").Colours(Green, Black));
  w.units.push_back(UnitLayout::Label("标签2", "Money", 27, 420, 160, 20).Caption("财产：1000").Colours(Yellow, Black));
  // Built hidden, so ShownUnit refuses any action on it as hidden or disabled.
  w.units.push_back(UnitLayout::Label("标签3", "Hidden", 112, 256, 88, 16).Hidden());
  return w;
}

WindowLayout Bars() {
  WindowLayout w;
  w.role = "BarsWindow";
  w.width = 200;
  w.height = 80;
  w.back = Black;
  w.units = {
      Bar("图片框1", "HealthBar", 8, Green, "HealthBarPicture.gif", 100),
      Bar("图片框2", "HappinessBar", 31, 0xFF0000, "HappinessBarPicture.gif", 100),
      Bar("图片框3", "FameBar", 55, Yellow, "FameBarPicture.gif", 100),
  };
  return w;
}

}  // namespace

// Hands the three layouts over in the order Demo, Forty, Bars.
void RegisterDemoLayouts() {
  RegisterWindowLayout(Demo());
  RegisterWindowLayout(Forty());
  RegisterWindowLayout(Bars());
}
