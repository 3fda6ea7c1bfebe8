#pragma once
// What is on the (offscreen) screen, read from Qt's own widgets: the window
// of a role and its widgets by their layout names.
#include <QApplication>
#include <QWidget>

// The shown top-level window of this role, or null.
inline QWidget* OnScreen(const char* role) {
  QWidget* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String(role) && w->isVisible()) found = w;
  }
  return found;
}

template <class W>
W* WidgetOf(const char* role, const char* layoutName) {
  QWidget* window = OnScreen(role);
  return window ? window->findChild<W*>(QString::fromUtf8(layoutName)) : nullptr;
}
