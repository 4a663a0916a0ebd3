// ZORVAT: opens the window, builds the two global services and the screen router, and runs
// the frame loop (one frame per call, so the browser can drive it from its animation frames).
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Net.hpp"
#include "core/Palette.hpp"
#include "core/SaveFile.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/LaunchOptions.hpp"
#include "engine/render/MainLoop.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/WebBridge.hpp"
#include "ui/ScreenSet.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace zorvat;

namespace {

MainLoop* g_loop = nullptr;

#ifdef __EMSCRIPTEN__
void web_frame() {
  if (!g_loop->iterate()) emscripten_cancel_main_loop();
}
#endif

// assets/ beside the working folder, else beside the program's own folder (build/zorvat).
std::string find_asset_root() {
  if (FileSystem::exists("assets")) return "assets";
  if (char* base = SDL_GetBasePath()) {
    std::string up = FileSystem::join(base, "../assets");
    SDL_free(base);
    if (FileSystem::exists(up)) return up;
  }
  return "assets";
}

}  // namespace

int main(int argc, char** argv) {
  LaunchOptions options = LaunchOptions::parse(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "zorvat: %s\n%s\n", options.error.c_str(), LaunchOptions::usage());
    return 2;
  }
  SceneTree tree;
  MainLoop loop(tree, options);
  if (!loop.open({})) {
    std::fprintf(stderr, "zorvat: %s\n", loop.error().c_str());
    return 1;
  }
  loop.renderer()->clear_color = Palette::BG;

  Input& input = Input::current();
  tree.root()->make_child<InputStepper>(input);
  auto* gui = tree.root()->make_child<Gui>();
  int w = 0, h = 0;
  SDL_GetWindowSize(loop.window(), &w, &h);
  gui->set_viewport_size(Vec2(static_cast<float>(w), static_cast<float>(h)));
  loop.event_hook = [&input, &tree, gui](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      gui->set_viewport_size(Vec2(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)));
    input.handle_sdl_event(e, &tree);
  };

  // The services come first: Game, then Net, then the router that shows the title.
  auto* game = tree.root()->add_child(std::make_unique<Game>(WebBridge::create(), SaveFile::default_path()));
  game->start_up(input.map(), Audio::open(), find_asset_root());
  auto* net = tree.root()->make_child<Net>();
  tree.root()->add_child(std::make_unique<Main>(*game, *net, ScreenSet::make(), options.game_args));

  g_loop = &loop;
#ifdef __EMSCRIPTEN__
  emscripten_set_main_loop(web_frame, 0, 1);
#else
  while (loop.iterate()) loop.pace();
#endif
  int code = loop.exit_code();
  g_loop = nullptr;
  return code;
}
