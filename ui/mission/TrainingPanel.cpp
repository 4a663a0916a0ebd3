/*
 * Builds the lesson card's control tree once in setup, then reuses it for each lesson. The
 * tutorial's lesson_shown signal leads to show(), which swaps both texts and turns the card
 * transparent; process() then raises its alpha to full. setup has to run first, since the other
 * two work on the pointers it stores.
 */
#include "ui/mission/TrainingPanel.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"
#include "world/Tutorial.hpp"

namespace zorvat {

TrainingPanel::TrainingPanel() : CanvasLayer("TrainingPanel") { layer = LAYER; }

void TrainingPanel::setup(Tutorial& tutorial, Game& game, bool touch) {
  _tutorial = &tutorial;
  _touch = touch;
  auto* root = make_child<Control>("Root");
  root->set_anchors_preset(Control::Preset::FULL_RECT);
  root->mouse_filter = Control::MouseFilter::IGNORE;
  Control* stage = DesignFrame::stage(*root);
  stage->mouse_filter = Control::MouseFilter::IGNORE;
  auto* panel = stage->make_child<Panel>();
  panel->set_style(Style::box(Color::hex("#0B2A30").with_alpha(0.92f), Palette::AMBER, 3.0f, 16.0f));
  panel->set_anchors(0.5f, 0.0f, 0.5f, 0.0f);
  // Around the centre anchor this spans 660 units; top and bottom are both 112, so the offsets
  // themselves fix no height.
  panel->set_offsets(-HALF_WIDTH, TOP, HALF_WIDTH, TOP);
  panel->mouse_filter = Control::MouseFilter::IGNORE;
  _panel = panel;
  auto* column = panel->make_child<VBox>();
  column->set_anchors_preset(Control::Preset::FULL_RECT);
  column->set_separation(2.0f);
  column->mouse_filter = Control::MouseFilter::IGNORE;
  title = column->add_child(Style::label(game, "", 30, Palette::AMBER, true));
  title->set_h_align(Label::HAlign::CENTER);
  lesson = column->add_child(Style::label(game, "", 21, Palette::INK));
  lesson->set_h_align(Label::HAlign::CENTER);
  lesson->set_autowrap(true);
  lesson->set_custom_minimum_size({620.0f, 0.0f});
  tutorial.lesson_shown.connect(this, [this](const std::string&) { show(); });
  // A step that began before the connection above won't reach the handler, so its lesson is put up
  // here.
  if (tutorial.step >= 0) show();
}

void TrainingPanel::show() {
  if (!_tutorial || !title || !lesson) return;
  title->set_text(_tutorial->title_line());
  lesson->set_text(_tutorial->lesson(_touch));
  _fade = 0.0;
  if (_panel) _panel->modulate.a = 0.0f;
}

void TrainingPanel::process(double dt) {
  if (_fade >= 1.0 || !_panel) return;
  // A dt of 0.05 adds 0.2, so the fade takes about five such steps; reaching 1 makes process()
  // return early.
  _fade = std::min(1.0, _fade + dt / FADE_S);
  _panel->modulate.a = static_cast<float>(_fade);
}

}  // namespace zorvat
