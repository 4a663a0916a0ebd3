#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Canvas;
class Texture;

// The gear icon: one item of a category drawn in the item's colour inside a framed square, or
// the picture file under art/gear/ that overrides it. It lets the pointer through.
class Icon : public Control {
 public:
  Icon();

  std::string cat = "gun";
  std::string id = "pulse";

  // A px by px icon.
  static std::unique_ptr<Icon> make(std::string cat, std::string id, float px);
  void set_item(std::string cat, std::string id);

  static Color color_for(std::string_view cat, std::string_view id);
  // Whether the id is an item of the category's catalogue.
  static bool known(std::string_view cat, std::string_view id);
  // The override picture of an item, looked up once per key; null when there is none
  // or the id is not in the catalogue.
  static std::shared_ptr<Texture> gear_tex(std::string_view cat, std::string_view id);
  // The item's picture in a 100 x 100 unit box centred on `centre`, `unit` px per unit.
  static void paint(Canvas& canvas, std::string_view cat, std::string_view id, Color colour, Vec2 centre,
                    float unit);

 protected:
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
