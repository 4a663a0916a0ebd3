#pragma once
#include <memory>

#include "engine/ui/Container.hpp"
#include "engine/ui/StyleBoxFlat.hpp"

namespace zorvat {

// A style box behind its children, which fill it inside the box's content margins. It stops the
// pointer, so clicks on a panel never reach what lies under it.
class Panel : public Container {
 public:
  Panel();

  // Null uses the theme's panel box.
  void set_style(std::shared_ptr<StyleBoxFlat> style);
  const StyleBoxFlat& get_style() const;

  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;
  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<StyleBoxFlat> _style;
};

}  // namespace zorvat
