/*
 * Turns the record of the last mission into the end-of-mission screen. The text builders read that
 * Json with a default for each value, so a sparse record still gives a full set of lines; ready()
 * places their output once and starts the count-up. process() then advances a single clock, _t,
 * from which the credits, the XP and the mastery bar are all computed. The salvage and share
 * overlays draw on the same record, and close() leads back to the lobby or the hub.
 */
#include "ui/front/Debrief.hpp"

#include <algorithm>
#include <cmath>

#include "actors/pilot/MechLook.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "core/net/Net.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/maps/Maps.hpp"
#include "data/profile/SaveData.hpp"
#include "data/progress/Shop.hpp"
#include "data/progress/Stars.hpp"
#include "engine/io/Image.hpp"
#include "engine/io/MaskRecolor.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ProgressBar.hpp"
#include "engine/ui/TextureRect.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/front/Salvage.hpp"
#include "ui/front/ShareCard.hpp"
#include "ui/kit/CoverArt.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/StarRow.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"

namespace zorvat {

namespace {

constexpr float WIDE_MARGIN = 200.0f;
constexpr float POSED_LEFT = 90.0f;
// Pairs with the left anchor of 0.66 in _build_pose(): 1 - 0.66 = 0.34, so the text column stops
// about where the picture starts. Change the two together.
constexpr float POSED_RIGHT_SHARE = 0.34f;
constexpr float EDGE_V = 40.0f;
const Color BAY_TINT{0.42f, 0.45f, 0.5f, 1.0f};

// Returns a reference, either into rec, which must then outlive it, or to one shared empty object.
// The static makes that second case valid after the call, and lookups on it simply fall to their
// defaults.
const Json& sub(const Json& rec, std::string_view key) {
  static const Json empty = Json::object();
  const Json* v = json::find(rec, key);
  return v && v->is_object() ? *v : empty;
}

// A missing key or a value that is no array gives an empty list, and entries that are not strings
// are skipped, so the result can be shorter than the array.
std::vector<std::string> texts(const Json& rec, std::string_view key) {
  std::vector<std::string> out;
  const Json* v = json::find(rec, key);
  if (!v || !v->is_array()) return out;
  for (const Json& e : *v)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

// Entries beyond the third are ignored and missing ones stay false: an array of two true values
// gives true, true, false.
StarTriple triple(const Json& rec, std::string_view key) {
  StarTriple t{false, false, false};
  const Json* v = json::find(rec, key);
  if (!v || !v->is_array()) return t;
  for (std::size_t i = 0; i < 3 && i < v->size(); ++i) t[i] = json::to_bool((*v)[i], false);
  return t;
}

// The separator goes in front of each name once the text is non-empty, so one name comes out bare
// and no separator trails.
std::string joined(const std::vector<std::string>& names, const char* sep) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += sep;
    out += n;
  }
  return out;
}

std::string chip_name(std::string_view id) { return text::upper(Chips::def(id).name); }

// Fast at first and slow at the end: halfway through, 1 - 0.5 * 0.5 = 0.75 of the way is done. The
// clamp makes the result exactly 1 once the time is up, so the counters land on their targets.
double ease_out(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return 1.0 - (1.0 - u) * (1.0 - u);
}

// The parent owns the label; the returned pointer is for further setup. Ignoring the mouse keeps
// text from taking clicks.
Label* add_label(Control* parent, std::unique_ptr<Label> l) {
  auto* label = parent->add_child(std::move(l));
  label->mouse_filter = Control::MouseFilter::IGNORE;
  return label;
}

}  // namespace

Debrief::Debrief() : Control("Debrief") { set_anchors_preset(Preset::FULL_RECT); }

std::string Debrief::header_line(const Json& r) {
  const std::string map_name = text::upper(Maps::get_map(json::get_text(r, "map", "earth_01")).name);
  return text::fmt("LEVEL %d · %s", json::get_int(r, "threat", 1), map_name.c_str());
}

std::string Debrief::stats_line(const Json& r) {
  // Negative times read as zero. The upper bound is applied before the cast, since converting a
  // double too large for an int is undefined. Hours are not split off: 3725.9 seconds become 3725
  // and print as 62:05.
  const double time = std::max(0.0, json::get_real(r, "time", 0.0));
  const int seconds = static_cast<int>(std::min(time, 1.0e8));
  return text::fmt("%d objectives · %d kills · %d takedowns · %02d:%02d", json::get_int(r, "relays", 0),
                   json::get_int(r, "kills", 0), json::get_int(r, "takedowns", 0), seconds / 60, seconds % 60);
}

