/*
 * Decides whether a rewarded ad is offered; a profile lacking `ads_test` counts as off.
 */
#include "core/Ads.hpp"

#include "data/profile/SaveData.hpp"

namespace zorvat {

bool Ads::rewarded_available(const SaveData& profile, bool android_build) {
  return android_build || profile.get_bool("ads_test", false);
}

}  // namespace zorvat
