// Under a real X server (ctest runs this under Xvfb): what the desktop is
// told about the windows' titles.
#include <QApplication>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "layout.h"
#include "player.h"
#include "ui_internal.h"
#include "ui_widgets.h"
#include "window.h"

namespace {

constexpr Window Untitled{"Untitled"};

// The window's property as the window manager reads it.
std::string XProperty(QWidget* window, const char* name) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11->connection();
  auto atomCookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(xcb_intern_atom_reply(c, atomCookie, nullptr), &free);
  if (!atom) return "(no atom)";
  auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), atom->atom, XCB_GET_PROPERTY_TYPE_ANY,
                                 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr), &free);
  if (!reply) return "(no reply)";
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

TEST(X11TitleTest, EmptyTitleStaysEmptyOnTheDesktop) {
  Player p;
  ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb") << "needs an X server";
  WindowLayout w;
  w.role = "Untitled";
  w.width = 200;
  w.height = 100;
  RegisterWindowLayout(w);
  p.Run([] { LoadWindow(Untitled, NoOwner, false); });
  QWidget* window = ui::FindWindow("Untitled")->widget;
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* written;  // nullptr: as the layout left it
    const char* shown;
  };
  for (const Case& c : {Case{nullptr, ""}, Case{"Brevast   总30天 第1天", "Brevast   总30天 第1天"}, Case{"", ""}}) {
    SCOPED_TRACE(c.written ? c.written : "(layout)");
    if (c.written) WriteProperty(Untitled, PropCaption, std::string(c.written));
    EXPECT_EQ(XProperty(window, "_NET_WM_NAME"), c.shown);
    // The older property, in the X server's own encoding for Chinese.
    if (c.shown[0] == '\0') {
      EXPECT_EQ(XProperty(window, "WM_NAME"), "");
    }
  }
}

}  // namespace