// The ticks are worked out from the record by Stars::earned(), while the NEW! marks come from its
// stars_new list. If just the second goal is earned and new, the line reads "○ first   ✓ NEW!
// second   ○ third", with the goal texts in those places.
std::string Debrief::goals_line(const Json& r) {
  const StarTriple earned = Stars::earned(r);
  const StarTriple fresh = triple(r, "stars_new");
  std::string out;
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) out += "   ";
    out += earned[i] ? "✓ " : "○ ";
    if (fresh[i]) out += "NEW! ";
    out += Stars::GOALS[i];
  }
  return out;
}

Debrief::Mastery Debrief::mastery(const Json& r) {
  Mastery m;
  const int before = std::max(0, json::get_int(r, "xp_before", 0));
  const int gained = std::max(0, json::get_int(r, "xp", 0));
  // Negative inputs have become 0 above, and the sum goes through add_capped() because a plain int
  // addition could overflow.
  const int after = SaveData::add_capped(before, gained);
  m.rank_before = Guns::rank_for_xp(before);
  m.rank_after = Guns::rank_for_xp(after);
  const Guns::RankProgress was = Guns::rank_progress(before);
  const Guns::RankProgress now = Guns::rank_progress(after);
  // The fraction is progress within one rank, so values from two ranks can't be joined by one
  // sweep. Going from 0.8 in one rank to 0.3 in the next starts the bar at 0 and fills it to 0.3,
  // where keeping 0.8 would make it run backwards after a gain.
  m.bar_from = m.rank_after == m.rank_before ? was.fraction : 0.0;
  m.bar_to = now.fraction;
  if (m.rank_after > m.rank_before) m.rank_up = text::fmt("   ·   RANK %d!", m.rank_after);
  std::vector<std::string> unlocked;
  for (const auto& up : Kit::CHIPS) {
    // An upgrade with no rank of its own counts as rank 1. The test takes ranks above the old one
    // up to and including the new one, so a jump from 1 to 3 lists the upgrades of 2 and 3.
    const int need = up.rank > 0 ? up.rank : 1;
    if (need > m.rank_before && need <= m.rank_after) unlocked.emplace_back(up.name);
  }
  // New upgrades take the line ahead of the XP still to go, so the distance to the next rank is
  // not shown on a debrief that unlocks something.
  if (!unlocked.empty())
    m.line = "NEW UPGRADE IN CACHES: " + joined(unlocked, ", ");
  else if (m.rank_after < Guns::MAX_RANK)
    m.line = text::fmt("%d XP to rank %d", now.to_next, m.rank_after + 1);
  else
    m.line = "MAX RANK";
  return m;
}

