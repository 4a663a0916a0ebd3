/*
 * Shows the co-op heading and leads back to the hub. The owner has to set main before ready()
 * runs, or the screen stays empty. The button and the cancel input both end in close(), where
 * _closed lets just the first of them through.
 */
#include "ui/Coop.hpp"

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "engine/core/InputEvent.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/DesignFrame.hpp"
#include "ui/Style.hpp"

namespace zorvat {

Coop::Coop() : Control("Coop") { set_anchors_preset(Preset::FULL_RECT); }

void Coop::ready() {
  if (!main) return;
  Game& game = main->game();
  add_child(Style::backdrop(0.55f));
  auto* margin = make_child<DesignFrame>()->make_child<Margin>(40.0f, 22.0f, 40.0f, 24.0f);
  auto* root = margin->make_child<VBox>();
  root->set_separation(14.0f);
  // The lobby's top row; its body comes with the co-op service.
  auto* top = root->make_child<HBox>();
  top->set_separation(20.0f);
  auto* back = top->add_child(Style::button(game, "‹ BACK", false, 24));
  back->set_custom_minimum_size({160.0f, 56.0f});
  back->set_v_size_flags(SIZE_SHRINK_CENTER);
  back->pressed.connect(this, [this] { close(); });
  // Focus starts here, so the button can be pressed without a pointer.
  back->grab_focus();
  _back = back;
  auto* heading = top->add_child(Style::label(game, "CO-OP", 44, Palette::INK, true));
  heading->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* line = top->add_child(Style::label(game, "Play together on the same Wi-Fi", 22, Palette::DIM));
  line->set_v_size_flags(SIZE_SHRINK_CENTER);
}

void Coop::unhandled_input(InputEvent& event) {
  // An event someone else has handled must not close the screen as well.
  if (_closed || event.handled) return;
  Gui* g = gui();
  if (!g || !g->actions().is_action_pressed(event, "ui_cancel")) return;
  // Marked before close(), so the same press isn't also taken as a cancel by a later handler.
  event.handled = true;
  close();
}

void Coop::close() {
  if (_closed || !main) return;
  // Set before the router call, so a second close() during the switch does nothing.
  _closed = true;
  main->show_hangar();
}

}  // namespace zorvat
