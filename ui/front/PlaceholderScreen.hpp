#pragma once
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Main;

// What every front-end screen shares until it is built out: the router back-reference, a
// full-window backdrop in the palette and a heading.
class PlaceholderScreen : public CanvasItem {
 public:
  PlaceholderScreen(std::string name, std::string heading);
  Handle<Main> main;

 protected:
  void draw(Canvas& canvas) override;

 private:
  std::string _heading;
};

}  // namespace zorvat
