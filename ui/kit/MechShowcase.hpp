#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/cosmetics/FittedParts.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Canvas;
class SaveData;
class Texture;

// The mech turntable: the mech painted and fitted, turning on its own unless it is a thumbnail.
// The painted body sheet and its layer sheets, 4 x 4 facings each, drawn at one facing. A full
// turntable turns by dragging and stands on a floor ring. With no body picture it shows nothing.
class MechShowcase : public Control {
 public:
  static constexpr int FRAMES = 16;
  static constexpr double SPIN_STEP = 0.32;
  static constexpr int DEFAULT_FACING = 3;

  MechShowcase();

  static constexpr float DRAG_STEP = 26.0f;  // pointer pixels per facing
  static constexpr double DRAG_HOLD = 1.5;   // the spin waits this long after a press or release

  std::string paint_id;
  FittedParts parts;
  std::string melee_id;    // "" wears the loadout's
  std::string missile_id;  // "" wears the loadout's
  // The profile whose paint, fitted parts and loadout fill whatever is left empty on entering
  // the tree; without one the factory look is worn.
  const SaveData* profile = nullptr;
  int facing = DEFAULT_FACING;
  bool spin = true;
  float zoom = 1.0f;
  float focus = 0.5f;
  bool thumb = false;

  // Shows that paint and a copy of those parts.
  void preview(std::string paint, const FittedParts& fitted);

  // Turning by hand, in pointer x; a thumbnail ignores them.
  void press(float x);
  void release(float x);
  void drag_to(float x);
  bool dragging() const { return _dragging; }
  // The facing `steps` frames back, wrapped into 0..FRAMES-1.
  static int turned(int facing, int steps);

 protected:
  void enter_tree() override;
  void process(double dt) override;
  void draw(Canvas& canvas) override;
  void on_gui_input(InputEvent& event) override;

 private:
  double _spin_t = 0.0;
  bool _dragging = false;
  float _drag_x = 0.0f;
  std::vector<std::shared_ptr<Texture>> _sheets;  // the body first, then the layers in order
  void _build();
};

}  // namespace zorvat
