// Qt's desktop: the message boxes and file dialogs as they are set up before
// they are shown, and their answers through Qt's own loop.
#include <QApplication>
#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "desktop_qt.h"
#include "frame.h"
#include "layout.h"
#include "player.h"
#include "ui_internal.h"
#include "ui_widgets.h"
#include "window.h"

namespace {

// The role and unit names here must match the layout that each test registers, or the lookups by
// role and unit find nothing.
constexpr Window Main{"Main"};
constexpr Unit Files{"Main", "Files"};

// Copies a Qt string list into std::string values, keeping their order, so that gtest can compare
// the list with a plain vector and print both sides on failure; an empty list gives an empty
// vector.
std::vector<std::string> Texts(const QStringList& list) {
  std::vector<std::string> texts;
  for (const QString& s : list) texts.push_back(s.toStdString());
  return texts;
}

// Each case pairs a style number with what Qt should hold after set-up: the icon, the set of
// standard buttons and the default button.
TEST(MessageBoxSetUpTest, StyleGivesIconButtonsAndDefault) {
  Player p;  // the platform
  struct Case {
    int style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;  // NoButton: left to Qt
  };
  // The question style combines the yes/no buttons, the question icon and the second-button
  // default; the assertion pins the combined number, so a change to any of the three constants
  // fails here before the cases run.
  const int question = MessageBoxYesNo | MessageBoxQuestion | MessageBoxSecondDefault;
  ASSERT_EQ(question, 0x124);
  // The last two cases differ only in the second-default flag: with it the default is No, and
  // without it Yes.
  for (const Case& c : {
           Case{MessageBoxOkOnly, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::NoButton},
           Case{MessageBoxCritical, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton},
           Case{MessageBoxExclamation, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton},
           Case{MessageBoxInformation, QMessageBox::Information, QMessageBox::Ok, QMessageBox::NoButton},
           Case{question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
           Case{MessageBoxYesNo | MessageBoxQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes},
       }) {
    // A fresh box for each case, never shown, so every check reads Qt's own state with no event
    // loop running.
    QMessageBox box;
    ui::SetUpMessageBox(box, "你确定要放弃当前的游戏吗？", c.style);
    // Tags every failure below with the style number, because the loop gives no other hint of
    // which case failed.
    SCOPED_TRACE(c.style);
    EXPECT_EQ(box.text().toStdString(), "你确定要放弃当前的游戏吗？");
    EXPECT_EQ(box.windowTitle().toStdString(), "Brevast");
    EXPECT_EQ(box.icon(), c.icon);
    EXPECT_EQ(box.standardButtons(), c.buttons);
    // Counting the real buttons catches any button that standardButtons() would not report, such
    // as a custom one.
    EXPECT_EQ(box.buttons().size(), c.buttons == QMessageBox::Ok ? 1 : 2);
    // defaultButton() is null when none was set; mapping null to NoButton lets the cases that
    // leave the choice to Qt compare equal.
    QPushButton* byDefault = box.defaultButton();
    EXPECT_EQ(byDefault ? box.standardButton(byDefault) : QMessageBox::NoButton, c.defaultButton);
  }
}

// Presses a button on a box that is never shown, then checks that MessageBoxAnswer turns the
// button Qt recorded as clicked into the program's answer number.
TEST(MessageBoxSetUpTest, AnswerComesFromTheButtonPressed) {
  Player p;
  const int question = MessageBoxYesNo | MessageBoxQuestion | MessageBoxSecondDefault;
  struct Case {
    int style;
    QMessageBox::StandardButton pressed;  // NoButton: closed without one
    int answer;
  };
  // The NoButton cases stand for a box closed without a press: the yes/no question then answers
  // No, and the critical box with its single OK button answers OK.
  for (const Case& c : {Case{question, QMessageBox::Yes, MessageBoxYes}, Case{question, QMessageBox::No, MessageBoxNo},
                        Case{question, QMessageBox::NoButton, MessageBoxNo},
                        Case{MessageBoxOkOnly, QMessageBox::Ok, MessageBoxOk},
                        Case{MessageBoxCritical, QMessageBox::NoButton, MessageBoxOk}}) {
    QMessageBox box;
    ui::SetUpMessageBox(box, "问", c.style);
    // button() gives null for a button that the style did not add, so each pressed value must be
    // in its style's set.
    if (c.pressed != QMessageBox::NoButton) box.button(c.pressed)->click();
    EXPECT_EQ(ui::MessageBoxAnswer(box, c.style), c.answer) << c.style << " " << c.pressed;
  }
}

TEST(FileDialogSetUpTest, SaveAndOpenDialogs) {
  Player p;
  const QString folder = QDir::tempPath();
  {
    QFileDialog box;
    // With the saving flag true, the filter "name(pattern)|pattern", the suffix and the start
    // folder all reach the dialog.
    ui::SetUpFileDialog(box, ui::FileDialogSetup{"Main", "Files", true, "存档文件(*.sav)|*.sav", "sav", folder.toStdString()});
    // Qt's widget dialog rather than a native one, whose child view and proxy model the later
    // tests look up.
    EXPECT_TRUE(box.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(box.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(box.fileMode(), QFileDialog::AnyFile);
    // The label and the pattern of one pair become one Qt name filter, with a space put before the
    // bracket.
    EXPECT_EQ(Texts(box.nameFilters()), (std::vector<std::string>{"存档文件 (*.sav)"}));
    EXPECT_EQ(box.defaultSuffix().toStdString(), "sav");
    EXPECT_EQ(box.directory().absolutePath(), QDir(folder).absolutePath());
  }
  {
    // `untouched` is a dialog left at Qt's defaults: the baseline for what the set-up must leave
    // alone.
    QFileDialog box, untouched;
    // Each label|pattern pair gives one entry, and patterns joined by ';' end up space-separated
    // inside one filter.
    ui::SetUpFileDialog(box, ui::FileDialogSetup{"Main", "Files", false, "All|*.*|Text (*.txt)|*.txt;*.log", "", ""});
    EXPECT_EQ(box.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(box.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(Texts(box.nameFilters()), (std::vector<std::string>{"All (*.*)", "Text (*.txt *.log)"}));
    EXPECT_EQ(box.defaultSuffix().toStdString(), "");
    // No folder keeps the dialog's own, no filter Qt's.
    EXPECT_EQ(box.directory().absolutePath(), untouched.directory().absolutePath());
    QFileDialog unfiltered;
    ui::SetUpFileDialog(unfiltered, ui::FileDialogSetup{"Main", "Files", false, "", "", ""});
    EXPECT_EQ(unfiltered.nameFilters(), untouched.nameFilters());
  }
}

// Sizes, dates and kinds of entries read as Chinese in the chooser, whatever
// the system's locale (plain English here), and no column is cut.
TEST(FileDialogSetUpTest, EntriesShowSizesDatesAndKindsInChineseUncut) {
  Player p;
  // The folder holds one 100-byte save file and one subfolder, so that both kinds of entry are
  // checked.
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString save = temp.filePath(QStringLiteral("game.sav"));
  QFile file(save);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(100, 'x'));
  file.close();  // before the time is set: the last write would move it
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // A fixed modification time makes the expected date text independent of when the test runs.
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(1, 9, 16)), QFileDevice::FileModificationTime));
  file.close();
  ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("old")));

