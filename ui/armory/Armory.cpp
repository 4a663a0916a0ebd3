/*
 * Builds the screen where gear is bought, equipped and put into call-in slots, and writes those
 * choices to the profile. ready makes the fixed frame once and open_tab fills it; after that the
 * contents of its boxes are replaced. Nearly everything reads the shared fields tab and selected,
 * so an action changes the profile first, saves, sets selected, and then calls _fill_list and
 * _show in that order. _fill_list draws the rows, the credits and the focus, while _show draws the
 * detail page and picks the footer that suits the item. The mech chip tab hands both jobs to
 * ArmoryChips.
 */
#include "ui/armory/Armory.hpp"

#include <algorithm>
#include <cstdio>

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/gear/Melee.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/profile/SaveData.hpp"
#include "data/progress/Shop.hpp"
#include "engine/core/InputEvent.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Scroll.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/armory/ArmoryChips.hpp"
#include "ui/armory/ArmoryPages.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Glyph.hpp"
#include "ui/kit/Icon.hpp"
#include "ui/kit/MechShowcase.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

// The array order is the order on screen. The keys are more than labels: they are compared as text
// throughout, passed to Shop, and for gear and paint they are also the field names in the saved
// loadout, so changing one makes _equipped miss what a profile already holds.
const std::array<ArmoryTab, 10> Armory::TABS = {{
    {"gun", "GUNS", Color::hex("#3FD8E8")},
    {"missile", "MISSILES", Color::hex("#FF6A3D")},
    {"gadget", "GRENADES", Color::hex("#FFB547")},
    {"zorvation", "OVERDRIVES", Color::hex("#FF6BD6")},
    {"melee", "MELEE", Color::hex("#E8EEF2")},
    {"callins", "CALL-INS", Color::hex("#FF7A5A")},
    {"paint", "PAINT", Color::hex("#FF9BE8")},
    {"parts", "PARTS", Color::hex("#9FC3D8")},
    {"chips", "UPGRADES", Color::hex("#62E39A")},
    {"mchips", "MECH CHIPS", Color::hex("#B48CFF")},
}};

namespace {
using text::fmt;
constexpr std::string_view UPGRADE_FOOTER = "Upgrades can't be bought: you find them in caches during missions.";
constexpr float TAB_GAP = 12.0f;
// Narrow enough that a gun page's five mastery cells fit beside it at the smallest design size.
constexpr float LIST_WIDTH = 360.0f;


// Takes up the free width of the header, which pushes the credits and DONE to the right edge.
std::unique_ptr<Control> filler() {
  auto c = std::make_unique<Control>("Filler");
  c->mouse_filter = Control::MouseFilter::IGNORE;
  c->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return c;
}

// Rebuilds happen inside a button's own press: old nodes are hidden now and freed at the end
// of the frame, never removed while their signal runs.
void clear(Node* box) {
  if (!box) return;
  for (int i = 0; i < box->get_child_count(); ++i) {
    // queue_free leaves the child in place for now, so walking up by index doesn't skip a
    // neighbour.
    Node* c = box->get_child(i);
    if (auto* ctl = dynamic_cast<Control*>(c)) ctl->hide();
    c->queue_free();
  }
}

// A list that is too short or an entry that isn't a string reads as empty text, so odd profile
// data ends up as "no item" rather than as a failed conversion.
std::string text_at(const Json& list, std::size_t i) {
  return i < list.size() && list[i].is_string() ? list[i].get<std::string>() : std::string();
}
}  // namespace

Armory::Armory() : Control("Armory") {
  set_anchors_preset(Preset::FULL_RECT);
  mouse_filter = MouseFilter::STOP;
}

Game& Armory::game() const { return main->game(); }

// Returns null for an unknown key. open_tab uses that as its validity check, and _fill_list then
// uses the result unchecked, so tab must hold one of the TABS keys by the time the list is filled.
const ArmoryTab* Armory::find_tab(std::string_view key) {
  for (const ArmoryTab& t : TABS)
    if (t.key == key) return &t;
  return nullptr;
}

