#pragma once
// The desktop on Qt: the real event loops, dialogs and window system.
#include <string>

#include "desktop.h"

class QFileDialog;
class QMessageBox;

namespace ui {

class QtDesktop : public Desktop {
 public:
  void RunMessageLoop() override;
  [[noreturn]] void EndProgram(int code) override;
  void RunFromQt(const std::function<void()>& work) override;
  void RunModal(WinRec& window) override;
  void WindowShown(WinRec& window) override;
  void AfterDrawn(WinRec& window, std::function<void()> work) override;
  void StartDrag(WinRec& window) override;
  int MessageBox(const std::string& text, int style) override;
  std::optional<std::string> ChooseFile(const FileDialogSetup& setup) override;
  void OpenAddress(const std::string& address) override;
  void GrabHotKey(int modifiers, int keyCode) override;
  int ScreenWidth() override;
};

// The dialogs as they are set up before they are shown.
void SetUpMessageBox(QMessageBox& box, const std::string& text, int style);
// The answer of the set-up box once it has closed.
int MessageBoxAnswer(const QMessageBox& box, int style);
void SetUpFileDialog(QFileDialog& box, const FileDialogSetup& setup);

}  // namespace ui
