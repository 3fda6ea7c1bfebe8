// Starts a program and stops it the moment its first window of a given size
// has been drawn on the X display; prints what that cost the program:
//   <cpu ms> <wall ms> <peak rss kB>
// CPU time (user + system, every thread) and peak RSS come from the kernel's
// account of the killed child, so nothing the program does after it has drawn
// that window is counted; the wall time runs from the fork.
// Usage: brevast_startup_probe WIDTHxHEIGHT program [arguments...]
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Shown {
  int width = 0, height = 0;
  bool mapped = false;
  xcb_damage_damage_t damage = 0;
};

pid_t child = 0;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "startup probe: %s\n", why);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  std::exit(1);
}

void OnAlarm(int) { Fail("no window drawn in time"); }

}  // namespace

int main(int argc, char** argv) {
  int wantWidth = 0, wantHeight = 0;
  if (argc < 3 || std::sscanf(argv[1], "%dx%d", &wantWidth, &wantHeight) != 2) {
    std::fprintf(stderr, "usage: %s WIDTHxHEIGHT program [arguments...]\n", argv[0]);
    return 2;
  }
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) Fail("no X display");
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x, &xcb_damage_id);
  if (!ext || !ext->present) Fail("the X server has no DAMAGE extension");
  free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Checked, so the server watches the root before the program can start.
  if (xcb_generic_error_t* e = xcb_request_check(
          x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
    free(e);
    Fail("cannot watch the root window");
  }

  const double start = NowMs();
  child = fork();
  if (child < 0) Fail("fork failed");
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  signal(SIGALRM, OnAlarm);
  alarm(20);

  std::map<xcb_window_t, Shown> windows;
  const uint8_t damageNotify = ext->first_event + XCB_DAMAGE_NOTIFY;
  double shownAt = 0;
  while (shownAt == 0) {
    xcb_generic_event_t* event = xcb_wait_for_event(x);
    if (!event) Fail("lost the X display");
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
      Shown& w = windows[e->window];
      w.width = e->width;
      w.height = e->height;
      // Watched from its creation: drawing reaches a window only once it
      // is mapped, so no drawing is missed.
      w.damage = xcb_generate_id(x);
      xcb_damage_create(x, w.damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_flush(x);
    } else if (type == XCB_CONFIGURE_NOTIFY) {
      auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
      auto found = windows.find(e->window);
      if (found != windows.end()) {
        found->second.width = e->width;
        found->second.height = e->height;
      }
    } else if (type == XCB_MAP_NOTIFY) {
      auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
      auto found = windows.find(e->window);
      if (found != windows.end()) found->second.mapped = true;
    } else if (type == damageNotify) {
      auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
      auto found = windows.find(e->drawable);
      if (found != windows.end()) {
        const Shown& w = found->second;
        if (w.mapped && w.width == wantWidth && w.height == wantHeight) {
          kill(child, SIGKILL);
          shownAt = NowMs();
        } else {
          xcb_damage_subtract(x, w.damage, XCB_NONE, XCB_NONE);
          xcb_flush(x);
        }
      }
    }
    free(event);
  }
  alarm(0);
  rusage usage{};
  int status = 0;
  if (wait4(child, &status, 0, &usage) != child) Fail("lost the program");
  const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  std::printf("%.1f %.1f %ld\n", cpuMs, shownAt - start, usage.ru_maxrss);
  xcb_disconnect(x);
  return 0;
}