// The branches exclude one another, so one source at most fills the list. The first id also
// matters to _equipped, which falls back to it when the loadout names nothing for the tab.
std::vector<std::string> Armory::items(std::string_view key) {
  std::vector<std::string> out;
  if (key == "gun")
    for (auto id : Guns::ORDER) out.emplace_back(id);
  if (key == "missile")
    for (const auto& m : Kit::MISSILES) out.emplace_back(m.id);
  if (key == "gadget")
    for (const auto& g : Kit::GADGETS) out.emplace_back(g.id);
  if (key == "zorvation")
    for (const auto& z : Kit::ZORVATIONS) out.emplace_back(z.id);
  if (key == "melee")
    for (auto id : Melee::ORDER) out.emplace_back(id);
  if (key == "callins")
    for (auto id : CallIns::ORDER) out.emplace_back(id);
  if (key == "paint")
    for (auto id : Paint::ORDER) out.emplace_back(id);
  if (key == "parts")
    for (auto id : Parts::ORDER) out.emplace_back(id);
  if (key == "chips")
    for (const auto& c : Kit::CHIPS) out.emplace_back(c.id);
  return out;
}

// Hands out a reference into the profile, so edits to the list are edits to the loadout and still
// need a save. Even a plain read may repair the record in memory. A list holding just the second
// default gains the first and then the third, because the search runs in default order; what was
// already there keeps its position.
Json& Armory::_calls(SaveData& save) {
  Json& lo = save.record("loadout");
  if (!lo.contains("callins") || !lo["callins"].is_array()) {
    Json list = Json::array();
    for (auto id : CallIns::DEFAULT) list.push_back(id);
    lo["callins"] = std::move(list);
  }
  Json& list = lo["callins"];
  while (list.size() < 3) {
    auto missing = std::find_if(CallIns::DEFAULT.begin(), CallIns::DEFAULT.end(),
                                [&](std::string_view id) { return std::find(list.begin(), list.end(), Json(id)) == list.end(); });
    // Three distinct defaults cannot all sit in a list shorter than three.
    list.push_back(*missing);
  }
  return list;
}

// ---- ownership and the equipped item ----

bool Armory::owns(std::string_view id) const { return Shop::owns(game().data, tab, id); }

// Gives the one id that a freshly opened tab selects. For call-ins that is the first slot, and for
// parts it depends on the current selection, because several part slots are filled at the same
// time.
std::string Armory::_equipped() const {
  SaveData& save = game().data;
  if (tab == "callins") return text_at(_calls(save), 0);
  if (tab == "parts") {
    const FittedParts fitted = Parts::current(save);
    const std::string_view slot = Parts::slot_of(selected);
    // If the selection belongs to no part slot, for instance when it is an item from another tab,
    // the fitted shoulders stand in.
    return slot.empty() ? fitted.shoulders : fitted.of(slot);
  }
  const Json& lo = save.record("loadout");
  auto it = lo.find(tab);
  // A missing or non-text entry falls through to the first item of the tab.
  if (it != lo.end() && it->is_string()) return it->get<std::string>();
  auto all = items(tab);
  return all.empty() ? std::string() : all.front();
}

// Parts compare against the slot of the id being asked about, not that of the selected one, so
// shoulders, antenna and visor can each show their own fitted part. Going through _equipped would
// test just one of those slots.
bool Armory::_is_on(std::string_view id) const {
  if (tab == "parts") return Parts::current(game().data).of(Parts::slot_of(id)) == id;
  return id == _equipped();
}

// Slots count from 1 here, so an id at index 2 gives 3 and 0 is free to mean "not slotted". _calls
// has made sure that three entries exist.
int Armory::call_slot(std::string_view id) const {
  const Json& list = _calls(game().data);
  for (std::size_t i = 0; i < 3; ++i)
    if (text_at(list, i) == id) return static_cast<int>(i) + 1;
  return 0;
}

