/*
 * Keeps one registry of window layouts for the whole process, keyed by role, and the shared
 * constructor that the unit kind functions call.
 */
#include "layout.h"

#include <map>

namespace {

std::map<std::string, WindowLayout>& Layouts() {
  static std::map<std::string, WindowLayout> layouts;
  return layouts;
}

}  // namespace

UnitLayout UnitLayout::Make(UnitKind kind, std::string name, std::string role, int left, int top,
                            int width, int height) {
  UnitLayout u;
  u.kind = kind;
  u.name = std::move(name);
  u.role = std::move(role);
  u.left = left;
  u.top = top;
  u.width = width;
  u.height = height;
  return u;
}

void RegisterWindowLayout(WindowLayout layout) {
  // The key is copied before the move, so it never comes from a moved-from layout.
  std::string role = layout.role;
  Layouts()[role] = std::move(layout);
}

const WindowLayout* FindWindowLayout(const std::string& role) {
  auto found = Layouts().find(role);
  return found == Layouts().end() ? nullptr : &found->second;
}
