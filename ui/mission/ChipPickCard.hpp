#pragma once
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Button.hpp"

namespace zorvat {

class Game;

// One card of the upgrade pick: the upgrade's disc picture, what it touches, its name at the
// level it would reach, its promise (or the "have it" note) and, when held, the level step.
// The whole card is the button; its contents let the pointer through.
class ChipPickCard : public Button {
 public:
  static constexpr float W = 300.0f;
  static constexpr float NARROW_W = 265.0f;
  static constexpr float H = 300.0f;
  static constexpr float PIC_H = 110.0f;
  static constexpr float DISC_R = 46.0f;
  static constexpr float DISC_Y = 50.0f;
  static constexpr float PIC_SCALE = 0.62f;
  static constexpr float INSET_SIDE = 20.0f;
  static constexpr float INSET_TOP = 30.0f;
  static constexpr float INSET_BOTTOM = 20.0f;
  static constexpr float ROW_GAP = 8.0f;
  static inline const Color BODY_GREY = Color::hex("#C4CED4");

  // A card for `id` held at `have` (0 when not taken).
  ChipPickCard(Game& game, std::string id, int have, bool narrow);

  const std::string id;
  const int have;

  // The texts the card shows, in order: category, name, text, and the level line ("" when new).
  static std::string category(std::string_view id);
  static std::string text(std::string_view id, int have);
  static std::string level_line(int have);

  // At least its design size, taller when its contents need it (a wrapped line, the level).
  Vec2 get_minimum_size() const override;

 protected:
  void draw(Canvas& canvas) override;

 private:
  Color _color;
  Handle<Control> _content;
};

}  // namespace zorvat
