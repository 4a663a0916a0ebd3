#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/ui/Button.hpp"
#include "ui/kit/Glyph.hpp"

namespace zorvat {

class Font;

// One mission on the city map: a flat, focusable button whose centre (95, 35) sits on the
// mission's spot of the picture. It draws its own disc, halo, selection ring, number badge,
// name plate and stars; the pictogram is a child glyph.
class MapNode : public Button {
 public:
  static constexpr float NODE = 70.0f;
  static constexpr float RADIUS = 0.42f * NODE;
  static constexpr Vec2 SIZE{NODE + 120.0f, NODE + 70.0f};
  static constexpr Vec2 CENTRE{95.0f, 35.0f};
  static inline const Color LOCKED = Color::hex("#5D6B74");
  static inline const Color LOCKED_GLYPH = Color::hex("#7A8891");
  static inline const Color STAR_OFF = Color::hex("#6B7880");
  static inline const Color BADGE_TEXT = Color::hex("#0A0F14");
  static inline const Color PLATE = Color::hex("#0A1117").with_alpha(0.92f);

  explicit MapNode(std::string id);

  std::string id;
  // Where the node sits, as fractions of the city picture.
  Vec2 spot;
  // 0 for the training node, else the place in the campaign (1 to 6).
  int place = 0;
  std::string name;
  std::string kind;
  bool open = false;
  bool cleared = false;
  bool selected = false;
  std::array<bool, 3> stars{};
  // The map's clock, for the pulse and the turning ring.
  double clock = 0.0;
  std::shared_ptr<Font> font_name, font_badge;

  // AMBER when cleared, CYAN when open, grey when locked.
  Color state_color() const;
  // Sets the glyph after the state fields changed.
  void refresh();
  Glyph* glyph() const { return _glyph.get(); }

 protected:
  void ready() override;
  void draw(Canvas& canvas) override;

 private:
  Handle<Glyph> _glyph;
};

}  // namespace zorvat
