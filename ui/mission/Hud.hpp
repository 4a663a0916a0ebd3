#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Palette.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "ui/mission/HudBarRects.hpp"
#include "ui/mission/HudObjective.hpp"
#include "ui/mission/HudPen.hpp"
#include "world/SideStatus.hpp"

namespace zorvat {

class Canvas;
class ChipPick;
class Enemy;
class ChipsView;
class PauseMenu;
class Revive;
class TouchPad;
class Font;
class Game;
class HudSurface;
class InputEvent;
class Pilot;
class World;

// The in-mission screen layer: every frame it draws the mission readouts, the status bar, the
// radio line, the callout, the mission card and the desktop key hints, and routes the pause,
// chips and auto-aim keys. It keeps only its texts and timers; everything else is read afresh
// from the World each frame. Everything is laid out in HUD units: the window scaled by the
// front end's one rule (a 640 x 360 window shows the 1280 x 720 layout at half size), and
// drawn crisply at the window's own pixels.
class Hud : public CanvasLayer {
 public:
  static constexpr int LAYER = 10;
  static constexpr double CALLOUT_TIME = 1.3;
  static constexpr double CARD_TIME = 3.6;
  static constexpr double RADIO_TIME = 4.5;
  static constexpr double ALARM_FLASH = 1.2;
  static constexpr float BAR_W = 420.0f;
  static constexpr float BAR_H = 46.0f;
  static constexpr float PILL_W = 112.0f;
  static constexpr float PILL_H = 40.0f;
  static constexpr float PILL_GAP = 12.0f;
  // The health panel never gets narrower than this, even when the window leaves it no room
  // between the limits; the group then centres on the screen.
  static constexpr float MIN_BAR_W = 200.0f;
  static constexpr float RADIO_WRAP = 540.0f;
  static constexpr int RADIO_SIZE = 21;
  static constexpr float ARROW_MARGIN = 70.0f;

  Hud();

  Handle<World> world;
  Handle<HudSurface> draw;
  Handle<TouchPad> touch;
  bool touch_mode = false;
  // The training's lesson card, once the world's lessons exist.
  Handle<Node> training_panel;
  HudObjective _objective;
  std::string radio_text;
  double radio_time = 0.0;
  double alarm_flash = 0.0;
  std::string callout_text;
  Color callout_color = Palette::AMBER;
  double callout_time = 0.0;
  std::string card_title;
  std::string card_sub;
  double card_time = 0.0;
  // The minimap's wall runs in cells, built on its first draw.
  std::vector<Rect2> wall_runs;
  // Test support: when set, every drawing lists its panels and texts here.
  std::vector<HudPen::Mark>* marks = nullptr;

  // The overlays, bottom to top; `World` reaches the pick to open it on a co-op client.
  Handle<ChipPick> chip_pick;
  Handle<ChipsView> chips_view;
  Handle<Revive> revive_ui;
  Handle<PauseMenu> pause_menu;
  bool any_overlay_open() const;

  // Keeps the world, joins layer 10 running while paused, adds the drawing surface and
  // listens to the game's and the world's signals. Once.
  void setup(World& world);
  Pilot* pilot() const;
  Game* game() const;
  void mission_card(const std::string& title, const std::string& sub);
  void callout(const std::string& text, Color color);
  void revive_offer(Pilot& pilot);
  // The radio line, through the HUD's own hand (a say relayed by a host comes the same way).
  void show_radio(const std::string& text);

  // The window in HUD units, and the window pixels per HUD unit.
  Vec2 screen_size() const;
  float scale() const;

  static HudBarRects bar_rects(Vec2 screen, bool touch);
  // The radio text split at spaces into lines at most RADIO_WRAP wide; `width` measures.
  static std::vector<std::string> wrap_radio(std::string_view text, const std::function<float(std::string_view)>& width);

  // Left edges for a row of texts, left to right, that want to be centred at `centres`: each
  // stays centred unless that brings it within `gap` of a neighbour or past [left, right];
  // then it slides just far enough. On small windows text is drawn larger than the design
  // gives it room for, and this keeps the key lines whole and apart.
  static std::vector<float> spread_row(std::span<const float> centres, std::span<const float> widths, float left,
                                       float right, float gap);
  // Baselines for labels stacked top to bottom between `top` and `bottom`, each with its ink
  // box relative to its baseline: the wanted baselines while the inks keep `gap` apart and
  // inside; else the inks spread evenly over the room.
  static std::vector<float> stack_labels(std::span<const float> baselines, std::span<const Rect2> inks, float top,
                                         float bottom, float gap);

