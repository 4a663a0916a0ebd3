/*
 * Shows one of two pages, the title or the story, and sends the player on from there. Both buttons
 * end in start(), which swaps in the story or leaves for the training or the hub, judged by
 * seen_intro and tutorial_done in the profile. _build() picks the page by _story_shown; on the
 * story page process() advances _story_time, from which _fade_rows() sets the opacity of the rows.
 * main has to be set before ready(), or no page is built.
 */
#include "ui/front/Title.hpp"

#include <algorithm>

#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/TextureRect.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/front/TitleShade.hpp"
#include "ui/kit/CoverArt.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

// Each paragraph belongs to the tag at the same index in STORY_TAGS, and _build_story() sets the
// last one larger. _rows holds one handle for each, so the three lengths go together.
const std::array<const char*, 4> Title::STORY = {
    "Every city was guarded by machines. Wardens on the corners, drones on the roofs, all of them "
    "thinking with one network mind.",
    "The Drennik never sent a fleet. They came down the wire, and in one night the network was theirs. "
    "Every guardian turned its guns on the people it was built to protect.",
    "A machine with no network cannot be hacked. An old war mech, cut off from every signal, with a "
    "human in the seat: the one weapon the Drennik cannot take.",
    "You are that pilot. IKO aims, you decide. The city's last hope has a name: ZORVAT.",
};

namespace {

constexpr float COLUMN_LEFT = 110.0f;
constexpr float STORY_WIDTH = 980.0f;
constexpr float TAG_WIDTH = 200.0f;
const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// The art behind the story, darkened until the text owns the screen.
const Color STORY_ART_TINT{0.22f, 0.24f, 0.3f, 1.0f};

Control* add_spacer(Control& parent, float height) {
  auto* gap = parent.make_child<Control>("Gap");
  gap->mouse_filter = Control::MouseFilter::IGNORE;
  gap->set_custom_minimum_size({0.0f, height});
  return gap;
}

}  // namespace

Title::Title() : Control("Title") { set_anchors_preset(Preset::FULL_RECT); }

Control* Title::story_row(int i) const {
  // Tested before the cast to size_t, which would turn a negative index into a huge one.
  if (i < 0 || i >= static_cast<int>(_rows.size())) return nullptr;
  return _rows[static_cast<std::size_t>(i)].get();
}

// Each row starts 1.8 s after the one before it, 0.7 for the fade and 1.1 of pause. Row 1 starts
// at 2.3 s, is half visible at 2.65 and full at 3.0; the clamp holds it there.
float Title::story_row_alpha(int row, double t) {
  double start = FIRST_ROW_DELAY_S + row * (ROW_FADE_S + ROW_DELAY_S);
  return static_cast<float>(std::clamp((t - start) / ROW_FADE_S, 0.0, 1.0));
}

void Title::ready() { _build(); }

void Title::draw(Canvas& canvas) { canvas.draw_rect({{}, get_size()}, Palette::BG); }

void Title::process(double dt) {
  if (!_story_shown) return;
  _story_time += dt;
  _fade_rows();
}

void Title::_build() {
  if (!main) return;
  // The old page may be the one whose button is being pressed: it goes at the end of the frame.
  if (Control* old = _page.get()) {
    old->hide();
    old->queue_free();
  }
  auto* page = make_child<Control>("Page");
  page->set_anchors_preset(Preset::FULL_RECT);
  page->mouse_filter = MouseFilter::IGNORE;
  _page = page;
  // Drops the handles to the old rows, so story_row() cannot return one from a page that is about
  // to go.
  _rows = {};
  if (_story_shown) {
    _build_story(*page);
  } else {
    _build_title(*page);
  }
}

void Title::_build_title(Control& page) {
  Game& game = main->game();

  auto* art = page.make_child<CoverArt>();
  art->texture = Art::tex("title_bg");
  art->set_anchors_preset(Preset::FULL_RECT);
  page.make_child<TitleShade>()->set_anchors_preset(Preset::FULL_RECT);

  auto* column = DesignFrame::stage(page)->make_child<VBox>();
  column->set_anchors_preset(Preset::CENTER_LEFT);
  // Left and right offsets are equal, so the column has no width of its own and grows rightwards
  // with its content.
  column->set_offsets(COLUMN_LEFT, 0.0f, COLUMN_LEFT, 0.0f);
  column->set_grow(Grow::END, Grow::BOTH);
  const float sep = 6.0f;
  column->set_separation(sep);

  column->add_child(Style::label(game, CAPTION, 22, Palette::CYAN, true));
  auto* word = column->make_child<TextureRect>();
  word->set_name("TitleWord");
  word->set_texture(Art::tex("title_word"));
  word->set_expand(true);
  word->set_stretch(TextureRect::Stretch::KEEP_ASPECT);
  word->set_custom_minimum_size(Vec2{620.0f, 98.0f});
  word->set_h_size_flags(SIZE_SHRINK_BEGIN);
  column->add_child(Style::label(game, TAGLINE, 24, Palette::INK));
  // The column puts its separation on both sides of the gap, so two of them come off: 18 for the
  // spacer plus 2 times 6 makes 30.
  add_spacer(*column, 30.0f - 2.0f * sep);

  auto* start = column->add_child(Style::button(game, START_TEXT, true, 34));
  start->set_custom_minimum_size({300.0f, 72.0f});
  start->set_h_size_flags(SIZE_SHRINK_BEGIN);
  // The local variable start hides the method, hence the explicit this.
  start->pressed.connect(this, [this] { this->start(); });
  start->grab_focus();
  _button = start;
}