// The lines appear on screen in the order they are added here, and a record with no news gives an
// empty list. The token total and the shopping hint come from the save, the rest from the result.
std::vector<std::string> Debrief::news_lines(const Json& r, const SaveData& save) {
  std::vector<std::string> out;
  const Json& s = sub(r, "salvage");
  if (json::get_bool(r, "daily", false) && json::get_bool(r, "victory", false)) {
    const int bonus = json::get_int(r, "daily_bonus", 0);
    // A won daily without a bonus is taken as a repeat on the same day and gets the second
    // wording.
    if (bonus > 0) {
      const int streak = json::get_int(r, "streak", 1);
      out.push_back(text::fmt("DAILY COMPLETE! 2× CREDITS + STREAK BONUS +%d · STREAK %d DAY%s", bonus, streak,
                              streak == 1 ? "" : "S"));
    } else {
      out.emplace_back("DAILY COMPLETE AGAIN · 2× CREDITS (THE STREAK BONUS IS ONCE A DAY)");
    }
  }
  if (std::string opened = json::get_text(r, "opened", ""); !opened.empty())
    out.push_back("NEW MISSION OPEN: " + text::upper(opened));
  if (std::string burned = json::get_text(s, "burned", ""); !burned.empty())
    out.push_back("CHIP BURNED OUT: " + chip_name(burned) + " · WIN A MISSION TO REPAIR IT, OR PAY IN THE ARMORY");
  if (std::vector<std::string> fixed = texts(s, "repaired"); !fixed.empty()) {
    // Ids are swapped for display names in place; the list is a local copy, so the record keeps
    // its ids.
    for (std::string& id : fixed) id = chip_name(id);
    out.push_back("CHIPS REPAIRED: " + joined(fixed, ", "));
  }
  if (const int tokens = json::get_int(s, "tokens", 0); tokens > 0)
    out.push_back(text::fmt("+%d REVIVE TOKEN · YOU HOLD %d", tokens, save.get_int("revive_tokens", 0)));
  for (const std::string& id : texts(s, "earned"))
    out.push_back("NEW CHIP EARNED: " + chip_name(id) + " (IN THE ARMORY, MECH CHIPS)");
  const std::vector<std::string> buy = Shop::affordable(save);
  if (!buy.empty()) {
    // The min keeps the end iterator inside a list shorter than three. Five affordable items give
    // three names and AND MORE; exactly three give the names alone.
    std::vector<std::string> first(buy.begin(), buy.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, buy.size())));
    std::string line = "YOU CAN BUY: " + text::upper(joined(first, ", "));
    if (buy.size() > 3) line += " AND MORE";
    out.push_back(line + " (IN THE ARMORY)");
  }
  return out;
}

int Debrief::count_value(int target, double t) {
  // The cast drops the fraction, so the number climbs without overshooting. For a target of 200,
  // half of COUNT_S shows 150, and from COUNT_S on it is exactly 200.
  return static_cast<int>(static_cast<double>(target) * ease_out(t / COUNT_S));
}

// posed is true only once the picture is in place. Each early return leaves it false, and ready()
// then uses the wide margins instead of keeping a corner free for nothing.
void Debrief::_build_pose(const Json& r, bool& posed) {
  posed = false;
  if (!json::get_bool(r, "victory", false)) return;
  std::shared_ptr<const Image> picture = MechLook::image("mech_victory");
  if (!picture) return;
  Game& game = main->game();
  // Paint and visor come from the profile's current loadout, not from the mission record.
  const Json& loadout = sub(game.data.root, "loadout");
  const std::string paint = json::get_text(loadout, "paint", "factory");
  const std::string visor = json::get_text(sub(loadout, "parts"), "visor", "vi_cyan");
  const MechLook::Material look = MechLook::look_material("mech_victory_mask", paint, visor);
  std::shared_ptr<Texture> tex;
  std::shared_ptr<const Image> mask = MechLook::image(look.mask);
  if (std::optional<Image> done = MaskRecolor::apply(*picture, mask.get(), look.paint))
    tex = Texture::from_pixels(done->data(), done->width(), done->height());
  // If recolouring gives nothing, the unpainted picture is used; if that is missing too, the
  // screen goes without one.
  if (!tex) tex = MechLook::tex("mech_victory");
  if (!tex) return;
  auto* pose = make_child<TextureRect>();
  pose->set_texture(tex);
  pose->set_stretch(TextureRect::Stretch::KEEP_ASPECT_CENTERED);
  // The picture is larger than its corner on small windows: it must fit the corner, not grow it.
  pose->set_expand(true);
  // Fills the right 34 percent and the lower 70 percent of the screen, with zero offsets so the
  // corner follows the window size.
  pose->set_anchors(0.66f, 0.30f, 1.0f, 1.0f);
  pose->set_offsets(0.0f, 0.0f, 0.0f, 0.0f);
  pose->mouse_filter = MouseFilter::IGNORE;
  posed = true;
}

