#pragma once
// What is on the (offscreen) screen, read from Qt's own widgets: the window
// of a role and its widgets by their layout names.
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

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

// A close request of the window system on the shown window of this role:
// Alt+F4 or a close box. Qt's X11 window turns WM_DELETE_WINDOW into this
// same close of the window's handle.
inline void RequestClose(const char* role) {
  QWidget* window = OnScreen(role);
  ASSERT_NE(window, nullptr) << role << " is not on the screen";
  ASSERT_NE(window->windowHandle(), nullptr);
  window->windowHandle()->close();
}
