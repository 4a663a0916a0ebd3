#pragma once
#include <functional>

namespace zorvat {

class SaveData;

// The rewarded-ad facade. No ad service is wired in: an ad counts as watched at once, and
// only an Android build or a profile with `ads_test` offers one.
class Ads {
 public:
  static constexpr bool CONFIGURED = false;

  static bool rewarded_available(const SaveData& profile, bool android_build);
  static void show_rewarded(const std::function<void()>& on_reward) {
    if (on_reward) on_reward();
  }
  // What the two ad buttons add to their label while no service is wired in.
  static const char* button_suffix() { return CONFIGURED ? "" : " (TEST)"; }
};

}  // namespace zorvat
