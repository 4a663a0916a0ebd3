#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/HBox.hpp"

namespace zorvat {

class Game;
class Pilot;
class World;

// The upgrade pick after a supply cache opens: one card per offered run upgrade, pick one,
// or take them all for an ad. There is no cancel. In solo play the game pauses while it is
// open; in co-op the mission runs on and the pilot is shielded instead.
class ChipPick : public Control {
 public:
  static constexpr float VEIL_ALPHA = 0.82f;
  static constexpr float ROW_GAP = 18.0f;
  static constexpr float CARD_GAP = 22.0f;
  static constexpr float TAKE_ALL_W = 420.0f;
  static constexpr float TAKE_ALL_H = 58.0f;
  // With more than this many offered, the cards are narrower.
  static constexpr std::size_t WIDE_CARDS = 3;

  ChipPick();

  // Builds it hidden, for one mission.
  void setup(World& world, Game& game);
  // Shows the offer for that pilot, replacing any offer on show.
  void open(Pilot* pilot, const std::vector<std::string>& choices);
  void pick(const std::string& id);
  void take_all();
  bool is_open() const { return visible; }

  const std::vector<std::string>& choices() const { return _choices; }
  std::vector<Button*> cards() const;
  Button* take_all_button() const { return _take_all.get(); }

 protected:
  void draw(Canvas& canvas) override;

 private:
  void _close();
  bool _coop() const;

  Handle<World> _world;
  Handle<Game> _game;
  Handle<Pilot> _pilot;
  std::vector<std::string> _choices;
  Handle<HBox> _row;
  Handle<Button> _take_all;
};

}  // namespace zorvat
