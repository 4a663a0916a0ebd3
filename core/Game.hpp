#pragma once
#include <memory>
#include <string>

#include "data/profile/SaveData.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Signal.hpp"
#include "core/EnemyTarget.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Audio;
class CanvasItem;
class Font;
class InputMap;
class SoundBoard;
class WebBridge;

// The global service: created before every screen and kept for the whole run, running while
// the game is paused. It owns the profile and its file, the host-page bridge, the signals that
// cross subsystems and a few run-wide fields.
class Game : public Node {
 public:
  // `page` is the host page (a bridge with no page on the desktop); `save_path` the profile
  // file, empty for none.
  Game(std::unique_ptr<WebBridge> page, std::string save_path);
  ~Game() override;

  // Start-up, in this order: the input actions, the fonts, the profile, the sound players
  // (on `audio`) with `sfx` connected to play. Assets are read under `asset_root`.
  void start_up(InputMap& actions, std::unique_ptr<Audio> audio, const std::string& asset_root = "assets");
  // Start-up only: the profile from the page or the file. Saves nothing.
  void load_save();
  // The whole profile to the file and the page; nothing at all while seed_override is set, and
  // never to the page after its own profile could not be read.
  void save();

  int gun_xp(std::string_view gun) const;
  int gun_rank(std::string_view gun) const;
  // The living pilot closest to a map point (the earlier one on a tie), or null.
  EnemyTarget* nearest_pilot(Vec2 from) const;
  bool web_guest() const;
  std::string web_account() const;
  WebBridge& page() const { return *_page; }

  // Sound effects by name; silent until start-up has loaded them.
  void play(const std::string& name);
  // One looping track at a time ("" or an unknown name for silence), cross-faded.
  void music(const std::string& track);
  void music_intensity(bool loud);
  float music_db() const;
  void apply_music_volume();
  void set_music_enabled(bool on);
  // The players, the tables and the co-op relay hook (`played`).
  SoundBoard& sound() { return *_sound; }
  const std::string& save_path() const { return _save_path; }

  SaveData data;
  Json last_result = Json::object();
  int seed_override = 0;
  // Every pilot node of the running mission, downed ones included.
  std::vector<Handle<EnemyTarget>> pilots;

  Signal<const std::string&> say;
  Signal<int> alarm_changed;
  Signal<const std::string&, const std::string&> objective_changed;
  Signal<const std::vector<std::string>&> chip_offer;
  Signal<const Json&> mission_over;
  Signal<const std::string&> sfx;

  // The three faces, each with the symbol font behind it. Controls without a face of their
  // own use font_body at GameFonts::DEFAULT_SIZE.
  std::shared_ptr<Font> font_display;
  std::shared_ptr<Font> font_body;
  std::shared_ptr<Font> font_mono;

 private:
  std::unique_ptr<WebBridge> _page;
  std::string _save_path;
  std::unique_ptr<SoundBoard> _sound;
  bool _sfx_connected = false;
  bool _keep_page_copy = false;
};

}  // namespace zorvat
