#pragma once
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Label.hpp"

namespace zorvat {

class Game;
class Pilot;
class World;

// The revive offer when the only pilot of a solo mission goes down: back up by a token or an
// ad, or give up and lose the mission. The game pauses while it is open.
class Revive : public Control {
 public:
  static constexpr float VEIL_ALPHA = 0.84f;
  static constexpr float ROW_GAP = 18.0f;

  Revive();

  void setup(World& world, Game& game);
  void open(Pilot& pilot);
  void use_token();
  void use_ad();
  void give_up();
  bool is_open() const { return visible; }

  Button* token_button() const { return _token.get(); }
  Button* ad_button() const { return _ad.get(); }
  Button* give_up_button() const { return _give_up.get(); }
  std::string note() const { return _note ? _note->get_text() : ""; }

 protected:
  void draw(Canvas& canvas) override;

 private:
  void _close();

  Handle<World> _world;
  Handle<Game> _game;
  Handle<Pilot> _pilot;
  Handle<Button> _token, _ad, _give_up;
  Handle<Label> _note;
};

}  // namespace zorvat
