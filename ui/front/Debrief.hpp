#pragma once
#include <string>
#include <vector>

#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/ProgressBar.hpp"
#include "ui/front/Salvage.hpp"

namespace zorvat {

class Main;
class SaveData;
class ShareCard;

// The results screen after every mission: outcome, numbers, stars, the credits and mastery
// count-ups, the news lines, and the salvage and share overlays. It only reads `last_result`
// (already booked and saved) and the profile.
class Debrief : public Control {
 public:
  static constexpr double COUNT_S = 1.1;
  static constexpr double BAR_S = 1.2;
  static constexpr float STAR_SIZE = 22.0f;

  Debrief();

  Handle<Main> main;
  Handle<Salvage> salvage_ui;

  // The open crate, or a fresh one over the screen.
  Salvage* open_salvage();
  // A fresh share card over the screen, each press.
  ShareCard* open_share();
  // Back to the co-op lobby while a co-op game is active, otherwise to the hub; once.
  void close();

  Button* continue_button() const { return _continue.get(); }
  Button* salvage_button() const { return _salvage.get(); }
  Button* share_button() const { return _share.get(); }

  // The texts, from a booked result and the profile.
  static std::string header_line(const Json& r);
  static std::string stats_line(const Json& r);
  static std::string goals_line(const Json& r);
  struct Mastery {
    int rank_before = 1;
    int rank_after = 1;
    double bar_from = 0.0;
    double bar_to = 0.0;
    std::string rank_up;  // "   ·   RANK %d!" when the rank went up, else ""
    std::string line;     // under the bar
  };
  static Mastery mastery(const Json& r);
  static std::vector<std::string> news_lines(const Json& r, const SaveData& save);
  // The running value of a count-up to `target` after `t` seconds: quadratic ease-out, whole part.
  static int count_value(int target, double t);

 protected:
  void ready() override;
  void process(double dt) override;

 private:
  void _build_pose(const Json& r, bool& posed);
  void _update_counts();

  Handle<Button> _continue;
  Handle<Button> _salvage;
  Handle<Button> _share;
  Handle<Label> _credits_label;
  Handle<Label> _xp_label;
  Handle<ProgressBar> _bar;
  int _credits = 0;
  int _xp = 0;
  Mastery _mastery;
  double _t = 0.0;
  bool _counting = false;
  bool _closed = false;
};

}  // namespace zorvat
