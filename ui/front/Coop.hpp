#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LineEdit.hpp"
#include "engine/ui/VBox.hpp"

namespace zorvat {

class Button;
class Game;
class HBox;
class Loadout;
class Main;
class Net;
class SaveData;

// The co-op screen: host, find or join a game and wait in its lobby. It keeps no lobby of its
// own: every view is drawn from the co-op service and rebuilt whole whenever that changes.
class Coop : public Control {
 public:
  enum class View { CHOOSE, FINDING, CONNECTING, HOSTING, JOINED };

  static constexpr std::string_view HOST_TEXT = "HOST A GAME\n\nYour device runs the mission. Up to 3 friends join you.";
  static constexpr std::string_view JOIN_TEXT = "JOIN A GAME\n\nFind a friend's game on this Wi-Fi.";
  static constexpr std::string_view NOTE =
      "Up to 4 pilots, all on the same Wi-Fi. Each player keeps their own credits and unlocks.\n"
      "More pilots bring tougher enemies, more caches and faster joint work on objectives.";
  static constexpr std::string_view LOOKING = "Looking... (ask your friend to press HOST A GAME)";
  static constexpr std::string_view BAD_CODE = "Type the number on your friend's screen, like 1042.";
  static constexpr std::string_view WAIT_FRIEND = "Waiting for a friend to join...";
  static constexpr std::string_view CONNECTING_FRIEND = "A friend is connecting...";
  static constexpr std::string_view READY_MORE = "Ready! More friends can still join. Pick the mission and level, then START.";
  static constexpr std::string_view TEAM_FULL = "Team full! Pick the mission and level, then START.";
  static constexpr std::string_view WAIT_HOST = "Waiting for the host to start the mission...";
  static inline const Color FILL = Color::hex("#0B1218");

  Coop();

  Handle<Main> main;

  // Which view a state of the co-op service shows.
  static View view_for(const Net& net);
  View view() const { return _view; }
  // Empties the body and draws the view of the service's state now.
  void rebuild();
  // BACK: leaves any co-op game, then the hub; once.
  void close();
  // MY LOADOUT: the loadout over this screen, in its co-op branch.
  Loadout* open_loadout();

  // The lobby's map one step back (-1) or forward (+1) among the campaign missions open on
  // this profile.
  static std::string cycle_mission(const SaveData& save, std::string_view map, int step);
  // One filled line of the pilots panel.
  static std::string pilot_line(const Json& info, bool you, bool host);

  Button* back_button() const { return _back.get(); }
  Label* status_label() const { return _status.get(); }
  LineEdit* code_field() const { return _code.get(); }
  Control* body() const { return _body.get(); }

 protected:
  void ready() override;
  void unhandled_input(InputEvent& event) override;

 private:
  Game& _game() const;
  Net& _net() const;
  void _set_status(std::string_view text);
  void _focus(Control* c);
  bool _shown() const;

  void _build_choose(VBox* body);
  void _build_finding(VBox* body, const std::string& typed, bool typing);
  void _build_connecting(VBox* body);
  void _build_hosting(VBox* body);
  void _build_joined(VBox* body);
  void _build_pilots(VBox* body);
  void _build_mission_row(VBox* body, bool pickers);
  Button* _build_loadout_row(VBox* body, bool with_start);

  void _join_host(const std::string& address, const std::string& name);
  void _join_code();
  void _step_mission(int step);
  void _step_level(int step);
  // The listed hosts in the order they were first heard; hosts gone from the list drop out.
  const std::vector<std::string>& _host_order();

  Handle<Control> _frame;
  Handle<VBox> _root;
  Handle<VBox> _body;
  Handle<Label> _status;
  Handle<LineEdit> _code;
  Handle<Button> _back;
  Handle<Loadout> _loadout;
  std::vector<std::string> _heard;
  View _view = View::CHOOSE;
  bool _closed = false;
};

}  // namespace zorvat
