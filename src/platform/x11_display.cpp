// Xlib's names clash with Qt's and the game's: kept to this file.
#include <X11/Xlib.h>

namespace ui {

const char* X11DisplayName(void* display) { return XDisplayString(static_cast<Display*>(display)); }

}  // namespace ui
