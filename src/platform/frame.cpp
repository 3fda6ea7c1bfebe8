// The program around the windows: start, loop, end, screen, message boxes.
#include "frame.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "files.h"
#include "runtime_error.h"
#include "ui_internal.h"
#include "ui_testing.h"

namespace {

std::function<void()>& ExitRoutine() {
  static std::function<void()> routine;
  return routine;
}

void ReportTableError(int code, const std::string& tableFile) {
  MessageBox("运行时错误（代码 " + std::to_string(code) + "）：表文件“" + tableFile + "”的字段类型不符。", 0x10);
  EndProgram(1);
}

}  // namespace

namespace ui {

void SetUpFonts() {
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  QApplication::setFont(font);
}

}  // namespace ui

void InitPlatform(int& argc, char** argv) {
  if (!QApplication::instance()) {
    // Windows are drawn through the X connection itself: a shared-memory
    // image costs a round trip to the X server and a reply event for every
    // frame of the status bars, which keeps the idle game awake.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // Lives until the process ends; the program ends through _Exit.
    new QApplication(argc, argv);
  }
  QApplication::setApplicationName(QStringLiteral("Brevast"));
  QApplication::setQuitOnLastWindowClosed(false);
  ui::SetUpFonts();
  SetRuntimeErrorReporter(ReportTableError);
}

void RunMessageLoop() {
  if (ui::TestMode()) throw ui_test::MessageLoopReached{};
  QApplication::exec();
}

void RegisterExitRoutine(std::function<void()> routine) { ExitRoutine() = std::move(routine); }

void EndProgram(int code) {
  // Taken out first, so that an exit routine that ends the program again
  // does not run twice.
  std::function<void()> routine = std::exchange(ExitRoutine(), nullptr);
  if (routine) routine();
  if (ui::TestMode()) throw ui_test::ProgramEnded{code};
  std::fflush(nullptr);
  std::_Exit(code);
}

int ScreenWidth() {
  if (ui::ScreenWidthOverride()) return *ui::ScreenWidthOverride();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

int MessageBox(const std::string& text, int style) {
  constexpr int Ok = 1, Yes = 5, No = 0;
  if (const ui_test::Hooks* hooks = ui::TestHooks()) return hooks->messageBox(text, style);
  QMessageBox box;
  box.setWindowTitle(QApplication::applicationName());
  box.setText(QString::fromStdString(text));
  switch (style & 0xF0) {
    case 0x10: box.setIcon(QMessageBox::Critical); break;
    case 0x20: box.setIcon(QMessageBox::Question); break;
    case 0x30: box.setIcon(QMessageBox::Warning); break;
    case 0x40: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const bool yesNo = (style & 0x0F) == 4;
  if (yesNo) {
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    box.setDefaultButton((style & 0xF00) == 0x100 ? no : yes);
  } else {
    box.addButton(QMessageBox::Ok);
  }
  box.exec();
  if (!yesNo) return Ok;
  return box.clickedButton() == box.button(QMessageBox::Yes) ? Yes : No;
}

void ShellOpen(const std::string& address) {
  // A document's path may use "\" like every other path of the program.
  const std::string target = address.find("://") == std::string::npos ? NativePath(address) : address;
  if (ui::TestMode()) {
    ui::OpenedAddresses().push_back(target);
    return;
  }
  // A web address or a file, handed to the desktop's opener; never a command.
  const QUrl url = QUrl::fromUserInput(QString::fromStdString(target), QDir::currentPath(),
                                       QUrl::AssumeLocalFile);
  QDesktopServices::openUrl(url);
}