  // The chip row of the CHIPS pill for `count` items.
  struct ChipRow {
    int shown;
    int more;
    int slots;
  };
  static ChipRow chip_row(int count);
  // The special-ability pill's state line: "READY!", "ON" or the whole percent.
  static std::string zorvation_state(float charge, float left);

  // The threat readout's sub-line from the director's state.
  struct Line {
    std::string text;
    Color color;
  };
  static Line threat_line(int alarm, std::string_view why, float why_t, bool extracting, bool in_wave,
                          float calming, float timer);
  // Map pixels to the arrow's "98m".
  static std::string distance_text(float map_px);
  // Where the objective arrow sits for a goal at `goal` on the screen, or false when the goal
  // is on screen; keeps clear of the objective panel `panel`.
  static bool arrow_spot(Vec2 screen, Vec2 goal, const Rect2& panel, Vec2& at, Vec2& dir);
  // The minimap's diamond over the second objective (top, right, bottom, left) with the map
  // area at `o` and `k` screen px per map px; none once it is done or without a point.
  static std::optional<std::array<Vec2, 4>> side_diamond(const SideStatus& side, Vec2 o, float k);
  static float boss_bar_width(float screen_w, bool roller);
  static float hurt_alpha(float hurt_glow, float hp, std::uint64_t ms);

  // Task states of the relays, in number order: read from the relay nodes, whose fields a
  // co-op client's snapshots fill in as well. The one place the minimap learns them.
  static std::vector<int> relay_states(const World& world);
  // The relay to work now: the first by number not yet done; -1 when all are.
  static int active_relay(std::span<const int> states);
  // A minimap task's colour: `active` says whether this relay is the one to work now.
  static Color task_color(int state, bool uplink, bool active);
  // The minimap colour of every task of the world, in its `tasks` order.
  static std::vector<Color> task_colors(const World& world);

 protected:
  void process(double dt) override;
  void input(InputEvent& event) override;

 private:
  void _route();
  void _toggle_aim();
  void _paint(Canvas& canvas);
  Font* _display() const;
  Font* _body() const;
  Font* _mono() const;
  std::uint64_t _ms() const;

  // Hud.cpp: the frame, status bar, radio, callout, card and key hints.
  void _draw_status(HudPen& pen, const Pilot& p, Vec2 s);
  void _draw_health(HudPen& pen, const Pilot& p, const Rect2& r);
  void _draw_chips_pill(HudPen& pen, const Pilot& p, const Rect2& r);
  void _draw_zorvation_pill(HudPen& pen, const Pilot& p, const Rect2& r);
  void _draw_radio(HudPen& pen, Vec2 s);
  void _draw_callout(HudPen& pen, Vec2 s);
  void _draw_card(HudPen& pen, Vec2 s);
  void _draw_hints(HudPen& pen, const Pilot& p, Vec2 s);
  // One ability circle of the key hints; its key line is centred at `keys_x`.
  struct Ability {
    Vec2 at;
    float r;
    std::string name;
    std::string keys;
    Color color;
    float fill;
    bool lit;
  };
  void _abilities(HudPen& pen, std::vector<Ability>& row, float left, float right);
  void _ability(HudPen& pen, const Ability& a, float keys_x);
  // HudReadouts.cpp: the mission readouts.
  Rect2 _draw_objective(HudPen& pen, Color& status_color, Vec2 s);
  // The enemy whose bar shows this frame: the boss, else the Iron Roller, if alive and alerted.
  Enemy* _boss_shown() const;
  void _draw_threat(HudPen& pen, Vec2 s);
  void _draw_minimap(HudPen& pen, Vec2 s);
  void _draw_minimap_foes(HudPen& pen, const std::vector<Node*>& foes, Vec2 o, float k);
  void _draw_arrow(HudPen& pen, Vec2 s, const Rect2& panel, Color c);
  void _draw_boss(HudPen& pen, Vec2 s);
  void _draw_hurt(HudPen& pen, Vec2 s);
  void _build_wall_runs();

  bool _set_up = false;
};

}  // namespace zorvat
