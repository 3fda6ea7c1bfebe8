// Shows a demo window: every unit kind (default), the forty-unit window
// (--forty) or three animated bars (--bars). --quit-after MS ends it.
#include <QTimer>
#include <cstring>
#include <string>

#include "demo_layout.h"
#include "frame.h"

int main(int argc, char** argv) {
  InitPlatform(argc, argv);
  RegisterDemoLayouts();
  Window window = DemoWindow;
  int quitAfter = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--bars") == 0) window = BarsWindow;
    if (std::strcmp(argv[i], "--forty") == 0) window = FortyUnitWindow;
    if (std::strcmp(argv[i], "--quit-after") == 0 && i + 1 < argc) quitAfter = std::stoi(argv[++i]);
  }
  LoadWindow(window, NoOwner, false);
  if (quitAfter > 0) QTimer::singleShot(quitAfter, [] { EndProgram(0); });
  RunMessageLoop();
  EndProgram(0);
}