void Debrief::ready() {
  if (!main) return;
  Game& game = main->game();
  const Json& r = game.last_result;
  const bool won = json::get_bool(r, "victory", false);
  const Json& s = sub(r, "salvage");

  auto* bay = make_child<CoverArt>();
  bay->texture = Art::tex("bay");
  bay->focus_y = 0.5f;
  bay->modulate = BAY_TINT;
  bay->set_anchors_preset(Preset::FULL_RECT);
  bool posed = false;
  // Has to run before the margin is made, because posed decides its left and right widths.
  _build_pose(r, posed);

  auto* frame = make_child<DesignFrame>();
  const float right = posed ? std::floor(DesignFrame::DESIGN_W * POSED_RIGHT_SHARE) : WIDE_MARGIN;
  auto* margin = frame->make_child<Margin>(posed ? POSED_LEFT : WIDE_MARGIN, EDGE_V, right, EDGE_V);
  margin->mouse_filter = MouseFilter::IGNORE;
  auto* column = margin->make_child<VBox>();
  column->set_separation(10.0f);
  column->set_alignment(BoxContainer::Alignment::CENTER);
  column->mouse_filter = MouseFilter::IGNORE;

  add_label(column, Style::label(game, header_line(r), 20, Palette::DIM, true));
  add_label(column, Style::label(game, won ? "MISSION COMPLETE" : "MISSION FAILED", 46,
                                 won ? Palette::GREEN : Palette::RED, true));
  add_label(column, Style::label(game, stats_line(r), 20, Palette::INK));

  // A record without a stars entry gets no star row at all, not a row of empty stars.
  if (json::find(r, "stars")) {
    auto* row = column->make_child<HBox>();
    row->set_separation(12.0f);
    row->mouse_filter = MouseFilter::IGNORE;
    auto* stars = row->make_child<StarRow>();
    stars->star_size = STAR_SIZE;
    stars->set_stars(triple(r, "stars"), triple(r, "stars_new"));
    stars->mouse_filter = MouseFilter::IGNORE;
    auto* goals = add_label(row, Style::label(game, goals_line(r), 15, Palette::INK));
    goals->set_v_align(Label::VAlign::CENTER);
  }

  // Credits and mastery, side by side in widths 1 to 1.6.
  _credits = std::max(0, json::get_int(r, "credits", 0));
  _xp = std::max(0, json::get_int(r, "xp", 0));
  _mastery = mastery(r);
  auto* panels = column->make_child<HBox>();
  panels->set_separation(12.0f);
  panels->mouse_filter = MouseFilter::IGNORE;
  // Builds the panel, its margin and a column, and hands back the column for the caller to fill.
  // The ratio divides the free width: 1 and 1.6 give about 38 and 62 percent.
  auto box_in = [&](float ratio) {
    auto* p = panels->add_child(Style::panel());
    p->mouse_filter = MouseFilter::IGNORE;
    p->set_h_size_flags(SIZE_EXPAND_FILL);
    p->set_stretch_ratio(ratio);
    auto* m = p->make_child<Margin>(16.0f, 10.0f, 16.0f, 10.0f);
    m->mouse_filter = MouseFilter::IGNORE;
    auto* v = m->make_child<VBox>();
    v->set_separation(4.0f);
    v->mouse_filter = MouseFilter::IGNORE;
    return v;
  };
  VBox* cred = box_in(1.0f);
  add_label(cred, Style::label(game, "CREDITS", 16, Palette::DIM, true));
  // The zero here is a starting text; _update_counts() rewrites it below and on each counting
  // frame.
  _credits_label = add_label(cred, Style::label(game, "+0", 34, Palette::AMBER, true));
  if (const int takedowns = json::get_int(r, "takedowns", 0); takedowns > 0)
    add_label(cred, Style::label(game,
                                 text::fmt("incl. stealth bonus +%d (%d takedowns)", json::get_int(r, "stealth", 0),
                                           takedowns),
                                 14, Palette::DIM));
  add_label(cred, Style::label(game, text::fmt("Total %d", game.data.get_int("credits", 0)), 14, Palette::INK));

  VBox* mast = box_in(1.6f);
  const std::string gun = text::upper(Guns::get_gun(json::get_text(r, "gun", "pulse")).name);
  add_label(mast, Style::label(game, gun + " MASTERY", 16, Palette::DIM, true));
  _xp_label = add_label(mast, Style::label(game, "+0 XP" + _mastery.rank_up, 34, Palette::CYAN, true));
  auto* bar = mast->make_child<ProgressBar>();
  // The mastery values are fractions of a rank, so the bar runs from 0 to 1 and not in XP.
  bar->set_range(0.0, 1.0);
  bar->set_value(_mastery.bar_from);
  bar->set_style(Style::box(Color::hex("#1C2A33"), Color::hex("#1C2A33"), 0.0f, 4.0f),
                 Style::box(Palette::CYAN, Palette::CYAN, 0.0f, 4.0f));
  bar->set_custom_minimum_size({0.0f, 12.0f});
  bar->mouse_filter = MouseFilter::IGNORE;
  _bar = bar;
  add_label(mast, Style::label(game, _mastery.line, 14, Palette::INK));

  for (const std::string& line : news_lines(r, game.data)) {
    auto* l = add_label(column, Style::label(game, line, 15, Palette::AMBER));
    l->set_autowrap(true);
  }

  auto* buttons = column->make_child<HBox>();
  buttons->set_alignment(BoxContainer::Alignment::END);
  buttons->set_separation(12.0f);
  const Json* rolls = json::find(s, "rolls");
  // Decides both whether the SALVAGE button exists and whether the crate opens by itself at the
  // end.
  const bool has_rolls = rolls && rolls->is_array() && !rolls->empty();
  if (has_rolls) {
    auto* b = buttons->add_child(Style::button(game, "SALVAGE", false, 22));
    b->pressed.connect(this, [this] { open_salvage(); });
    _salvage = b;
  }
  auto* share = buttons->add_child(Style::button(game, "SHARE CARD", false, 22));
  share->pressed.connect(this, [this] { open_share(); });
  _share = share;
  auto* go = buttons->add_child(Style::button(game, "CONTINUE", true, 22));
  go->set_custom_minimum_size({200.0f, 0.0f});
  go->pressed.connect(this, [this] { close(); });
  go->grab_focus();
  _continue = go;

  _t = 0.0;
  _counting = true;
  // Draws the state at time zero, so the first frame already shows the right texts and bar
  // position.
  _update_counts();
  // Comes last, so the crate is added after the rest of the screen and the buttons are ready
  // behind it. The count-up keeps running meanwhile.
  if (has_rolls) open_salvage();
}

