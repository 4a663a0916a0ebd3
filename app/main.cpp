// ZORVAT: opens the window, builds the two global services and the screen router, and runs
// the frame loop (one frame per call, so the browser can drive it from its animation frames).
#include <cstdio>

#include "app/App.hpp"
#include "engine/render/LaunchOptions.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace zorvat;

namespace {

App* g_app = nullptr;

#ifdef __EMSCRIPTEN__
void web_frame() {
  if (!g_app->iterate()) emscripten_cancel_main_loop();
}
#endif

}  // namespace

int main(int argc, char** argv) {
  LaunchOptions options = LaunchOptions::parse(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "zorvat: %s\n%s\n", options.error.c_str(), LaunchOptions::usage());
    return 2;
  }
  App app(options);
  if (!app.open()) {
    std::fprintf(stderr, "zorvat: %s\n", app.error().c_str());
    return 1;
  }
  g_app = &app;
#ifdef __EMSCRIPTEN__
  emscripten_set_main_loop(web_frame, 0, 1);
#else
  while (app.iterate()) app.pace();
#endif
  int code = app.exit_code();
  g_app = nullptr;
  return code;
}
