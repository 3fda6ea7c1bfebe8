#pragma once
// Windows, units and events. Windows are built afresh from their registered
// layout at every LoadWindow; handlers are called on the one thread.
#include <cstdint>
#include <string>

// Handles by role name; the game defines one constant per window and unit:
//   inline constexpr Window MainWindow{"MainWindow"};
//   inline constexpr Unit MarketList{"MainWindow", "MarketList"};
struct Window {
  const char* role = nullptr;
};
struct Unit {
  const char* window = nullptr;
  const char* role = nullptr;
};
inline constexpr Window NoOwner{};

// A picture held in the program, by file name ("MapBackground.bmp").
struct Picture {
  const char* file = nullptr;
};

// The creation handler runs inside the call, before the window shows
// (PropVisible reads 0 meanwhile). Modal: returns after the window has closed,
// running a nested loop. Loading a loaded window closes it and builds it again.
void LoadWindow(Window window, Window owner, bool modal);
// May be called by any handler, also by the window's creation handler.
void CloseWindow(Window window);
int IsWindowLoaded(Window window);

enum Prop {
  PropVisible,            // window: 1 when shown (read)
  PropCaption,            // window title; label, transparent label, hyperlink caption
  PropBackgroundPicture,  // window (write a Picture)
  PropWindowState,        // window: WindowNormal, WindowMaximised, WindowMinimised
  PropLeft, PropTop, PropWidth, PropHeight,  // unit, pixels; a picture box width may be < 1
  PropContent,            // edit box: reads back exactly as written or typed
  PropPicture,            // picture box (write a Picture or bytes)
  PropDialogKind,         // file dialog: DialogOpen, DialogSave
  PropInitialFolder,      // file dialog
  PropFileName,           // file dialog: the chosen path
  PropSelectedRow,        // report list: from 0, -1 none
};

inline constexpr int64_t WindowNormal = 0, WindowMaximised = 1, WindowMinimised = 2;
inline constexpr int64_t DialogOpen = 0, DialogSave = 1;

void WriteProperty(Window window, Prop prop, const std::string& text);
void WriteProperty(Window window, Prop prop, int64_t number);
void WriteProperty(Window window, Prop prop, Picture picture);
std::string ReadTextProperty(Window window, Prop prop);
int64_t ReadNumberProperty(Window window, Prop prop);

void WriteProperty(Unit unit, Prop prop, const std::string& text);
void WriteProperty(Unit unit, Prop prop, int64_t number);
void WriteProperty(Unit unit, Prop prop, Picture picture);
// PropPicture from a byte array (a picture file's bytes); empty clears it.
void WritePictureBytes(Unit unit, const std::string& bytes);
std::string ReadTextProperty(Unit unit, Prop prop);
int64_t ReadNumberProperty(Unit unit, Prop prop);

// Moves the unit, keeping its size.
void MoveUnit(Unit unit, int left, int top);

int64_t WindowHandle(Window window);
int64_t WindowHandle(Unit unit);
// The one message understood: the mouse button pressed on the caption, as
// SendWindowMessage(w, MessageNonClientButtonDown, HitCaption, 0); the system
// then drags the window with the mouse.
inline constexpr int MessageNonClientButtonDown = 0xA1;
inline constexpr int64_t HitCaption = 2;
void SendWindowMessage(Window window, int message, int64_t a, int64_t b);
// Leaves out of the window every pixel of the picture that has the colour,
// given as the system's colour number 0x00BBGGRR.
inline constexpr uint32_t ColourNumberRed = 0x0000FF;
void ShapeWindowFromPicture(Window window, Picture picture, uint32_t colour);

// Modal; non-zero when a file was chosen (then PropFileName holds it).
int ShowFileDialog(Unit dialog);

// Report lists; rows and columns from 0.
int ListRowCount(Unit list);
std::string ListGetCellText(Unit list, int row, int column);
void ListSetCellText(Unit list, int row, int column, const std::string& text);
int64_t ListGetRowData(Unit list, int row);
// Appends a row whose column 0 is the text, storing the number with it.
void ListInsertRow(Unit list, const std::string& text = "", int64_t data = 0);
void ListDeleteRow(Unit list, int row);  // a row past the end is ignored
void ListClear(Unit list);
int ListFindRow(Unit list, const std::string& text);  // first row whose column 0 equals it, else -1