// The order of the tests decides what is shown: ownership comes before the slot and equipped
// states, and among unowned items the earned-only case comes before the price, so such an item
// shows no cost.
Armory::Badge Armory::badge(std::string_view id) const {
  if (tab == "chips") return {};
  const SaveData& save = game().data;
  if (!owns(id)) {
    if (Shop::earned_only(tab, id)) return {"EARN IT", "", Palette::VIOLET, false};
    const std::string price = Style::commas(Shop::price(tab, id));
    // Credits equal to the price are enough: with a price of 500, holding 500 shows the coin and
    // holding 499 shows the lock.
    if (save.get_int("credits", 0) >= Shop::price(tab, id)) return {price, "coin", Palette::AMBER, false};
    return {price, "lock", Palette::DIM, false};
  }
  if (tab == "callins") {
    const int k = call_slot(id);
    if (k > 0) return {fmt("SLOT %d", k), "", Palette::GREEN, true};
    return {"OWNED", "", Palette::DIM, false};
  }
  if (_is_on(id)) return {"EQUIPPED", "", Palette::GREEN, true};
  return {"OWNED", "", Palette::DIM, false};
}

// Changes the profile in memory only; buy and equip save afterwards. Parts go through Parts::fit
// because the part's own slot decides where it belongs, while other items are stored under the tab
// key. Call-ins must not come here, as their entry is a list and would be overwritten with a
// single id.
void Armory::_wear(const std::string& id) {
  if (tab == "parts")
    Parts::fit(game().data, id);
  else
    game().data.record("loadout")[tab] = id;
}

// ---- building ----

void Armory::ready() {
  // Without main there is no game to read, so nothing is built. The box handles then stay empty,
  // and open_tab, buy, equip and put_in_slot return early on the same condition.
  if (!main) return;
  Game& g = game();
  add_child(Style::backdrop(0.72f));
  auto* frame = make_child<DesignFrame>();
  auto* margin = frame->make_child<Margin>(30.0f, 18.0f, 30.0f, 18.0f);
  auto* root = margin->make_child<VBox>();
  root->set_separation(12.0f);

  auto* header = root->make_child<HBox>();
  header->set_separation(18.0f);
  header->add_child(Style::title(g, std::string(TITLE), std::string(SUBTITLE), Palette::AMBER));
  header->add_child(filler());
  // The holder stays for the life of the screen, while the credits row inside it is replaced on
  // each list rebuild.
  _credits_holder = header->make_child<HBox>();
  _credits_holder->set_v_size_flags(SIZE_SHRINK_CENTER);
  _done = header->add_child(Style::button(g, "DONE", true, 26));
  _done->set_custom_minimum_size({170.0f, 58.0f});
  _done->set_v_size_flags(SIZE_SHRINK_CENTER);
  _done->pressed.connect(this, [this] { close(); });

  _tab_row = root->make_child<HBox>();
  _tab_row->set_separation(6.0f);

  auto* body = root->make_child<HBox>();
  body->set_separation(16.0f);
  body->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* list_scroll = body->make_child<Scroll>();
  list_scroll->set_custom_minimum_size({LIST_WIDTH, 120.0f});
  _list = list_scroll->make_child<VBox>();
  _list->set_separation(6.0f);

  auto* right = body->make_child<VBox>();
  right->set_separation(10.0f);
  right->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* detail_panel = right->add_child(Style::panel());
  detail_panel->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* detail_scroll = detail_panel->make_child<Scroll>();
  detail_scroll->set_custom_minimum_size({0.0f, 120.0f});
  _detail = detail_scroll->make_child<VBox>();
  _detail->set_separation(10.0f);
  auto* footer_bar = right->add_child(Style::panel(Style::PILL_BG));
  footer_bar->set_custom_minimum_size({0.0f, 92.0f});
  _footer = footer_bar->make_child<HBox>();
  _footer->set_separation(12.0f);

  // Comes last because it fills the boxes made above. It starts on whichever tab the opener chose.
  open_tab(tab);
}