  // Qt's file dialogs keep their columns in the user's settings: none here.
  QTemporaryDir settings;
  ASSERT_TRUE(settings.isValid());
  // For the test's scope, points QSettings' user-scope path, in native and INI formats, at the
  // empty folder, then restores the standard config location on destruction, so no stored column
  // widths can change the view.
  struct OwnSettings {
    explicit OwnSettings(const QString& folder) { Use(folder); }
    ~OwnSettings() { Use(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)); }
    static void Use(const QString& folder) {
      for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder);
      }
    }
  } ownSettings(settings.path());
  QFileDialog box;
  ui::SetUpFileDialog(box, ui::FileDialogSetup{"Main", "Files", false, "存档文件(*.sav)|*.sav", "sav",
                                               temp.path().toStdString()});
  // Showing the dialog creates its view and starts the model reading the folder.
  box.show();
  // The view shows a proxy over the file system model, so indexes of the source model are mapped
  // through it before their shown text is read.
  auto* shown = qobject_cast<QAbstractProxyModel*>(box.proxyModel());
  ASSERT_NE(shown, nullptr);
  auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
  ASSERT_NE(files, nullptr);
  const QModelIndex saved = shown->mapFromSource(files->index(save));
  const QModelIndex folder = shown->mapFromSource(files->index(temp.filePath(QStringLiteral("old"))));
  ASSERT_TRUE(saved.isValid() && folder.isValid());
  auto text = [](const QModelIndex& entry, int column) {
    return entry.siblingAtColumn(column).data().toString().toStdString();
  };
  // The model reads the folder on a thread of its own.
  for (QDeadlineTimer deadline(10000); (text(saved, 2).empty() || text(folder, 2).empty()) && !deadline.hasExpired();) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  // The columns are name, size, kind and date.
  EXPECT_EQ(text(saved, 0), "game.sav");
  EXPECT_EQ(text(saved, 1), "100 字节");
  EXPECT_EQ(text(saved, 2), "SPSS 数据文件");
  EXPECT_EQ(text(saved, 3), "2026/12/15 01:09");
  EXPECT_EQ(text(folder, 2), "文件夹");

  auto* details = box.findChild<QTreeView*>();
  ASSERT_NE(details, nullptr);
  // One more pass of events lets the header size its columns to the data that has just arrived.
  QCoreApplication::processEvents();
  QStyleOptionViewItem look;
  // Takes the font and palette from the view, so the delegate's size hint matches what the view
  // would paint.
  look.initFrom(details);
  for (const QModelIndex& entry : {saved, folder}) {
    for (int column = 1; column < 4; ++column) {
      const QModelIndex cell = entry.siblingAtColumn(column);
      // Each column must be at least as wide as its cell's preferred width, so no size, kind or
      // date text is cut short.
      EXPECT_GE(details->header()->sectionSize(column), details->itemDelegate()->sizeHint(look, cell).width())
          << text(entry, column);
    }
  }
}

