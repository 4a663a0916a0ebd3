#pragma once
#include <memory>
#include <string>

#include "data/SaveData.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Signal.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class CanvasItem;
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

  // Start-up only: the profile from the page or the file. Saves nothing.
  void load_save();
  // The whole profile to the file and the page; nothing at all while seed_override is set.
  void save();

  int gun_xp(std::string_view gun) const;
  int gun_rank(std::string_view gun) const;
  bool web_guest() const;
  std::string web_account() const;
  WebBridge& page() const { return *_page; }

  // Sound and music by name; silent until the sound board is wired in.
  void play(const std::string& name);
  void music(const std::string& track);
  void music_intensity(bool loud);
  const std::string& save_path() const { return _save_path; }

  SaveData data;
  Json last_result = Json::object();
  int seed_override = 0;
  // Every pilot node of the running mission, downed ones included.
  std::vector<Handle<CanvasItem>> pilots;

  Signal<const std::string&> say;
  Signal<int> alarm_changed;
  Signal<const std::string&, const std::string&> objective_changed;
  Signal<const std::vector<std::string>&> chip_offer;
  Signal<const Json&> mission_over;
  Signal<const std::string&> sfx;

 private:
  std::unique_ptr<WebBridge> _page;
  std::string _save_path;
};

}  // namespace zorvat
