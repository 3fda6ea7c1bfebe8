#pragma once
// What the desktop does for the windows, behind one interface: Qt's desktop
// in the program (desktop_qt.h), a scripted one where the windows are played.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct WinRec;

// A file dialog as its unit sets it up.
struct FileDialogSetup {
  std::string window, role;  // the dialog unit
  bool save = false;
  std::string filter;  // "存档文件(*.sav)|*.sav"
  std::string defaultSuffix;
  std::string folder;  // "" keeps the dialog's own
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Runs the program's loop until it is quit.
  virtual void RunMessageLoop() = 0;
  // Ends the process at once; the exit routine has run.
  [[noreturn]] virtual void EndProgram(int code) = 0;
  // Runs work called from Qt's dispatch (signals, events): no exception may
  // pass through Qt.
  virtual void RunFromQt(const std::function<void()>& work) = 0;

  // The window, loaded and modal, is on the screen: returns once it has
  // closed.
  virtual void RunModal(WinRec& window) = 0;
  // The window has been put on the screen.
  virtual void WindowShown(WinRec& window) = 0;
  // Runs the work once the window has first been drawn.
  virtual void AfterDrawn(WinRec& window, std::function<void()> work) = 0;
  // The left button is down on the window: once the pointer is dragged
  // beyond the drag distance, the window moves with it until the button is
  // released. A tap leaves it where it is.
  virtual void StartDrag(WinRec& window) = 0;

  // Gives MessageBoxOk, or MessageBoxYes or MessageBoxNo for a question.
  virtual int MessageBox(const std::string& text, int style) = 0;
  // The chosen path, or none when cancelled.
  virtual std::optional<std::string> ChooseFile(const FileDialogSetup& setup) = 0;
  // A document's path or a web address, for the desktop's program for it.
  virtual void OpenAddress(const std::string& address) = 0;
  // Asks the window system for the key wherever the focus is; the keys are
  // also seen while the program has the focus.
  virtual void GrabHotKey(int modifiers, int keyCode) = 0;
  virtual int ScreenWidth() = 0;
};

// Qt's desktop unless another has been put in its place.
Desktop& CurrentDesktop();
// Puts the desktop in place (null: Qt's again); it must outlive its use.
void UseDesktop(Desktop* desktop);

}  // namespace ui
