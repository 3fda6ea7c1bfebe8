// The loaded windows, by role, and their closing.
#include <QEventLoop>
#include <cstdio>
#include <map>

#include "ui_internal.h"
#include "ui_widgets.h"

namespace ui {
namespace {

// One record per role, in a map made on first use.
std::map<std::string, std::shared_ptr<WinRec>>& Registry() {
  static std::map<std::string, std::shared_ptr<WinRec>> windows;
  return windows;
}

}  // namespace

// A record added under a role already present takes its place; the old one is not closed here.
void AddWindow(std::shared_ptr<WinRec> window) {
  const std::string role = window->layout.role;
  Registry()[role] = std::move(window);
}

std::shared_ptr<WinRec> FindWindow(const char* role) {
  if (!role) return nullptr;
  auto found = Registry().find(role);
  return found == Registry().end() ? nullptr : found->second;
}

// A copy of the shared pointers, in role order, so a record closed and erased during a caller's
// walk stays alive for it.
std::vector<std::shared_ptr<WinRec>> LoadedWindows() {
  std::vector<std::shared_ptr<WinRec>> all;
  for (auto& [role, rec] : Registry()) all.push_back(rec);
  return all;
}

UnitRec* FindUnit(WinRec& window, const std::string& role) {
  auto found = window.byRole.find(role);
  return found == window.byRole.end() ? nullptr : &window.units[found->second];
}

UnitRec* FindUnit(Unit unit) {
  auto window = FindWindow(unit.window);
  if (!window || !unit.role) return nullptr;
  UnitRec* rec = FindUnit(*window, unit.role);
  // Reported only when the window is loaded but lacks the unit.
  if (!rec) std::fprintf(stderr, "window %s has no unit %s\n", unit.window, unit.role);
  return rec;
}

void CloseRecord(WinRec& rec) {
  // A second close returns at once.
  if (rec.closed) return;
  rec.closed = true;
  auto found = Registry().find(rec.layout.role);
  // Erased only if the entry is this very record, so closing a record already replaced under its
  // role leaves the new one registered.
  if (found != Registry().end() && found->second.get() == &rec) Registry().erase(found);
  for (UnitRec& unit : rec.units) {
    if (unit.timer) unit.timer->stop();
  }
  if (rec.widget) {
    // Deleted later: the close may come from a handler of one of its widgets.
    rec.widget->hide();
    rec.widget->deleteLater();
  }
  // Quitting the loop ends a modal window's wait.
  if (rec.loop) rec.loop->quit();
}

}  // namespace ui

void CloseWindow(Window window) {
  if (auto rec = ui::FindWindow(window.role)) ui::CloseRecord(*rec);
}

// Closed windows have left the registry, so they count as not loaded.
int IsWindowLoaded(Window window) { return ui::FindWindow(window.role) ? 1 : 0; }
