// The program around the windows: start, loop, end, screen, message boxes.
#include "frame.h"

#include <QApplication>
#include <QFont>
#include <cstdlib>

#include "desktop.h"
#include "files.h"
#include "runtime_error.h"
#include "ui_internal.h"

namespace {

std::function<void()>& ExitRoutine() {
  static std::function<void()> routine;
  return routine;
}

void ReportTableError(int code, const std::string& tableFile) {
  MessageBox("运行时错误（代码 " + std::to_string(code) + "）：表文件“" + tableFile + "”的字段类型不符。",
             MessageBoxCritical);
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
  ui::SpeakChinese();
  SetRuntimeErrorReporter(ReportTableError);
}

void RunMessageLoop() { ui::CurrentDesktop().RunMessageLoop(); }

void RegisterExitRoutine(std::function<void()> routine) { ExitRoutine() = std::move(routine); }

void EndProgram(int code) {
  // Taken out first, so that an exit routine that ends the program again
  // does not run twice.
  std::function<void()> routine = std::exchange(ExitRoutine(), nullptr);
  if (routine) routine();
  // The end skips what a normal exit runs.
  RemoveRunTemporaryFolder();
  ui::CurrentDesktop().EndProgram(code);
  std::abort();  // no desktop returns from the end
}

int ScreenWidth() { return ui::CurrentDesktop().ScreenWidth(); }

int MessageBox(const std::string& text, int style) { return ui::CurrentDesktop().MessageBox(text, style); }

void ShellOpen(const std::string& address) {
  // A document's path may use "\" like every other path of the program.
  ui::CurrentDesktop().OpenAddress(address.find("://") == std::string::npos ? NativePath(address) : address);
}