// Runs again for each opened tab, since the highlight is baked into the buttons. _tabs is emptied
// along with the row so that tab_button finds the new buttons and not those waiting to be freed.
void Armory::_build_tabs() {
  clear(_tab_row.get());
  _tabs.clear();
  Game& g = game();
  for (const ArmoryTab& t : TABS) {
    // Gaps split the row into gear, looks and chips.
    if (t.key == "paint" || t.key == "chips") {
      auto gap = std::make_unique<Control>("Gap");
      gap->mouse_filter = MouseFilter::IGNORE;
      gap->set_custom_minimum_size({TAB_GAP, 0.0f});
      _tab_row->add_child(std::move(gap));
    }
    auto* b = _tab_row->add_child(Style::button(g, std::string(t.label), false, 17));
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->set_custom_minimum_size({0.0f, 46.0f});
    b->set_clip_text(true);
    if (t.key == tab) {
      auto look = Style::box(t.color.with_alpha(0.28f), t.color, 2.0f, 10.0f);
      // The FOCUS state keeps the button's own box here, so the open tab still looks different
      // when it holds the focus; its text colour does change in that state.
      for (auto s : {Button::State::NORMAL, Button::State::HOVER, Button::State::PRESSED})
        b->set_style(s, look);
      for (auto s : {Button::State::NORMAL, Button::State::HOVER, Button::State::PRESSED, Button::State::FOCUS})
        b->set_font_color(s, t.color.lightened(0.3f));
    }
    // The handler needs its own copy of the key, as it runs long after this loop has ended.
    const std::string key(t.key);
    b->pressed.connect(this, [this, key] { open_tab(key); });
    _tabs[key] = b;
  }
}

// An unknown key or a missing main leaves the open tab and its pages untouched.
void Armory::open_tab(std::string_view key) {
  if (!main || !find_tab(key)) return;
  // ready passes tab itself as the key, so the text is copied out before the field is assigned.
  tab = std::string(key);
  // The tab row must be rebuilt before the list, because _fill_list may put the focus on the new
  // tab button.
  _build_tabs();
  // The two chip tabs have no equipped item in the loadout, so they choose their own first
  // selection: a mech chip that is fitted or owned, or simply the first upgrade.
  if (tab == "mchips")
    selected = ArmoryChips::first_mech(game().data);
  else if (tab == "chips")
    selected = std::string(Kit::CHIPS.front().id);
  else
    selected = _equipped();  // in PARTS read while the old selection still stands
  _fill_list();
  _show(selected);
}

void Armory::_refresh_credits() {
  if (!_credits_holder) return;
  clear(_credits_holder.get());
  _credits = _credits_holder->add_child(Style::credits(game(), game().data.get_int("credits", 0), 26));
}

