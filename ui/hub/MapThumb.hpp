#pragma once
#include <memory>
#include <string>

#include "engine/ui/Control.hpp"

namespace zorvat {

class CanvasFont;

// A small preview of a mission map drawn from its text rows: walls, streets, the drop point,
// the evacuation zone, objectives and searchlight towers. Dimmed with "LOCKED" for a mission
// that is not open yet. It lets the pointer through.
class MapThumb : public Control {
 public:
  MapThumb();

  std::string map_id = "earth_01";
  bool dim = false;
  // The face of the "LOCKED" word; the theme's when null.
  std::shared_ptr<CanvasFont> font;

  void set_map(std::string id, bool locked = false);
  // The grid's cell size and its top-left inside the control.
  float cell_size() const;
  Vec2 grid_origin() const;

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override { queue_redraw(); }
};

}  // namespace zorvat