// Qt's desktop in place of the scripted one for the scope.
struct QtDesktopInPlace {
  // Captures the current desktop before the constructor passes nullptr, which makes the calls use
  // Qt's own dialogs; the destructor puts the captured desktop back, even when an assertion leaves
  // the test early.
  ui::Desktop& scripted = ui::CurrentDesktop();
  QtDesktopInPlace() { ui::UseDesktop(nullptr); }
  ~QtDesktopInPlace() { ui::UseDesktop(&scripted); }
};

// Looks at the first dialog of the kind when it is about to show, then acts
// on it from the dialog's own loop.
template <class Dialog>
class WhenShown : public QObject {
 public:
  // Installed on the application, the filter sees the events of every object, however and wherever
  // the dialog is created.
  WhenShown(std::function<void(Dialog&)> look, std::function<void(Dialog&)> act)
      : look_(std::move(look)), act_(std::move(act)) {
    qApp->installEventFilter(this);
  }
  // Removing the filter on destruction keeps it from running after its lambdas and captured locals
  // are gone.
  ~WhenShown() override { qApp->removeEventFilter(this); }
  // Set at the first matching Show; tests assert it to prove the dialog really appeared.
  bool seen = false;

 protected:
  // Only the first Show of an object of the Dialog type is handled, and the event is passed on in
  // every case.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<Dialog*>(watched);
    if (event->type() != QEvent::Show || !dialog || seen) return false;
    seen = true;
    // `look` runs during the Show, before the dialog's loop; `act` is queued with a zero timer
    // tied to the dialog, so it runs from inside that loop, and closing the dialog there lets the
    // blocking call return.
    look_(*dialog);
    QTimer::singleShot(0, dialog, [this, dialog] { act_(*dialog); });
    return false;
  }

 private:
  // `look_` reads the set-up while the dialog is being shown; `act_` answers it once its loop has
  // started.
  std::function<void(Dialog&)> look_, act_;
};