// Also files the button under its id and, if the id is the selected one, remembers it for
// _fill_list to focus. That is why selected has to be set before the list is rebuilt.
Button* Armory::_add_row(std::unique_ptr<Control> icon, const std::string& id, const std::string& name, Color frame,
                         const Badge& b) {
  Game& g = game();
  auto* row = _list->make_child<HBox>();
  row->set_separation(8.0f);
  icon->set_v_size_flags(SIZE_SHRINK_CENTER);
  row->add_child(std::move(icon));
  auto* btn = row->add_child(Style::button(g, name, false, 20));
  btn->set_h_size_flags(SIZE_EXPAND_FILL);
  btn->set_text_align(Button::Align::LEFT);
  btn->set_clip_text(true);
  if (id == selected) {
    auto look = Style::box(frame.with_alpha(0.18f), frame, 2.0f, 12.0f);
    for (auto s : {Button::State::NORMAL, Button::State::HOVER}) btn->set_style(s, look);
    // The selected row holds the focus after every rebuild: its focus frame is the tab's
    // colour, brighter and heavier, so the selection still shows.
    btn->set_style(Button::State::FOCUS, Style::box(Color{0.0f, 0.0f, 0.0f, 0.0f}, frame.lightened(0.3f), 3.0f, 12.0f));
    _sel_btn = btn;
  }
  if (!b.text.empty()) {
    // The badge sits over the button's right end and lets the pointer through to it.
    std::unique_ptr<Control> tag;
    // A badge without a glyph is a chip with text, such as EQUIPPED. With a glyph it is a small
    // row of icon and number, as used for prices.
    if (b.glyph.empty()) {
      tag = Style::chip(g, b.text, b.color, 15, b.filled);
    } else {
      auto box = std::make_unique<HBox>();
      box->set_separation(6.0f);
      box->mouse_filter = MouseFilter::IGNORE;
      auto glyph = Glyph::make(b.glyph, 20.0f, b.color);
      glyph->set_v_size_flags(SIZE_SHRINK_CENTER);
      box->add_child(std::move(glyph));
      auto l = Style::mono(g, b.text, 18, b.color);
      l->set_v_size_flags(SIZE_SHRINK_CENTER);
      box->add_child(std::move(l));
      tag = std::move(box);
    }
    tag->mouse_filter = MouseFilter::IGNORE;
    tag->set_anchors_preset(Preset::CENTER_RIGHT);
    // Both offsets below put the tag's edges at the same point, 12 units in from the button's
    // right end. With no width of its own it grows leftwards to the size it needs, so a long price
    // doesn't push past the end.
    tag->set_grow(Grow::BEGIN, Grow::BOTH);
    tag->set_offset(SIDE_RIGHT, -BADGE_INSET);
    tag->set_offset(SIDE_LEFT, -BADGE_INSET);
    tag->set_name("Badge");
    // The name is clipped short of the badge instead of running under it.
    const float keep = BADGE_INSET + tag->get_combined_minimum_size().x + BADGE_GAP;
    for (auto st : {Button::State::NORMAL, Button::State::HOVER, Button::State::PRESSED, Button::State::FOCUS,
                    Button::State::DISABLED}) {
      // The style is copied before it is changed, because one box can serve several states, as the
      // selected look does for NORMAL and HOVER. This has to follow the selection styling above,
      // or those styles would replace the widened margin. A margin that is already larger is kept.
      auto look = std::make_shared<StyleBoxFlat>(btn->get_style(st));
      look->content_margin[StyleBoxFlat::RIGHT] = std::max(look->content_margin[StyleBoxFlat::RIGHT], keep);
      btn->set_style(st, look);
    }
    btn->add_child(std::move(tag));
  }
  btn->pressed.connect(this, [this, id] { select(id); });
  _rows[id] = btn;
  return btn;
}

// Rebuilds the whole list from tab and selected, including the credits, so callers need no
// separate refresh after spending. The selected page is not touched; _show must follow for that.
void Armory::_fill_list() {
  if (!_list) return;
  clear(_list.get());
  _rows.clear();
  // Reset so that a list without the selected id takes the fallback at the end instead of focusing
  // a row from the previous list.
  _sel_btn = nullptr;
  _refresh_credits();
  if (tab == "mchips") {
    ArmoryChips::fill_list(*this);
  } else {
    const ArmoryTab* t = find_tab(tab);
    const SaveData& save = game().data;
    for (const auto& id : items(tab)) {
      std::unique_ptr<Control> icon;
      if (tab == "paint" || tab == "parts") {
        // Try-on thumbnails: the fitted look with the row's item swapped in.
        auto thumb = std::make_unique<MechShowcase>();
        thumb->thumb = true;
        thumb->profile = &save;
        // Both start from what is worn now, and one value is then replaced in these local copies.
        // The profile itself doesn't change by being shown.
        FittedParts fitted = Parts::current(save);
        std::string paint = Paint::current(save);
        if (tab == "paint") {
          paint = id;
          thumb->zoom = 0.95f;
        } else {
          // Each slot's thumbnail zooms onto the part it shows.
          const std::string_view slot = Parts::slot_of(id);
          if (slot == "shoulders") {
            fitted.shoulders = id;
            thumb->zoom = 1.7f;
            thumb->focus = 0.3f;
          } else if (slot == "antenna") {
            fitted.antenna = id;
            thumb->zoom = 1.6f;
            thumb->focus = 0.22f;
          } else if (slot == "visor") {
            fitted.visor = id;
            thumb->zoom = 2.6f;
            thumb->focus = 0.25f;
          }
        }
        thumb->preview(paint, fitted);
        thumb->set_custom_minimum_size({ROW_ICON_PX, ROW_ICON_PX});
        auto frame = Style::panel(Style::PANEL_BG, t->color.with_alpha(0.5f));
        // A square frame: the panel's wide side margins would make it 92 x 76.
        auto look = Style::box(Style::PANEL_BG, t->color.with_alpha(0.5f), 2.0f, 14.0f);
        // With 4 units on each side, the 56 unit thumbnail gives a frame of 64 by 64.
        look->set_content_margin_all(THUMB_MARGIN);
        frame->set_style(look);
        frame->set_custom_minimum_size({ROW_ICON_PX, ROW_ICON_PX});
        auto* f = frame.get();
        f->add_child(std::move(thumb));
        icon = std::move(frame);
      } else {
        icon = Icon::make(std::string(tab), id, ROW_ICON_PX);
      }
      _add_row(std::move(icon), id, ArmoryPages::name_of(tab, id), t->color, badge(id));
    }
  }
  if (_sel_btn) {
    _sel_btn->grab_focus();
  } else if (Button* open = tab_button(tab)) {
    // An empty list (no mech chips yet) would leave the focus on the freed tab row: keys would
    // then start over from the top of the screen.
    open->grab_focus();
  }
}

