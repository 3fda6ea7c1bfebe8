// Running the handlers of windows and units for the events they get.
#include "desktop.h"
#include "frame.h"
#include "sound.h"
#include "ui_internal.h"
#include "ui_pictures.h"
#include "ui_widgets.h"

namespace ui {

// Handlers started by Qt go through the current desktop's RunFromQt rather than being called
// directly.
void FromQt(const std::function<void()>& work) { CurrentDesktop().RunFromQt(work); }

// The unit is looked up by name again at click time, so a click arriving after its window closed
// does nothing. A colour button's sound and a hyperlink's target are handled before onClick runs.
void ClickUnit(const std::string& window, const std::string& role) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (!unit || rec->closed) return;
  const UnitLayout& u = *unit->layout;
  if (u.kind == UnitKind::ColourButton && !u.sound.empty()) PlayHeldSound(u.sound, HeldSound(u.sound));
  if (u.kind == UnitKind::HyperlinkBox && !u.target.empty()) ShellOpen(u.target);
  Raise(u.onClick);
}

// right chooses onRightDown, otherwise onLeftDown; the position and key state pass through
// unchanged.
void PressUnit(const std::string& window, const std::string& role, bool right, int x, int y, int keys) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (!unit || rec->closed) return;
  Raise(right ? unit->layout->onRightDown : unit->layout->onLeftDown, x, y, keys);
}

void PressWindow(const std::string& window, int x, int y, int keys) {
  auto rec = FindWindow(window.c_str());
  if (!rec || rec->closed) return;
  Raise(rec->layout.onLeftDown, x, y, keys);
}

void RaiseUnitEvent(const std::string& window, const std::string& role, EventHandler UnitLayout::*event) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (unit && !rec->closed) Raise(unit->layout->*event);
}

void WindowDeactivated(const std::string& window) {
  auto rec = FindWindow(window.c_str());
  // onEvent6 is raised only for a window that has been shown and is not closed.
  if (rec && rec->shown && !rec->closed) Raise(rec->layout.onEvent6);
}

// Clicks the first default button in layout order that is visible within its window and enabled;
// false when there is none.
bool PressDefaultButton(const std::string& window) {
  auto rec = FindWindow(window.c_str());
  if (!rec || !rec->shown) return false;
  for (const UnitRec& unit : rec->units) {
    if (!unit.layout->defaultButton || !unit.widget) continue;
    if (!unit.widget->isVisibleTo(rec->widget) || !unit.widget->isEnabled()) continue;
    ClickUnit(window, unit.layout->role);
    return true;
  }
  return false;
}

}  // namespace ui
