#pragma once
// Window layouts as data: each unit with its layout name (the Qt object
// name, such as "超级列表框1"), its role name (such as "MarketList"), kind,
// parent, place, look, focus order and bound handlers.
//
// Units are built with a kind function and chained setters:
//   UnitLayout::Label("标签1", "QuantityLabel", 16, 232, 32, 16)
//       .Caption("数量：").Colours(0x00FF00, 0x000000)
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Colour = uint32_t;                          // 0xRRGGBB
inline constexpr Colour DefaultColour = 0xFF000000;  // the window system's usual colour

enum class UnitKind {
  Label, TransparentLabel, EditBox, PictureBox, ImageButton, ColourButton, ReportList,
  Timer, ShapeBox, GroupBox, HyperlinkBox, FileDialog, Compressor,
};
enum class Align { Left, Centre, Right };
enum class FrameKind { None, Fixed };  // Fixed: a fixed frame with a title bar

// face nullptr: the default font. pixels: character height.
struct FontSpec {
  const char* face = nullptr;
  int pixels = 0;
  int weight = 400;
  bool gb2312 = false;
};

struct Column {
  std::string title;
  int width = 0;
};

struct StateColours {
  Colour text = DefaultColour;
  Colour back = DefaultColour;
};

using EventHandler = std::function<void()>;
using MouseHandler = std::function<void(int x, int y, int keys)>;
using LabelEventHandler = std::function<void(int a, int b)>;

struct UnitLayout {
  UnitKind kind = UnitKind::Label;
  std::string name;     // layout name, kept as the Qt object name
  std::string role;     // role name by which the game reaches the unit
  std::string parent;   // role of the holding group box; "" for the window
  int left = 0, top = 0, width = 0, height = 0;

  std::string caption;
  StateColours normal, over, pressed;  // labels and lists use `normal`
  Align align = Align::Left;
  bool wordWrap = false;
  FontSpec font;
  bool border = false;
  bool numberEntry = false;  // edit box: number entry (free text otherwise)
  bool arrows = false;       // edit box: up and down arrows moving within lower..upper
  int lower = 0, upper = 0;
  // Picture box: one held picture (may be empty). Image button: the pictures
  // for normal, mouse over, pressed and disabled; missing ones fall back.
  std::vector<std::string> pictures;
  int displayMode = 0;       // picture box: 0 own size from top left, 1 stretched
  std::string sound;         // colour button: held WAV, played on click
  bool defaultButton = false;
  std::vector<Column> columns;
  bool headerRow = true;     // report list: a row of column titles above the rows
  int period = 0;            // timer, milliseconds
  std::string target;        // hyperlink box
  Colour linkOver = DefaultColour, linkPressed = DefaultColour;
  std::string filter, defaultExtension;  // file dialog
  bool handPointer = false;
  bool hidden = false;
  int focusOrder = -1;       // -1: not a focus stop

  EventHandler onClick, onRowClicked, onRowActivated, onSelectionChanged, onTick;
  MouseHandler onLeftDown, onRightDown;
  LabelEventHandler onEvent0;