// Selecting only previews: nothing is worn or saved. selected is set first because the rebuilt
// list reads it to mark and focus the row.
void Armory::select(const std::string& id) {
  selected = id;
  _fill_list();
  _show(id);
}

void Armory::_footer_note(std::string text, Color col) {
  if (!_footer) return;
  auto l = Style::label(game(), std::move(text), 18, col);
  l->set_autowrap(true);
  l->set_h_size_flags(SIZE_EXPAND_FILL);
  l->set_v_size_flags(SIZE_SHRINK_CENTER);
  _footer->add_child(std::move(l));
}

// Clears both panes, then lets the first matching case fill the footer. Mech chips come before the
// empty check because their page has something to show even without a chip. Upgrades come before
// the ownership tests, as they are not for sale, and an empty id elsewhere leaves both panes
// blank.
void Armory::_show(const std::string& id) {
  if (!_detail || !_footer) return;
  clear(_detail.get());
  clear(_footer.get());
  if (tab == "mchips") {
    ArmoryChips::show(*this, id);
    return;
  }
  if (id.empty()) return;
  ArmoryPages::build(*this, tab, id);
  if (tab == "chips") {
    _footer_note(std::string(UPGRADE_FOOTER), Palette::GREEN);
  } else if (!owns(id) && Shop::earned_only(tab, id)) {
    _footer_note("HOW TO GET IT: " + ArmoryPages::unlock_of(tab, id), Palette::VIOLET);
  } else if (!owns(id)) {
    _buy_row(id);
  } else if (tab == "callins") {
    _slot_buttons(id);
  } else {
    _equip_row(id);
  }
}

void Armory::_buy_row(const std::string& id) {
  Game& g = game();
  const int price = Shop::price(tab, id);
  const int held = g.data.get_int("credits", 0);
  // Shop::can_buy decides whether the button works. With a price of 300, holding 500 announces 200
  // left after buying, and holding 120 announces 180 still needed. The shortfall is held at 0 or
  // above.
  const bool affordable = Shop::can_buy(g.data, tab, id);
  auto* col = _footer->make_child<VBox>();
  col->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* top = col->make_child<HBox>();
  top->set_separation(12.0f);
  auto price_label = Style::label(g, "PRICE", 18, Palette::DIM, true);
  price_label->set_v_size_flags(SIZE_SHRINK_CENTER);
  top->add_child(std::move(price_label));
  top->add_child(Style::credits(g, price, 24));
  std::unique_ptr<Label> line;
  if (affordable)
    line = Style::label(g, fmt("You have %s · after buying: %s", Style::commas(held).c_str(),
                               Style::commas(held - price).c_str()), 17, Palette::DIM);
  else
    line = Style::label(g, fmt("You need %s more. Earn credits in missions (higher levels pay more).",
                               Style::commas(std::max(0, price - held)).c_str()), 17, Palette::RED.lightened(0.2f));
  line->set_autowrap(true);
  col->add_child(std::move(line));
  auto* b = _footer->add_child(Style::button(g, "BUY · " + Style::commas(price), affordable, 24));
  b->set_custom_minimum_size({220.0f, 58.0f});
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  b->set_disabled(!affordable);
  b->pressed.connect(this, [this, id] { buy(id); });
}

