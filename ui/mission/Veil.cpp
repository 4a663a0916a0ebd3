/*
 * Turns a control into a hidden full-view overlay, gives it a centred place for content and fills
 * it with a colour, keeping no state of its own.
 */
#include "ui/mission/Veil.hpp"

#include "engine/render/Canvas.hpp"
#include "engine/ui/Center.hpp"
#include "engine/ui/Control.hpp"
#include "ui/kit/DesignFrame.hpp"

namespace zorvat {

void Veil::cover(Control& overlay) {
  overlay.set_anchors_preset(Control::Preset::FULL_RECT);
  overlay.set_process_mode(Node::ProcessMode::ALWAYS);
  overlay.visible = false;
}

Center* Veil::centre(Control& overlay) {
  Control* stage = DesignFrame::stage(overlay);
  auto* centre = stage->make_child<Center>();
  centre->set_anchors_preset(Control::Preset::FULL_RECT);
  return centre;
}

void Veil::draw(Control& overlay, Canvas& canvas, Color color) {
  // The size is read at each draw, so the fill follows a resized overlay.
  canvas.draw_rect({{}, overlay.get_size()}, color);
}

}  // namespace zorvat
