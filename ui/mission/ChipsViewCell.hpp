#pragma once
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Game;

// One cell of YOUR CHIPS: a mech chip (square picture, with its rarity tag) or a run upgrade
// (disc picture) with its title and line; or, with no picture, the empty-list note.
class ChipsViewCell : public Control {
 public:
  enum class Pic { NONE, SQUARE, DISC };
  static constexpr float MIN_W = 340.0f;
  static constexpr float MIN_H = 84.0f;
  static constexpr float EMPTY_H = 60.0f;
  static constexpr float PIC = 64.0f;
  static constexpr float GAP = 12.0f;
  static constexpr float PAD = 10.0f;
  static constexpr float SQUARE = 44.0f;
  static constexpr float CORE = 18.0f;
  static constexpr float PIN_LEN = 6.0f;
  static constexpr float PIN_W = 2.0f;
  static constexpr float PIN_STEP = 12.0f;
  static constexpr float DISC_R = 28.0f;
  static constexpr float DISC_PIC = 0.36f;

  // A chip or upgrade cell; `pic_id` names the gear icon of a disc ("cat/id").
  ChipsViewCell(Game& game, Pic pic, const std::string& title, const std::string& tag, const std::string& line,
                Color color, std::string pic_cat = "", std::string pic_id = "");
  // The empty-list note.
  ChipsViewCell(Game& game, const std::string& note);

  // At least its design size, taller when its wrapped line needs it.
  Vec2 get_minimum_size() const override;

  const Pic pic;
  const std::string title;

 protected:
  void draw(Canvas& canvas) override;

 private:
  Color _color;
  std::string _pic_cat, _pic_id;
  Handle<Control> _content;
};

}  // namespace zorvat