TEST(QtDesktopTest, FileDialogOfAUnitRunsWithItsSetUp) {
  Player p;
  WindowLayout w;
  w.role = "Main";
  // The unit carries the same filter and suffix as the set-up test, so the dialog shown must match
  // that test's results.
  w.units = {UnitLayout::FileDialog("通用对话框1", "Files").Filter("存档文件(*.sav)|*.sav", "sav")};
  RegisterWindowLayout(w);
  // The Main window has to exist first, because the dialog is parented to its widget.
  p.Run([] { LoadWindow(Main, NoOwner, false); });
  QTemporaryDir temp;  // empty: no question about replacing a file
  ASSERT_TRUE(temp.isValid());
  const std::string folder = QDir(temp.path()).absolutePath().toStdString();
  // Kind 1 gives a save dialog, as the AcceptSave check below confirms.
  WriteProperty(Files, PropDialogKind, int64_t{1});
  WriteProperty(Files, PropInitialFolder, folder);

  // From here on the real Qt dialog runs, and the filter below is what closes it.
  QtDesktopInPlace qt;
  QWidget* parent = nullptr;
  QFileDialog::AcceptMode mode{};
  std::string directory, suffix;
  std::vector<std::string> filters;
  // `look` records the dialog's set-up; `act` selects a name without a suffix and accepts, so Qt
  // must append "sav".
  WhenShown<QFileDialog> dialog(
      [&](QFileDialog& box) {
        parent = box.parentWidget();
        mode = box.acceptMode();
        directory = box.directory().absolutePath().toStdString();
        suffix = box.defaultSuffix().toStdString();
        filters = Texts(box.nameFilters());
      },
      [](QFileDialog& box) {
        box.selectFile(QStringLiteral("game"));
        // Invoked by name through the meta-object, so accept runs as a slot on the dialog.
        QMetaObject::invokeMethod(&box, "accept");
      });
  // Blocks in the dialog's loop until `act` accepts; 1 means a file was chosen.
  EXPECT_EQ(ShowFileDialog(Files), 1);
  ASSERT_TRUE(dialog.seen);
  EXPECT_EQ(parent, static_cast<QWidget*>(ui::FindWindow("Main")->widget.data()));
  EXPECT_EQ(mode, QFileDialog::AcceptSave);
  EXPECT_EQ(directory, folder);
  EXPECT_EQ(suffix, "sav");
  EXPECT_EQ(filters, (std::vector<std::string>{"存档文件 (*.sav)"}));
  // Qt adds the default suffix, as the scripted desktop does.
  EXPECT_EQ(ReadTextProperty(Files, PropFileName), folder + "/game.sav");
}

// Each pass shows a real box: `look` records its text and default button, `act` presses the
// button, and the answer must follow the press.
TEST(QtDesktopTest, MessageBoxRunsWithItsSetUpAndGivesTheButtonPressed) {
  Player p;
  QtDesktopInPlace qt;
  for (QMessageBox::StandardButton pressed : {QMessageBox::Yes, QMessageBox::No}) {
    std::string text;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    // A new filter for each pass, so `seen` starts false again, and the previous filter is removed
    // when its variable goes out of scope.
    WhenShown<QMessageBox> box(
        [&](QMessageBox& b) {
          text = b.text().toStdString();
          byDefault = b.standardButton(b.defaultButton());
        },
        [pressed](QMessageBox& b) { b.button(pressed)->click(); });
    const int answer = MessageBox("你确定要放弃当前的游戏吗？", MessageBoxYesNo | MessageBoxQuestion | MessageBoxSecondDefault);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(text, "你确定要放弃当前的游戏吗？");
    // No as the default comes from the second-default flag.
    EXPECT_EQ(byDefault, QMessageBox::No);
    EXPECT_EQ(answer, pressed == QMessageBox::Yes ? MessageBoxYes : MessageBoxNo);
  }
}

}  // namespace
