#pragma once
#include <memory>
#include <vector>

#include "engine/render/CanvasItem.hpp"
#include "world/map/Lamp.hpp"

namespace zorvat {

class Texture;

// The street lamps' light pools over the map drawing, added onto it. Drawn once.
class Glow : public CanvasItem {
 public:
  static constexpr float WIDE = 260.0f;
  static constexpr float WIDE_ALPHA = 0.42f;
  static constexpr float CORE = 80.0f;
  static constexpr float CORE_ALPHA = 0.6f;

  Glow();

  void setup(std::vector<Lamp> lamps);
  const std::vector<Lamp>& lamps() const { return _lamps; }

 protected:
  void draw(Canvas& canvas) override;

 private:
  std::vector<Lamp> _lamps;
  std::shared_ptr<Texture> _glow;
};

}  // namespace zorvat