  static UnitLayout Make(UnitKind kind, std::string name, std::string role, int left, int top,
                         int width, int height);
  static UnitLayout Label(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::Label, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout TransparentLabel(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::TransparentLabel, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout EditBox(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::EditBox, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout PictureBox(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::PictureBox, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout ImageButton(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::ImageButton, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout ColourButton(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::ColourButton, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout ReportList(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::ReportList, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout ShapeBox(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::ShapeBox, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout GroupBox(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::GroupBox, std::move(name), std::move(role), l, t, w, h);
  }
  static UnitLayout HyperlinkBox(std::string name, std::string role, int l, int t, int w, int h) {
    return Make(UnitKind::HyperlinkBox, std::move(name), std::move(role), l, t, w, h);
  }
  // Units without a look.
  static UnitLayout Timer(std::string name, std::string role, int periodMs) {
    auto u = Make(UnitKind::Timer, std::move(name), std::move(role), 0, 0, 0, 0);
    u.period = periodMs;
    return u;
  }
  static UnitLayout FileDialog(std::string name, std::string role) {
    return Make(UnitKind::FileDialog, std::move(name), std::move(role), 0, 0, 0, 0);
  }
  static UnitLayout Compressor(std::string name, std::string role) {
    return Make(UnitKind::Compressor, std::move(name), std::move(role), 0, 0, 0, 0);
  }

  UnitLayout& Parent(std::string role) { parent = std::move(role); return *this; }
  UnitLayout& Caption(std::string text) { caption = std::move(text); return *this; }
  UnitLayout& Colours(Colour text, Colour back = DefaultColour) { normal = {text, back}; return *this; }
  UnitLayout& OverColours(Colour text, Colour back) { over = {text, back}; return *this; }
  UnitLayout& PressedColours(Colour text, Colour back) { pressed = {text, back}; return *this; }
  UnitLayout& Aligned(Align a) { align = a; return *this; }
  UnitLayout& WordWrap() { wordWrap = true; return *this; }
  UnitLayout& Font(const char* face, int px, int w = 400, bool gb = false) {
    font = {face, px, w, gb};
    return *this;
  }
  UnitLayout& Border() { border = true; return *this; }
  // Number entry; `withArrows` adds up and down arrows bound to lo..hi.
  UnitLayout& NumberEntry(int lo, int hi, bool withArrows) {
    numberEntry = true; lower = lo; upper = hi; arrows = withArrows;
    return *this;
  }
  UnitLayout& Pictures(std::vector<std::string> files) { pictures = std::move(files); return *this; }
  UnitLayout& DisplayMode(int mode) { displayMode = mode; return *this; }
  UnitLayout& Sound(std::string file) { sound = std::move(file); return *this; }
  UnitLayout& DefaultButton() { defaultButton = true; return *this; }
  UnitLayout& Columns(std::vector<Column> cols) { columns = std::move(cols); return *this; }
  // The titles are painted in the picture behind the list.
  UnitLayout& NoHeaderRow() { headerRow = false; return *this; }
  UnitLayout& Link(std::string address, Colour overColour, Colour pressedColour) {
    target = std::move(address); linkOver = overColour; linkPressed = pressedColour;
    return *this;
  }
  UnitLayout& Filter(std::string f, std::string ext) {
    filter = std::move(f); defaultExtension = std::move(ext);
    return *this;
  }
  UnitLayout& HandPointer() { handPointer = true; return *this; }
  UnitLayout& Hidden() { hidden = true; return *this; }
  UnitLayout& Focus(int order) { focusOrder = order; return *this; }

  UnitLayout& OnClick(EventHandler h) { onClick = std::move(h); return *this; }
  UnitLayout& OnRowClicked(EventHandler h) { onRowClicked = std::move(h); return *this; }
  UnitLayout& OnRowActivated(EventHandler h) { onRowActivated = std::move(h); return *this; }
  UnitLayout& OnSelectionChanged(EventHandler h) { onSelectionChanged = std::move(h); return *this; }
  UnitLayout& OnTick(EventHandler h) { onTick = std::move(h); return *this; }
  UnitLayout& OnLeftDown(MouseHandler h) { onLeftDown = std::move(h); return *this; }
  UnitLayout& OnRightDown(MouseHandler h) { onRightDown = std::move(h); return *this; }
  UnitLayout& OnEvent0(LabelEventHandler h) { onEvent0 = std::move(h); return *this; }
};

struct WindowLayout {
  static WindowLayout Make(std::string role, int width, int height, FrameKind frame) {
    WindowLayout w;
    w.role = std::move(role);
    w.width = width;
    w.height = height;
    w.frame = frame;
    return w;
  }

  std::string role;  // "MainWindow"
  int width = 0, height = 0;  // outer size
  FrameKind frame = FrameKind::None;
  Colour back = DefaultColour;
  std::string background;  // held picture, drawn from the top left and repeated
  std::string title;
  EventHandler onCreated, onEvent6;  // event 6: the window lost activation
  // Role of the unit that is the window's closing button: a close request of
  // the window system presses it (see WindowWidget::closeEvent). Empty: the
  // request simply closes the window.
  std::string closingButton;
  // A modal window that ends its creator's creation handler (a title menu):
  // the creator, filled by then, appears behind it (see window_show.cpp).
  bool showsCreatorBehind = false;
  MouseHandler onLeftDown;           // left button pressed on the window's own surface
  std::vector<UnitLayout> units;     // in unit order
};

// Makes the layout known under its role; a later registration replaces it.
void RegisterWindowLayout(WindowLayout layout);
// The layout registered under the role, or null.
const WindowLayout* FindWindowLayout(const std::string& role);