void Title::_build_story(Control& page) {
  Game& game = main->game();

  auto* art = page.make_child<CoverArt>();
  art->texture = Art::tex("title_bg");
  art->set_anchors_preset(Preset::FULL_RECT);
  art->modulate = STORY_ART_TINT;

  auto* column = DesignFrame::stage(page)->make_child<VBox>();
  column->set_anchors_preset(Preset::CENTER);
  float half = STORY_WIDTH * 0.5f;
  column->set_offsets(-half, 0.0f, half, 0.0f);
  column->set_grow(Grow::BOTH, Grow::BOTH);
  column->set_separation(26.0f);

  for (std::size_t i = 0; i < STORY.size(); ++i) {
    const bool last = i + 1 == STORY.size();
    auto* row = column->make_child<HBox>();
    row->set_separation(28.0f);
    // The difference in type size decides how far the tag is lowered: 2 points give 1.3 and the 12
    // of the last row give 7.8.
    const int tag_pt = 22, para_pt = last ? 34 : 24;
    // The tag sits on the middle of its paragraph's first line.
    auto* tag_box = row->make_child<Margin>(0.0f, static_cast<float>(para_pt - tag_pt) * 0.65f, 0.0f, 0.0f);
    tag_box->set_v_size_flags(SIZE_SHRINK_BEGIN);
    auto* tag = tag_box->add_child(
        Style::label(game, STORY_TAGS[i], tag_pt, last ? Palette::AMBER : Palette::CYAN, true));
    // A fixed width for the tags lets all paragraphs begin at the same x.
    tag->set_custom_minimum_size({TAG_WIDTH, 0.0f});
    tag->set_h_align(Label::HAlign::RIGHT);
    auto para = last ? Style::label(game, STORY[i], para_pt, WHITE, true)
                     : Style::label(game, STORY[i], para_pt);
    para->set_autowrap(true);
    para->set_h_size_flags(SIZE_EXPAND_FILL);
    row->add_child(std::move(para));
    _rows[i] = row;
  }

  auto* buttons = column->make_child<HBox>();
  buttons->set_alignment(BoxContainer::Alignment::END);
  auto* go = buttons->add_child(Style::button(game, LETS_GO_TEXT, true, 30));
  go->set_custom_minimum_size({260.0f, 64.0f});
  go->pressed.connect(this, [this] { _lets_go(); });
  go->grab_focus();
  _button = go;
  // Sets the opacity at once; without it the rows would stand fully visible until the next
  // process().
  _fade_rows();
}

void Title::_fade_rows() {
  for (std::size_t i = 0; i < _rows.size(); ++i)
    if (Control* row = _rows[i].get())
      row->modulate = Color{1.0f, 1.0f, 1.0f, story_row_alpha(static_cast<int>(i), _story_time)};
}

void Title::start() {
  if (!main || _routed) return;
  Game& game = main->game();
  // _story_shown is part of the test so that a second call moves on from the story, not back into
  // it.
  if (!game.data.get_bool("seen_intro", false) && !_story_shown) {
    _story_shown = true;
    _story_time = 0.0;
    _build();
    return;
  }
  // The router swaps this screen out; a second press in the same frame must not swap again.
  _routed = true;
  if (!game.data.get_bool("tutorial_done", false) || game.web_guest()) {
    main->start_training();
  } else {
    main->show_hangar();
  }
}

// The flag is saved before start() runs, so a player who quits during the training does not get
// the story again. Going through start() keeps the choice of the next screen in one place.
void Title::_lets_go() {
  if (!main || _routed) return;
  Game& game = main->game();
  game.data.set("seen_intro", true);
  game.save();
  start();
}

}  // namespace zorvat