// Pays through Shop::buy and puts the item to use at once. A refusal returns false before anything
// is saved or redrawn, so the disabled state of the BUY button is not the only check.
bool Armory::buy(const std::string& id) {
  if (!main || tab == "chips" || tab == "mchips") return false;
  Game& g = game();
  if (!Shop::buy(g.data, tab, id)) return false;
  g.play("objective");
  if (tab == "callins") {
    Json& list = _calls(g.data);
    // An id already listed moves to the front instead of showing twice.
    for (std::size_t i = 0; i < list.size(); ++i)
      if (text_at(list, i) == id) {
        list.erase(i);
        break;
      }
    // The new call-in takes slot 1 and the others move down. Buying D with A, B, C slotted gives
    // D, A, B, C; the entry at index 3, C, is remembered in _bumped and the list is cut back to D,
    // A, B. If D was already listed, the removal above leaves room and nothing is bumped.
    list.insert(list.begin(), Json(id));
    _bumped.clear();
    if (list.size() > 3) {
      _bumped = text_at(list, 3);
      while (list.size() > 3) list.erase(list.size() - 1);
    }
  } else {
    _wear(id);
  }
  g.save();
  selected = id;
  _fill_list();
  _show(id);
  // Must follow _show, which clears the detail pane and would take the note about the bumped
  // call-in with it.
  _bought_fx();
  return true;
}

// Adds the note about a displaced call-in, if there is one, and plays the BOUGHT! label over the
// screen.
void Armory::_bought_fx() {
  Game& g = game();
  if (!_bumped.empty()) {
    auto l = Style::label(g, fmt("It's in slot 1. %s moved out of your call-in slots; you still own it. Pick it in the "
                                 "list to put it back in a slot.",
                                 CallIns::get_call(_bumped).name.data()),
                          18, Palette::AMBER);
    l->set_autowrap(true);
    _detail->add_child(std::move(l));
    // Emptied once reported, so the next purchase doesn't repeat the note.
    _bumped.clear();
  }
  // A second purchase may come while the earlier label is still fading; that one goes first so two
  // don't overlap.
  if (_bought) _bought->queue_free();
  auto label = Style::label(g, "BOUGHT!", 72, Palette::GREEN, true);
  label->mouse_filter = MouseFilter::IGNORE;
  label->set_anchors_preset(Preset::CENTER);
  label->set_grow(Grow::BOTH, Grow::BOTH);
  Label* l = add_child(std::move(label));
  _bought = l;
  // The animation steps hold a handle and test it, because the label can be freed before they have
  // finished.
  Handle<Label> h = l;
  auto scale = [h](double k) {
    if (!h) return;
    // The pivot is taken from the current size at each step, which keeps the scaling centred on
    // the text.
    h->pivot_offset = h->get_size() * 0.5f;
    h->set_visual_scale({static_cast<float>(k), static_cast<float>(k)});
  };
  auto tw = tree()->create_tween(l);
  // Grows to 1.4 times its size, shrinks back, holds, fades out and is then freed; the durations
  // add up to 0.12 + 0.15 + 0.5 + 0.3 = 1.07.
  tw->tween_method(scale, 1.0, 1.4, 0.12);
  tw->tween_method(scale, 1.4, 1.0, 0.15);
  tw->tween_interval(0.5);
  tw->tween_method([h](double a) {
    if (h) h->modulate.a = static_cast<float>(a);
  }, 1.0, 0.0, 0.3);
  tw->tween_callback([h] {
    if (h) h->queue_free();
  });
}

