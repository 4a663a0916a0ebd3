/*
 * Shows the outcome of the last mission and sends the player on. ready() reads game.last_result
 * once and builds the labels from it, so later changes to the result don't appear. Like the co-op
 * screen, it needs main set before ready() and leaves through a close() that works once.
 */
#include "ui/Debrief.hpp"

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Net.hpp"
#include "core/Palette.hpp"
#include "data/Json.hpp"
#include "data/Maps.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/DesignFrame.hpp"
#include "ui/Style.hpp"
#include "ui/TextFormat.hpp"

namespace zorvat {

Debrief::Debrief() : Control("Debrief") { set_anchors_preset(Preset::FULL_RECT); }

void Debrief::ready() {
  if (!main) return;
  Game& game = main->game();
  // Every read below has a default, so a result without its keys shows as a failed level 1 mission
  // on earth_01 with zero counts.
  const Json& r = game.last_result;
  const bool won = json::get_bool(r, "victory", false);
  add_child(Style::backdrop(0.55f));
  auto* margin = make_child<DesignFrame>()->make_child<Margin>(200.0f, 40.0f, 200.0f, 40.0f);
  auto* column = margin->make_child<VBox>();
  column->set_separation(14.0f);
  // Held as a std::string because %s needs terminated text that is still alive when the label is
  // formatted.
  const std::string map_name(Maps::get_map(json::get_text(r, "map", "earth_01")).name);
  column->add_child(Style::label(game, text::fmt("LEVEL %d · %s", json::get_int(r, "threat", 1), map_name.c_str()),
                                 22, Palette::DIM));
  column->add_child(Style::label(game, won ? "MISSION COMPLETE" : "MISSION FAILED", 52,
                                 won ? Palette::GREEN : Palette::RED, true));
  // Fractions are dropped: 125.9 becomes 125 and shows as 02:05. Minutes don't roll over into
  // hours, so 3725 shows as 62:05.
  const int seconds = static_cast<int>(json::get_real(r, "time", 0.0));
  column->add_child(Style::label(game,
                                 text::fmt("%d objectives · %d kills · %d takedowns · %02d:%02d",
                                           json::get_int(r, "relays", 0), json::get_int(r, "kills", 0),
                                           json::get_int(r, "takedowns", 0), seconds / 60, seconds % 60),
                                 22, Palette::INK));
  column->add_child(Style::label(game, "CREDITS", 20, Palette::DIM));
  column->add_child(Style::label(game, text::fmt("+%d", json::get_int(r, "credits", 0)), 40, Palette::AMBER, true));
  auto* buttons = column->make_child<HBox>();
  buttons->set_alignment(BoxContainer::Alignment::END);
  auto* go = buttons->add_child(Style::button(game, "CONTINUE", true, 26));
  go->set_custom_minimum_size({240.0f, 60.0f});
  go->pressed.connect(this, [this] { close(); });
  go->grab_focus();
  _continue = go;
}

void Debrief::close() {
  if (_closed || !main) return;
  _closed = true;
  Net* net = main->net();
  // An active session returns to the co-op screen; with no Net, or an idle one, the hub comes
  // next.
  if (net && net->is_active())
    main->show_coop();
  else
    main->show_hangar();
}

}  // namespace zorvat
