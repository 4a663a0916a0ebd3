#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Scroll.hpp"
#include "engine/ui/VBox.hpp"

namespace zorvat {

class Game;
class World;

// YOUR CHIPS: the mech chips the local pilot brought and the run upgrades it took in this
// mission. In solo play the game pauses while it is open; in co-op the pilot is shielded.
class ChipsView : public Control {
 public:
  static constexpr float VEIL_ALPHA = 0.72f;
  static constexpr float CARD_ALPHA = 0.97f;
  static constexpr float INNER = 24.0f;
  static constexpr float COLUMN_GAP = 14.0f;
  static constexpr float ROW_GAP = 10.0f;
  static constexpr float GRID_H_GAP = 14.0f;
  static constexpr float GRID_V_GAP = 12.0f;
  static constexpr float LIST_W = 694.0f;
  static constexpr float LIST_MIN_H = 120.0f;
  // The list may grow to the screen height less this.
  static constexpr float LIST_ROOM = 230.0f;
  static constexpr float BACK_W = 300.0f;
  static constexpr float BACK_H = 56.0f;

  ChipsView();

  void setup(World& world, Game& game);
  void open();
  void close();
  bool is_open() const { return visible; }
  // The frame in which it last closed (-1 before), so the press that closed it does not
  // open it again in the same frame.
  std::int64_t closed_frame = -1;

  std::string count_line() const { return _count ? _count->get_text() : ""; }
  VBox* list() const { return _list.get(); }
  Scroll* scroll() const { return _scroll.get(); }
  Button* back_button() const { return _back.get(); }

 protected:
  void input(InputEvent& event) override;
  void draw(Canvas& canvas) override;

 private:
  void _fill();
  void _fit_scroll();
  bool _coop() const;

  Handle<World> _world;
  Handle<Game> _game;
  Handle<VBox> _list;
  Handle<Scroll> _scroll;
  Handle<Label> _count;
  Handle<Button> _back;
};

}  // namespace zorvat
