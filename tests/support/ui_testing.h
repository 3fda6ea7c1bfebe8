#pragma once
// Test mode of the window layer, for the scripted player: a scripted desktop
// in Qt's place. Modal windows, message boxes and file dialogs ask the player
// instead of running an event loop; EndProgram and RunMessageLoop throw.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ui_test {

struct ProgramEnded {
  int code = 0;
};
struct MessageLoopReached {};
// An action the windows on screen do not allow.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ShownInfo {
  std::string role;
  bool modal = false;
  std::vector<std::pair<std::string, std::string>> captions;  // role, caption
  std::vector<std::string> written;  // captions written by a modal window's creation handler
};

struct Hooks {
  // A modal window waits: act on it until `open` gives false.
  std::function<void(const std::string& role, const std::function<bool()>& open)> answerWindow;
  std::function<int(const std::string& text, int style)> messageBox;
  // Gives the chosen path, or none to cancel.
  std::function<std::optional<std::string>(const std::string& dialogRole)> fileDialog;
  std::function<void(const ShownInfo&)> shown;
  // Every sound asked for, by file or held name (still played).
  std::function<void(const std::string&)> sound;
};

void EnterTestMode(Hooks hooks);
// Closes every loaded window without running handlers, forgets hot keys and
// puts Qt's desktop back.
void LeaveTestMode();

// ScreenWidth gives this instead of the screen's.
void SetScreenWidth(std::optional<int> width);
// Addresses given to ShellOpen (not opened in test mode).
std::vector<std::string> OpenedAddresses();
// SendWindowMessage drags asked for.
int DragsStarted();

std::string TopWindow();
bool IsShown(const std::string& window);
// The role of the button in the window whose caption or role is this.
std::optional<std::string> FindButton(const std::string& window, const std::string& captionOrRole);

void Click(const std::string& window, const std::string& role);
void Press(const std::string& window, const std::string& role, bool right, int x, int y, int keys);
void PressWindow(const std::string& window, int x, int y, int keys);
void Type(const std::string& window, const std::string& role, const std::string& text);
void ClickRow(const std::string& window, const std::string& role, int row, bool doubleClick);
void PressEnter(const std::string& window);
void PressHotKey(int modifiers, int keyCode);
void Tick(const std::string& window, const std::string& role);
void Deactivate(const std::string& window);
// Runs Qt's event loop for this long; throws what a handler threw.
void Wait(int milliseconds);
// Throws what a handler run from Qt threw, if any.
void RethrowPending();
// Runs Qt's event loop once over what is queued (the window system's events,
// repaints, layouts) and deletes the widgets of closed windows; with no
// event loop running they would pile up. Timers do not tick here, and no
// input is delivered: only Wait lets them.
void FlushEvents();

}  // namespace ui_test
