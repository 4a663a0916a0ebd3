#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

// The picture of one melee strike, turned so that +x points along the strike. Its creator
// sets the fields before adding it. Cracks and sparks come from its own generator, never the
// mission's, so a swing leaves a seeded mission alone.
class Swing : public FxNode {
 public:
  static constexpr float REACH = 110.0f;

  Swing();
  float reach = REACH;
  std::string style = "punch";
  Color color = Color::hex("#4FE3F0");

  // The life of a style; an unknown style lasts as a punch.
  static double life_of(std::string_view style);
  // The style drawn: one of the four, "punch" for anything else.
  std::string_view drawn_style() const;
  const std::vector<std::vector<Vec2>>& cracks() const { return _cracks; }

 protected:
  void enter_tree() override;
  void draw(Canvas& canvas) override;

 private:
  void _punch(Canvas& canvas, float k);
  void _slash(Canvas& canvas, float k);
  void _jab(Canvas& canvas, float k);
  void _slam(Canvas& canvas, float k);

  Rng _rng;
  std::vector<std::vector<Vec2>> _cracks;
};

}  // namespace zorvat