void Debrief::_update_counts() {
  if (_credits_label) _credits_label->set_text(text::fmt("+%d", count_value(_credits, _t)));
  // set_text() replaces the whole label, so the rank-up text has to be added again each time.
  if (_xp_label) _xp_label->set_text(text::fmt("+%d XP", count_value(_xp, _t)) + _mastery.rank_up);
  // Blends from the starting fraction to the final one. The bar runs on BAR_S while the numbers
  // run on COUNT_S, both from the same clock.
  if (_bar) _bar->set_value(_mastery.bar_from + (_mastery.bar_to - _mastery.bar_from) * ease_out(_t / BAR_S));
}

void Debrief::process(double dt) {
  if (!_counting) return;
  // Remembered before the clock moves, so the sound plays in the one frame where _t reaches
  // COUNT_S, even if a long frame jumps well past it.
  const bool was_counting = _t < COUNT_S;
  _t += dt;
  _update_counts();
  // Both count-ups end together: their two clicks fall within the sound's repeat gap.
  if (was_counting && _t >= COUNT_S && main) {
    main->game().play("click");
    main->game().play("click");
  }
  // Waits for the longer of the two animations. The labels and bar were updated with the final _t
  // just above, so they rest on their exact end values when the work stops.
  if (_t >= std::max(COUNT_S, BAR_S)) _counting = false;
}

Salvage* Debrief::open_salvage() {
  // The SALVAGE button and the automatic opening share this path; a second call gets the crate
  // that is already open instead of stacking another.
  if (Salvage* open = salvage_ui.get()) return open;
  if (!main) return nullptr;
  auto* crate = make_child<Salvage>();
  // The game pointer is set before setup() is called with the salvage part of the result, which
  // may be an empty object.
  crate->game = &main->game();
  crate->setup(sub(main->game().last_result, "salvage"));
  salvage_ui = crate;
  return crate;
}

ShareCard* Debrief::open_share() {
  if (!main) return nullptr;
  auto card = std::make_unique<ShareCard>();
  card->game = &main->game();
  card->result = main->game().last_result;
  return add_child(std::move(card));
}

void Debrief::close() {
  // The flag lets just the first call change screens, so a repeated CONTINUE does nothing.
  if (_closed || !main) return;
  _closed = true;
  Net* net = main->net();
  // A co-op game that is still active returns the player to its lobby. This does not leave the
  // game, in contrast to Coop::close().
  if (net && net->is_active())
    main->show_coop();
  else
    main->show_hangar();
}

}  // namespace zorvat
