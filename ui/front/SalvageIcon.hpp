#pragma once
#include <string>

#include "engine/ui/Control.hpp"

namespace zorvat {

class Canvas;

// A mech chip drawn in its rarity colour: pins on four sides, a body, and a gun shape on a gun
// chip or a lightning bolt on any other. Square; lets the pointer through.
class SalvageIcon : public Control {
 public:
  static constexpr float DIM_BY = 0.45f;

  SalvageIcon(std::string chip, float side, bool dim);

  const std::string& chip() const { return _chip; }
  bool dim() const { return _dim; }

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override { queue_redraw(); }

 private:
  std::string _chip;
  bool _dim = false;
};

}  // namespace zorvat
