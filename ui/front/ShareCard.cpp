/*
 * Turns a mission result and the profile into a poster, and the drawn poster into a PNG. The
 * static text functions make the lines, and ready() puts them into labels once. A picture travels
 * from save_picture() through a frame request to _picture_taken(), store_picture() and the
 * picture_saved signal, with _saving set until the frame arrives. game and result have to be set
 * before ready(), which builds nothing without a game.
 */
#include "ui/front/ShareCard.hpp"

#include <algorithm>
#include <random>

#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/maps/Maps.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/math/Rng.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextureRect.hpp"
#include "engine/ui/VBox.hpp"
#include "engine/web/WebBridge.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/MechShowcase.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"

namespace zorvat {

namespace {

// Later pictures of one second get " (2)" up to this before giving up.
constexpr int MAX_SAME_SECOND = 999;

// The parent takes over the label and the caller gets a plain pointer for further styling. Text
// ignores the pointer so that a tap on it still counts as a tap on the card.
Label* add_label(Control* parent, std::unique_ptr<Label> l, bool centre = false) {
  auto* label = parent->add_child(std::move(l));
  label->mouse_filter = Control::MouseFilter::IGNORE;
  if (centre) label->set_h_align(Label::HAlign::CENTER);
  return label;
}

// Does the same for containers and pictures. It returns the argument with its own type, so it can
// wrap a make_child call.
template <class T>
T* quiet(T* c) {
  c->mouse_filter = Control::MouseFilter::IGNORE;
  return c;
}

}  // namespace

// The two draws stand in separate statements because C++ leaves the order open inside one
// expression, and a swapped order would give another name for the same seed. The modulo keeps each
// index within its list, 0 to 19.
std::string ShareCard::callsign_from_seed(std::uint64_t seed) {
  Rng rng(seed);
  std::uint32_t first = rng.randi() % FIRST.size();
  std::uint32_t second = rng.randi() % SECOND.size();
  return std::string(FIRST[first]) + " " + std::string(SECOND[second]);
}

std::string ShareCard::new_callsign() {
  // Meant to differ every time: the one draw in the game that is not seeded for replay.
  std::random_device entropy;
  // The cast has to come before the shift, since shifting a 32-bit value by 32 is undefined. One
  // draw fills the upper half and the other the lower.
  std::uint64_t seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  return callsign_from_seed(seed);
}

// ready() calls this too, so opening the card can already put a name into the profile. From then
// on the same name comes back.
std::string ShareCard::callsign(SaveData& profile) {
  std::string stored = profile.get_text("callsign", "");
  if (stored.empty()) {
    stored = new_callsign();
    profile.set("callsign", stored);
  }
  return stored;
}

ShareCard::ShareCard() : Control("ShareCard") {
  set_anchors_preset(Preset::FULL_RECT);
  // What lies below hears no pointer while the card is up.
  mouse_filter = MouseFilter::STOP;
}

// The first rule that holds wins, so the order is a ranking. A best_multi of 4 beats 5 takedowns,
// and 3 takedowns beat a victory at threat 9. A lost mission skips the level line, and a result
// without these fields ends as "0 KILLS".
std::string ShareCard::best_moment(const Json& r) {
  const int multi = json::get_int(r, "best_multi", 0);
  if (multi >= 4) return text::fmt("MULTI-KILL ×%d", multi);
  const int takedowns = json::get_int(r, "takedowns", 0);
  if (takedowns >= 3) return text::fmt("%d SILENT TAKEDOWNS", takedowns);
  const int threat = json::get_int(r, "threat", 1);
  if (json::get_bool(r, "victory", false) && threat >= 7) return text::fmt("BEAT LEVEL %d", threat);
  return text::fmt("%d KILLS", json::get_int(r, "kills", 0));
}

// Missing fields have defaults: no victory reads as a loss, no map as earth_01 and no threat as
// level 1.
std::string ShareCard::outcome_line(const Json& r) {
  const bool won = json::get_bool(r, "victory", false);
  const std::string map_name = text::upper(Maps::get_map(json::get_text(r, "map", "earth_01")).name);
  return text::fmt("%s · %s · LEVEL %d", won ? "MISSION COMPLETE" : "WENT DOWN FIGHTING", map_name.c_str(),
                   json::get_int(r, "threat", 1));
}

std::string ShareCard::time_text(const Json& r) {
  // The clamp comes before the cast because converting a double beyond the range of int is
  // undefined; 1.0e8 still fits. Fractions are dropped and hours are not split off: 125.9 gives
  // "2:05" and 3725 gives "62:05".
  const double t = std::clamp(json::get_real(r, "time", 0.0), 0.0, 1.0e8);
  const int seconds = static_cast<int>(t);
  return text::fmt("%d:%02d", seconds / 60, seconds % 60);
}

// std::tm counts years from 1900 and months from 0, so tm_year 176 and tm_mon 4 print as 2076-05.
// The time uses dashes because Windows does not allow colons in file names.
std::string ShareCard::picture_name(const std::tm& local) {
  // Only the date and time make the name, so nothing the player typed can reach the path.
  return text::fmt("ZORVAT_%04d-%02d-%02dT%02d-%02d-%02d.png", local.tm_year + 1900, local.tm_mon + 1,
                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string ShareCard::free_picture_path(const std::string& dir, const std::tm& local) {
  if (dir.empty()) return {};
  const std::string name = picture_name(local);
  std::string path = FileSystem::join(dir, name);
  if (!FileSystem::exists(path)) return path;
  // A second picture in the same second must not replace the first.
  const std::string stem = name.substr(0, name.size() - 4);
  // The plain name counts as the first picture, so the numbers start at 2. stem is the name
  // without the four characters of ".png", which go back on after the number.
  for (int n = 2; n <= MAX_SAME_SECOND; ++n) {
    path = FileSystem::join(dir, text::fmt("%s (%d).png", stem.c_str(), n));
    if (!FileSystem::exists(path)) return path;
  }
  return {};
}

bool ShareCard::is_web(const WebBridge& page) { return page.available() && page.has_tag("web"); }

bool ShareCard::is_phone(const WebBridge& page) {
  return page.has_tag("mobile") || page.has_tag("web_android") || page.has_tag("web_ios");
}

// The phone test comes first because a browser on a phone can pass is_web() as well, and the card
// has no SAVE PICTURE button there.
std::string ShareCard::hint_text(const WebBridge& page) {
  if (is_phone(page)) return "Tap the card to hide the buttons, then take a screenshot to share it.";
  if (is_web(page)) return "Tip: SAVE PICTURE downloads the card.";
  return "Tip: SAVE PICTURE puts the card in your Pictures folder.";
}

std::string ShareCard::store_picture(Game& game, int width, int height, const std::vector<std::uint8_t>& rgba,
                                     const std::tm& local) {
  // The encoder gets only a pointer and the dimensions, so the buffer's size has to be checked
  // here. 1280 by 720 needs exactly 3686400 bytes, four for each pixel. Widening width first keeps
  // the product out of int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return {};
  const std::vector<std::uint8_t> png = PngWriter::encode(rgba.data(), width, height);
  if (png.empty()) return {};
  WebBridge& page = game.page();
  // A page is not told where the browser puts a download, so only the name can be returned here.
  if (is_web(page)) {
    const std::string name = picture_name(local);
    if (!page.download(name, png, "image/png")) return {};
    game.play("objective");
    return name;
  }
  const std::string path = free_picture_path(FileSystem::pictures_dir(), local);
  if (path.empty()) return {};
  // The length is passed along because PNG data contains zero bytes, where a plain C string would
  // end.
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  if (!FileSystem::write_atomic(path, bytes)) return {};
  game.play("objective");
  return path;
}

void ShareCard::ready() {
  if (!game) return;
  Game& g = *game;
  add_child(Style::backdrop(0.55f));
  auto* show = make_child<MechShowcase>();
  show->spin = false;
  show->profile = &g.data;
  // Held to the right and dimmed: it is the card's backdrop, the text column stands over it.
  show->set_anchors(0.62f, 0.0f, 1.0f, 1.0f);
  show->set_offsets(0.0f, 0.0f, 0.0f, 0.0f);
  show->modulate = Color{0.38f, 0.42f, 0.48f, 1.0f};
  quiet(show);

  auto* frame = make_child<DesignFrame>();
  auto* stage = quiet(frame->make_child<Control>("Stage"));
  // The bottom margin of 90 keeps the columns clear of the button row, which reaches 78 up from
  // the lower edge of the stage.
  auto* margin = quiet(stage->make_child<Margin>(40.0f, 30.0f, 40.0f, 90.0f));
  margin->set_anchors_preset(Preset::FULL_RECT);
  auto* row = quiet(margin->make_child<HBox>());
  row->set_separation(24.0f);

  auto* hero = row->make_child<TextureRect>();
  hero->set_texture(Art::tex("hero"));
  hero->set_stretch(TextureRect::Stretch::KEEP_ASPECT_CENTERED);
  hero->set_expand(true);
  hero->set_h_size_flags(SIZE_EXPAND_FILL);
  hero->set_v_size_flags(SIZE_EXPAND_FILL);
  hero->set_stretch_ratio(0.8f);
  hero->modulate = Paint::tint(Paint::current(g.data));
  quiet(hero);

  auto* col = quiet(row->make_child<VBox>());
  col->set_h_size_flags(SIZE_EXPAND_FILL);
  col->set_stretch_ratio(1.0f);
  col->set_alignment(BoxContainer::Alignment::CENTER);
  col->set_separation(8.0f);
  const bool won = json::get_bool(result, "victory", false);
  add_label(col, Style::label(g, "ZORVAT", 56, Palette::CYAN, true));
  add_label(col, Style::label(g, "MECH PILOT · 2076", 18, Palette::DIM, true));
  // The label is kept so that new_name() can change the text in place, without building the card
  // again.
  _callsign = add_label(col, Style::label(g, callsign(g.data), 40, Palette::INK, true));
  auto* outcome = add_label(col, Style::label(g, outcome_line(result), 18, won ? Palette::GREEN : Palette::RED, true));
  outcome->set_autowrap(true);

  auto* moment = col->add_child(Style::panel(Style::PANEL_BG, Palette::AMBER));
  moment->set_style(Style::box(Style::PANEL_BG, Palette::AMBER, 3.0f, 12.0f));
  quiet(moment);
  auto* mm = quiet(moment->make_child<Margin>(12.0f, 8.0f, 12.0f, 8.0f));
  add_label(mm, Style::label(g, best_moment(result), 34, Palette::AMBER, true), true);

  auto* tiles = quiet(col->make_child<HBox>());
  tiles->set_separation(10.0f);
  // The values are owned strings: to_string and time_text return temporaries that would be gone
  // before the loop read them through a pointer.
  const std::pair<const char*, std::string> tile_rows[] = {
      {"KILLS", std::to_string(json::get_int(result, "kills", 0))},
      {"TAKEDOWNS", std::to_string(json::get_int(result, "takedowns", 0))},
      {"TIME", time_text(result)}};
  for (const auto& [caption, value] : tile_rows) {
    auto* tile = tiles->add_child(Style::panel());
    quiet(tile);
    tile->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* tm = quiet(tile->make_child<Margin>(10.0f, 6.0f, 10.0f, 6.0f));
    auto* tv = quiet(tm->make_child<VBox>());
    add_label(tv, Style::label(g, caption, 14, Palette::DIM, true), true);
    add_label(tv, Style::label(g, value, 28, Palette::INK, true), true);
  }
  // A profile without this key, or with something other than an object under it, shows 0 for both
  // totals.
  const Json* life = json::find(g.data.root, "lifetime");
  const Json& lifetime = life && life->is_object() ? *life : Json::object();
  add_label(col, Style::label(g,
                              text::fmt("MISSIONS WON: %d · TOTAL KILLS: %d", json::get_int(lifetime, "wins", 0),
                                        json::get_int(lifetime, "kills", 0)),
                              16, Palette::INK));
  add_label(col, Style::label(g, "Play ZORVAT on Android and PC", 16, Palette::CYAN));

  auto* hint = add_label(stage, Style::label(g, hint_text(g.page()), 15, Palette::DIM));
  // Anchored to the lower edge, the hint is a strip 24 high, from 52 to 28 above it. It ends at 60
  // percent of the width, as the buttons gather on the right.
  hint->set_anchors(0.0f, 1.0f, 0.6f, 1.0f);
  hint->set_offsets(40.0f, -52.0f, 0.0f, -28.0f);
  hint->set_v_align(Label::VAlign::CENTER);
  _hint = hint;

  auto* buttons = stage->make_child<HBox>();
  // The row spans nearly the whole stage although its buttons sit at one end, so its empty part
  // must let taps through to the card.
  buttons->mouse_filter = MouseFilter::IGNORE;
  buttons->set_alignment(BoxContainer::Alignment::END);
  buttons->set_separation(12.0f);
  buttons->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  buttons->set_offsets(40.0f, -78.0f, -40.0f, -20.0f);
  auto* name = buttons->add_child(Style::button(g, "NEW NAME", false, 20));
  name->pressed.connect(this, [this] { new_name(); });
  if (!is_phone(g.page())) {
    auto* save = buttons->add_child(Style::button(g, "SAVE PICTURE", true, 20));
    save->pressed.connect(this, [this] { save_picture(); });
  }
  auto* close_b = buttons->add_child(Style::button(g, "CLOSE", false, 20));
  close_b->pressed.connect(this, [this] { close(); });
  // The card holds the focus while it is up and hands it back when it closes.
  if (Gui* ui = gui()) _focus_before = ui->focus_owner();
  // Taken only after the old focus owner was read, which would otherwise be this very button.
  close_b->grab_focus();
  _close = close_b;
  _buttons = buttons;
}

// Presses that no button took arrive here and toggle the buttons and the hint. They are ignored
// while a picture is under way, so the buttons cannot come back into the frame being grabbed.
void ShareCard::on_gui_input(InputEvent& event) {
  auto* mb = dynamic_cast<InputEventMouseButton*>(&event);
  if (!mb || !mb->pressed || _saving) return;
  set_chrome_shown(!_chrome_shown);
}

void ShareCard::set_chrome_shown(bool on) {
  _chrome_shown = on;
  if (_buttons) _buttons->set_visible(on);
  if (_hint) _hint->set_visible(on);
}

// Saves at once, unlike callsign(), so the name on the card is also the stored one.
void ShareCard::new_name() {
  if (!game) return;
  const std::string name = new_callsign();
  game->data.set("callsign", name);
  if (_callsign) _callsign->set_text(name);
  game->save();
}

void ShareCard::save_picture() {
  if (_saving || !game || !tree()) return;
  _saving = true;
  // Has to come before the request, so that the next drawn frame is already without buttons and
  // hint.
  set_chrome_shown(false);
  // The frame arrives later, when the card may be closed and gone. The handle then gives null and
  // the picture is dropped, where a captured this would dangle.
  Handle<ShareCard> self(this);
  tree()->frame_grab().request([self](int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (ShareCard* card = self.get()) card->_picture_taken(w, h, rgba);
  });
}

// _saving is cleared and the buttons return before anything can fail, so a failed picture does not
// leave the card locked. picture_saved goes out in each case, with an empty string if the game is
// gone, the local time cannot be had or storing fails.
void ShareCard::_picture_taken(int width, int height, const std::vector<std::uint8_t>& rgba) {
  _saving = false;
  set_chrome_shown(true);
  std::string out;
  if (game) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) out = store_picture(*game, width, height, rgba, local);
  }
  picture_saved.emit(out);
}

// queue_free() leaves the card alive for a while, so _closed keeps a second press from emitting
// closed again. The signal goes out before the focus moves, which lets a listener show a hidden
// control again before can_take_focus() is asked.
void ShareCard::close() {
  if (_closed) return;
  _closed = true;
  closed.emit();
  if (Control* back = _focus_before.get(); back && back->can_take_focus()) back->grab_focus();
  queue_free();
}

}  // namespace zorvat
