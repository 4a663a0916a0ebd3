/*
 * Sets the pointer default for containers and picks the children that their layout code works on.
 */
#include "engine/ui/Container.hpp"

namespace zorvat {

Container::Container() { mouse_filter = MouseFilter::PASS; }
Container::Container(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::PASS; }

std::vector<Control*> Container::layout_children() const {
  std::vector<Control*> out;
  out.reserve(children().size());
  for (const auto& child : children()) {
    // Children that are not Controls give null here and are skipped.
    auto* c = dynamic_cast<Control*>(child.get());
    if (c && c->visible) out.push_back(c);
  }
  return out;
}

}  // namespace zorvat