void Armory::_slot_buttons(const std::string& id) {
  Game& g = game();
  _footer_note("Put it in a call-in slot:");
  const int at = call_slot(id);
  for (int k = 1; k <= 3; ++k) {
    // The slot that already holds the item is ticked and disabled, since putting it there again
    // would change nothing.
    const bool here = at == k;
    auto* b = _footer->add_child(Style::button(g, here ? fmt("✓ SLOT %d", k) : fmt("SLOT %d", k), !here, 22));
    b->set_custom_minimum_size({130.0f, 58.0f});
    b->set_v_size_flags(SIZE_SHRINK_CENTER);
    b->set_disabled(here);
    b->pressed.connect(this, [this, id, k] { put_in_slot(id, k); });
  }
}

// Places an owned call-in in slot 1 to 3. Slots outside that range, unowned ids and other tabs are
// ignored, and so is the slot it already sits in, without a save.
void Armory::put_in_slot(const std::string& id, int slot) {
  if (!main || tab != "callins" || slot < 1 || slot > 3 || !owns(id)) return;
  Game& g = game();
  Json& list = _calls(g.data);
  const auto k = static_cast<std::size_t>(slot - 1);
  const int from = call_slot(id);
  if (from == slot) return;
  // Swaps when the id is already slotted, so it doesn't appear twice: with A, B, C, putting C in
  // slot 1 gives C, B, A. An id from outside replaces the entry, so D in slot 2 gives A, D, C and
  // B loses its slot.
  if (from > 0) list[static_cast<std::size_t>(from - 1)] = list[k];
  list[k] = id;
  g.save();
  selected = id;
  _fill_list();
  _show(id);
}

void Armory::_equip_row(const std::string& id) {
  Game& g = game();
  const bool on = _is_on(id);
  if (on)
    _footer_note("You own this. It's on your mech now.", Palette::GREEN);
  else
    _footer_note("You own this. Equip it to take it on missions.");
  auto* b = _footer->add_child(Style::button(g, on ? "✓ EQUIPPED" : "EQUIP", !on, 24));
  b->set_custom_minimum_size({200.0f, 58.0f});
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  b->set_disabled(on);
  b->pressed.connect(this, [this, id] { equip(id); });
}

// Call-ins are turned away because they go through put_in_slot, and an item that is already worn
// returns early to avoid a needless save and rebuild.
void Armory::equip(const std::string& id) {
  if (!main || tab == "chips" || tab == "mchips" || tab == "callins" || !owns(id) || _is_on(id)) return;
  _wear(id);
  game().save();
  selected = id;
  _fill_list();
  _show(id);
}

void Armory::close() {
  // queue_free doesn't remove the screen at once, so a second call could still arrive; the flag
  // keeps it from emitting closed twice.
  if (_closed) return;
  _closed = true;
  if (main) game().save();
  closed.emit();
  queue_free();
}

void Armory::unhandled_input(InputEvent& event) {
  // DONE is the only way out: cancel stops here instead of closing what lies below.
  if (_closed || event.handled) return;
  // Without a Gui there is no action map to ask, and the event passes on unmarked.
  Gui* g = gui();
  if (g && g->actions().is_action_pressed(event, "ui_cancel")) event.handled = true;
}

// Looks up without inserting, so asking for a key that has no button gives null and leaves the map
// as it was.
Button* Armory::tab_button(std::string_view key) const {
  auto it = _tabs.find(key);
  return it == _tabs.end() ? nullptr : it->second.get();
}

// Knows the rows of the open tab only, because _rows is emptied on each rebuild.
Button* Armory::row_button(std::string_view id) const {
  auto it = _rows.find(id);
  return it == _rows.end() ? nullptr : it->second.get();
}

}  // namespace zorvat
