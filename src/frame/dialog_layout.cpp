/*
 * Registers the layouts of five frameless small windows: a message, a yes/no question, the rich
 * list name prompt, the result of a game and the start menu. The helpers in the unnamed namespace
 * fix the size, colours, sound and top of each repeated button or label kind, so callers pass only
 * the name, role, left edge, caption, focus and handler. Each brace block fills one WindowLayout,
 * names its created handler and its closingButton, pushes its units and moves the layout into
 * RegisterWindowLayout. The closingButton is the button whose handler also answers a close by the
 * window system.
 */
#include "frame/colours.h"
#include "frame/dialogs.h"
#include "frame/layouts.h"
#include "frame/menu.h"
#include "layout.h"
#include "richlist/settlement.h"

namespace {

WindowLayout Borderless(const char* role, int width, int height) {
  return WindowLayout::Make(role, width, height, FrameKind::None);
}

// A picture plank at 273,68, 112 by 32, shared by MessageWindow and InputWindow. Its three
// pictures are the normal, mouse-over and pressed states.
UnitLayout OkPlank(const char* role, EventHandler handler) {
  return UnitLayout::ImageButton("超级按钮1", role, 273, 68, 112, 32)
      .Pictures({"OkButton-normal.jpg", "OkButton-over.jpg", "OkButton-pressed.jpg"})
      .HandPointer()
      .OnClick(std::move(handler));
}

// Both confirm buttons share top 57 and a size of 77 by 24. Only the left edge differs: 107 for 确
// 定 and 226 for 取  消, which leaves 42 pixels between them, since 107 + 77 = 184.
UnitLayout ConfirmButton(const char* name, const char* role, int left, const char* caption, int focus,
                         EventHandler handler) {
  return UnitLayout::ColourButton(name, role, left, 57, 77, 24)
      .Caption(caption)
      .Colours(White, Lacquer)
      .OverColours(Yellow, Lacquer)
      .PressedColours(White, Lacquer)
      .Focus(focus)
      .OnClick(std::move(handler));
}

// The back is always white and only the text colour is passed, so each final line keeps its own
// colour: money red, health blue, happiness magenta, fame dark green.
UnitLayout ResultLabel(const char* name, const char* role, int left, int top, int width, int height,
                       Colour text) {
  return UnitLayout::Label(name, role, left, top, width, height).Colours(text, White);
}

// All three states are black on white, so a press shows only through the sound.
UnitLayout ResultButton(const char* name, const char* role, int left, const char* caption, int focus,
                        EventHandler handler) {
  return UnitLayout::ColourButton(name, role, left, 184, 64, 24)
      .Caption(caption)
      .Colours(Black, White)
      .OverColours(Black, White)
      .PressedColours(Black, White)
      .Sound("DialogButtonSound.wav")
      .Focus(focus)
      .OnClick(std::move(handler));
}

// Top 198 and height 24 are fixed. Mouse-over only turns the back PaleGrey, and the text colour is
// a parameter because the editor button uses Red.
UnitLayout MenuButton(const char* name, const char* role, int left, int width, const char* caption,
                      Colour text, int focus, EventHandler handler) {
  return UnitLayout::ColourButton(name, role, left, 198, width, 24)
      .Caption(caption)
      .Colours(text, White)
      .OverColours(text, PaleGrey)
      .PressedColours(text, White)
      .Sound("DialogButtonSound.wav")
      .HandPointer()
      .Focus(focus)
      .OnClick(std::move(handler));
}

// Four blanks, the first paragraph, 49 blanks and the second paragraph: the
// blanks stand for the help text's indent and line break.
std::string IntroText() {
  return std::string(4, ' ') +
         "欢迎加入《Brevast》创业游戏！在这里，你扮演一个中国古代的农民，家境贫寒，跟猪肉张借了1000文钱做起了生意，"
         "你携带妻子奔走于各个城镇之间，为了发财的梦想不停的奔波，但是你只有30天的期限，并且借款利息会以每天20%增加。"
         "努力吧！但是可要注意身体哦，如果中途健康或快乐、名声等因素死去的话，你妻子说不定就会……" +
         std::string(49, ' ') +
         "在游戏中要抓住随机出现的机遇，这样才有可能赚大钱，这也测试了你是否有把握运气的能力及是否有经商头脑。";
}

}  // namespace

