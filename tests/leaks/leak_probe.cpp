// Plants a leak of its own inside a callback of a system library, then ends:
// LeakSanitizer must report it whatever the suppressions let pass of the
// library's own allocations. Usage: leak_probe qt|glib|sdl
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <glib.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// The size marks the report of this leak among any others.
constexpr int kPlantedBytes = 4321;

__attribute__((noinline)) void PlantedLeak() {
  char* volatile lost = new char[kPlantedBytes];
  lost[0] = 1;
  lost = nullptr;
}

// Qt's events come through glib's main loop in the game as here.
bool DispatchedByGlib() {
  if (QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib")) return true;
  std::fprintf(stderr, "Qt's events are not dispatched by glib here\n");
  return false;
}

// A Qt timer event.
int ThroughQt(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!DispatchedByGlib()) return 3;
  QTimer::singleShot(1, &app, [&app] {
    PlantedLeak();
    app.quit();
  });
  return app.exec();
}

gboolean OnGlibTimeout(gpointer app) {
  PlantedLeak();
  static_cast<QCoreApplication*>(app)->quit();
  return G_SOURCE_REMOVE;
}

// A glib callback run by Qt's event loop.
int ThroughGlib(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!DispatchedByGlib()) return 3;
  g_timeout_add(1, OnGlibTimeout, &app);
  return app.exec();
}

std::atomic<bool> fired{false};

Uint32 OnSdlTimer(Uint32, void*) {
  PlantedLeak();
  fired = true;
  return 0;
}

// A timer callback, run by SDL on its own thread.
int ThroughSdl() {
  if (SDL_Init(SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 3;
  }
  SDL_AddTimer(1, OnSdlTimer, nullptr);
  for (int waited = 0; !fired && waited < 10000; waited += 10) SDL_Delay(10);
  SDL_Quit();
  return fired ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "qt") == 0) return ThroughQt(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "glib") == 0) return ThroughGlib(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "sdl") == 0) return ThroughSdl();
  std::fprintf(stderr, "usage: leak_probe qt|glib|sdl\n");
  return 2;
}
