#include "app/App.hpp"

#include <SDL.h>

#include "core/AssetRoot.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "core/SaveFile.hpp"
#include "core/net/Net.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/WebBridge.hpp"
#include "ui/ScreenSet.hpp"

namespace zorvat {

App::App(LaunchOptions options) : _options(options), _loop(_tree, std::move(options)) {}

App::~App() {
  if (!_pads_started) return;
  Input::current().gamepads().close_all();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool App::open(const std::string& asset_root) {
  if (!_loop.open({})) return false;
  _loop.renderer()->clear_color = Palette::BG;
  if (_options.fast) {
    // Every frame is exactly 1/60 s of game time, so the blinks and pulses follow it too and a
    // picture of frame N is the same on every run.
    _tree.set_clock([this] { return static_cast<std::uint64_t>(_loop.frames_done()) * 1000 / 60; });
  }
  // Pads plugged in before start arrive as device-added events once the subsystem is up.
  _pads_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  Input& input = Input::current();
  _tree.root()->make_child<InputStepper>(input);
  _gui = _tree.root()->make_child<Gui>();
  int w = 0, h = 0;
  SDL_GetWindowSize(_loop.window(), &w, &h);
  _gui->set_viewport_size(Vec2(static_cast<float>(w), static_cast<float>(h)));
  _loop.event_hook = [this, &input](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      _gui->set_viewport_size(Vec2(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)));
    input.handle_sdl_event(e, &_tree);
  };

  // The services come first: Game, then Net, then the router that shows the title.
  _game = _tree.root()->add_child(std::make_unique<Game>(WebBridge::create(), SaveFile::default_path()));
  _game->start_up(input.map(), Audio::open(), asset_root.empty() ? AssetRoot::find() : asset_root);
  _net = _tree.root()->make_child<Net>();
  _main = _tree.root()->add_child(std::make_unique<Main>(*_game, *_net, ScreenSet::make(), _options.game_args));
  return true;
}

bool App::iterate() { return _loop.iterate(); }

}  // namespace zorvat
