// Every window's look, pinned by a picture: each window is drawn on the
// offscreen platform in a fixed, seeded state and compared with its picture
// in tests/reference.
//
// Tolerance: at every pixel each colour channel may differ by at most
// ChannelTolerance levels of 255 (anti-aliased glyph edges); any larger
// difference at any pixel fails. A failure writes the new picture and a
// difference picture (changed pixels red on a faded copy) into
// <build>/pictures for a reviewer to open.
//
// After an intended change of a window's look: scripts/update-references.sh
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "frame/startup.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "richlist/rich_list_units.h"
#include "saves/settings_units.h"
#include "game_fixture.h"
#include "on_screen.h"
#include "richlist/rich_list_table.h"
#include "state/game_state.h"
#include "state/goods_table.h"
#include "ui_picture_box.h"
#include "ui_widgets.h"

namespace {

constexpr int ChannelTolerance = 8;

// The window as drawn now; animated pictures from their first frame, so
// the bars look the same whenever the picture is taken.
QImage Snapshot(const char* role) {
  QWidget* w = OnScreen(role);
  if (!w) {
    ADD_FAILURE() << role << " is not on the screen";
    return {};
  }
  for (QWidget* child : w->findChildren<QWidget*>()) {
    if (auto* box = dynamic_cast<ui::PictureBoxWidget*>(child)) box->SetPicture(box->picture());
  }
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Save(const QImage& image, const std::string& path) {
  QDir().mkpath(QString::fromStdString(std::filesystem::path(path).parent_path().string()));
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

void ExpectLooksLike(const std::string& name, const QImage& actual) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(actual.isNull());
  const std::string reference = std::string(BREVAST_REFERENCE_DIR) + "/" + name + ".png";
  const std::string written = std::string(BREVAST_PICTURE_OUT) + "/" + name + ".png";
  const std::string difference = std::string(BREVAST_PICTURE_OUT) + "/" + name + "-diff.png";
  if (std::getenv("BREVAST_UPDATE_REFERENCES")) {
    Save(actual, reference);
    return;
  }
  const QImage expected = QImage(QString::fromStdString(reference)).convertToFormat(QImage::Format_RGB32);
  if (expected.isNull() || expected.size() != actual.size()) {
    Save(actual, written);
    ADD_FAILURE() << (expected.isNull() ? "no reference picture " : "a reference picture of another size ")
                  << reference << "; the window as drawn now: " << written;
    return;
  }
  QImage diff(actual.size(), QImage::Format_RGB32);
  int changed = 0, largest = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                              std::abs(qBlue(a) - qBlue(e))});
      largest = std::max(largest, d);
      if (d > ChannelTolerance) {
        ++changed;
        diff.setPixel(x, y, qRgb(255, 0, 0));
      } else {
        const int grey = 128 + qGray(e) / 2;
        diff.setPixel(x, y, qRgb(grey, grey, grey));
      }
    }
  }
  if (changed == 0) return;
  Save(actual, written);
  Save(diff, difference);
  ADD_FAILURE() << changed << " pixels differ from " << reference << " by up to " << largest
                << " levels; the window as drawn now: " << written << ", the difference: " << difference;
}

class ReferencePictureTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The pictures are drawn with the fonts scripts/deps.sh installs and
    // Qt's own style; anything else would draw other pixels.
    ASSERT_EQ(QFontInfo(QApplication::font()).family(), "WenQuanYi Micro Hei");
    ASSERT_EQ(QFontInfo(QFont("宋体")).family(), "AR PL UMing CN");
    ASSERT_EQ(QFontInfo(QFont("Arial")).family(), "Liberation Sans");
    ASSERT_EQ(QApplication::style()->name(), "fusion");
    // A caret that never blinks: drawn the same at every moment.
    QApplication::setCursorFlashTime(0);
    // The shipped goods, cards, rich list and settings, as built (never the
    // ones a game in the build's program folder may have changed).
    namespace fs = std::filesystem;
    for (const auto& [from, to] : {std::pair<fs::path, const char*>{fs::path(BREVAST_TABLE_DIR) / "md.edb", "dat/md.edb"},
                                   {fs::path(BREVAST_TABLE_DIR) / "Card.edb", "dat/Card.edb"},
                                   {fs::path(BREVAST_TABLE_DIR) / "top.edb", "top.edb"},
                                   {fs::path(BREVAST_DATA_DIR) / "install.ini", "install.ini"}}) {
      fs::copy_file(from, fs::path(folder_) / to, fs::copy_options::overwrite_existing);
    }
    NoPriceEvents();
    NoCards();
  }
  void NoCards() { WriteSetting("分值", "卡片几率", "1000000"); }
  void EveryJourneyACard() { WriteSetting("分值", "卡片几率", "1"); }

  // Runs the program and enters the game; `atMenu` runs while the menu is open.
  void Enter(const std::function<void()>& atMenu = nullptr) {
    player_->AnswerWith("look at the menu", [atMenu](Player& p) {
      if (atMenu) atMenu();
      p.Click("进入游戏");
    });
    player_->Start(ProgramEntry);
    ASSERT_EQ(player_->PlannedLeft(), 0u);
  }

  void Buy(int row, const std::string& quantity) {
    player_->ClickRow(MarketList, row);
    player_->Type(QuantityBox, quantity);
    player_->Click(BuyButton);
  }
};