void RegisterDialogLayouts() {
  {
    WindowLayout w = Borderless("MessageWindow", 399, 100);
    w.onCreated = OnMessageWindowCreated;
    // A close by the window system runs OnMessageOkClick, which closes the window so that
    // ShowMessage returns.
    w.closingButton = "MessageOkButton";
    w.units.push_back(UnitLayout::TransparentLabel("透明标签1", "MessageLabel", 11, 26, 373, 38)
                          .Colours(Lacquer)
                          .Font("宋体", 12, 400, true)
                          .Aligned(Align::Centre)
                          .WordWrap());
    w.units.push_back(OkPlank("MessageOkButton", OnMessageOkClick));
    RegisterWindowLayout(std::move(w));
  }
  {
    WindowLayout w = Borderless("ConfirmWindow", 399, 100);
    w.onCreated = OnConfirmWindowCreated;
    // Closing ConfirmWindow any other way goes through 取  消 and answers 0, which matches the 0
    // that AskConfirm sets before loading.
    w.closingButton = "ConfirmCancelButton";
    w.units.push_back(UnitLayout::TransparentLabel("透明标签1", "QuestionLabel", 18, 23, 376, 24)
                          .Colours(Black)
                          .Font("宋体", 12, 400, true)
                          .Aligned(Align::Centre));
    // Only 确  定 is marked as the default button.
    w.units.push_back(
        ConfirmButton("超级按钮1", "ConfirmOkButton", 107, "确  定", 0, OnConfirmOkClick).DefaultButton());
    w.units.push_back(ConfirmButton("超级按钮2", "ConfirmCancelButton", 226, "取  消", 1, OnConfirmCancelClick));
    RegisterWindowLayout(std::move(w));
  }
  {
    WindowLayout w = Borderless("InputWindow", 399, 100);
    w.onCreated = OnInputWindowCreated;
    // Closed by the window system, the prompt still takes a name: the rich
    // list never gets a nameless row.
    w.closingButton = "NameOkButton";
    w.units.push_back(UnitLayout::TransparentLabel("透明标签1", "NamePromptLabel", 24, 31, 216, 24)
                          .Caption("欢迎加入富人榜行列，请输入你的大名：")
                          .Colours(Black));
    w.units.push_back(
        UnitLayout::EditBox("编辑框1", "NameBox", 244, 32, 112, 20).Colours(Black, Cream).Border().Focus(0));
    UnitLayout ok = OkPlank("NameOkButton", AcceptPlayerName);
    // Moves the plank up one pixel from its usual top of 68.
    ok.top = 67;
    w.units.push_back(std::move(ok));
    RegisterWindowLayout(std::move(w));
  }
  {
    WindowLayout w = Borderless("ResultWindow", 190, 230);
    // MessageWindow and ConfirmWindow get DialogBackground from their created handlers; this
    // window takes its picture from the layout instead.
    w.background = "ResultBackground.jpg";
    // The window has no created handler of its own: SettleGame runs as it is created.
    w.onCreated = SettleGame;
    // The game must not go on past its last day: the play-again question.
    w.closingButton = "ResultCloseButton";
    w.units.push_back(ResultLabel("标签1", "VerdictLabel", 23, 26, 136, 16, Red).Aligned(Align::Centre));
    // Money sits 46 pixels below the verdict. The other three lines step down by 24 from 102.
    w.units.push_back(ResultLabel("标签2", "FinalMoneyLabel", 27, 72, 128, 24, Red));
    w.units.push_back(ResultLabel("标签3", "FinalHealthLabel", 27, 102, 128, 24, Blue));
    w.units.push_back(ResultLabel("标签4", "FinalHappinessLabel", 27, 126, 128, 24, Magenta));
    w.units.push_back(ResultLabel("标签5", "FinalFameLabel", 27, 150, 128, 24, DarkGreen));
    w.units.push_back(ResultButton("超级按钮1", "ResultRichListButton", 31, "富人榜", 0, OnResultRichListClick));
    w.units.push_back(ResultButton("超级按钮2", "ResultCloseButton", 98, "关  闭", 1, OnResultCloseClick));
    RegisterWindowLayout(std::move(w));
  }
  {
    WindowLayout w = Borderless("MenuWindow", 380, 250);
    w.background = "MenuBackground.jpg";
    // Closing the menu in any way runs EnterGame, just as the 进入游戏 button does.
    w.closingButton = "EnterGameButton";
    w.showsCreatorBehind = true;
    w.units.push_back(UnitLayout::TransparentLabel("透明标签1", "IntroLabel", 37, 53, 304, 120)
                          .Caption(IntroText())
                          .Colours(Black)
                          .WordWrap());
    // A 344 by 1 line at 185 separates the intro text, which ends at 173 (53 + 120), from the
    // button row at 198.
    w.units.push_back(UnitLayout::ShapeBox("外形框1", "MenuDivider", 18, 185, 344, 1).Colours(Silver));
    // The four buttons start at 26, 82, 148 and 264 and end at 80, 136, 250 and 353. Their focus
    // order 0 to 3 follows them from left to right, although the layout names 超级按钮4 and 超级按钮3 do
    // not.
    w.units.push_back(
        MenuButton("超级按钮1", "MenuRichListButton", 26, 54, "富人榜", Black, 0, OpenRichListFromMenu));
    w.units.push_back(
        MenuButton("超级按钮2", "MenuSettingsButton", 82, 54, "系统设置", Black, 1, OpenSettingsFromMenu));
    w.units.push_back(MenuButton("超级按钮4", "DownloadEditorButton", 148, 102, "下载游戏DIY编辑器", Red, 2,
                                 OpenForumAddress));
    w.units.push_back(MenuButton("超级按钮3", "EnterGameButton", 264, 89, "进入游戏", Black, 3, EnterGame));
    RegisterWindowLayout(std::move(w));
  }
}