TEST_F(ReferencePictureTest, MenuAndMainWindowOnTheFirstDay) {
  Enter([] { ExpectLooksLike("menu", Snapshot("MenuWindow")); });
  ExpectLooksLike("main-day1", Snapshot("MainWindow"));
}

TEST_F(ReferencePictureTest, MainWindowAfterAJourneyWithStockAndItsMessageAndQuestion) {
  Enter();
  Buy(0, "10");
  Buy(2, "5");
  ASSERT_EQ(ListRowCount(StockList), 2);
  Journey();
  ASSERT_EQ(Day, 2);
  ExpectLooksLike("main-journey", Snapshot("MainWindow"));

  // Staying where he is: the refusal.
  player_->AnswerWith("look at the message", [](Player& p) {
    ExpectLooksLike("message", Snapshot("MessageWindow"));
    p.Click(MessageOkButton);
  });
  player_->PressOn(CitySpot1);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"您不能原地踏步，无法继续！"});
}

TEST_F(ReferencePictureTest, EndOfAGameOnTheRichList) {
  Enter();
  Day = TotalDays;
  Money = 91000;
  Debt = 1200;
  Health = 90;
  Happiness = 70;
  Fame = 85;
  HouseLevel = 3;
  player_->AnswerWith("the name", [](Player& p) {
    p.Type(NameBox, "张三");
    ExpectLooksLike("name-prompt", Snapshot("InputWindow"));
    p.Click(NameOkButton);
  });
  player_->AnswerWith("the result and the rich list", [](Player& p) {
    ExpectLooksLike("result", Snapshot("ResultWindow"));
    p.Click(ResultRichListButton);
    ExpectLooksLike("rich-list", Snapshot("RichListWindow"));
    p.Click(ResultCloseButton);
  });
  player_->AnswerWith("the question", [](Player& p) {
    ExpectLooksLike("question", Snapshot("ConfirmWindow"));
    p.Click("确  定");
  });
  player_->PressOn(CitySpot1);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(Day, 1);
}

TEST_F(ReferencePictureTest, SettingsWindow) {
  Enter();
  // The boxes show the shipped settings.
  std::filesystem::copy_file(std::filesystem::path(BREVAST_DATA_DIR) / "install.ini",
                             std::filesystem::path(folder_) / "install.ini",
                             std::filesystem::copy_options::overwrite_existing);
  player_->AnswerWith("look at the settings", [](Player&) {
    ExpectLooksLike("settings", Snapshot("SettingsWindow"));
    CloseWindow(SettingsWindow);
  });
  player_->Click(FunctionsButton);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
}

TEST_F(ReferencePictureTest, CardPopUpAndCardWindowWithCards) {
  EveryJourneyACard();
  Enter();
  Journey();
  ASSERT_EQ(IsWindowLoaded(CardDrawWindow), 1);
  ExpectLooksLike("card-popup", Snapshot("CardDrawWindow"));
  Journey();
  Journey();
  player_->AnswerWith("look at the cards", [](Player& p) {
    p.ClickRow(CardListView, 0);
    ExpectLooksLike("card-window", Snapshot("CardWindow"));
    p.RightPressOn(CardListView);
  });
  player_->PressOn(CardSpot);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(IsWindowLoaded(CardWindow), 0);
}

}  // namespace
