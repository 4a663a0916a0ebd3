#pragma once
#include <string>
#include <string_view>

#include "engine/math/Color.hpp"

namespace zorvat {

class Armory;

// The detail page of an armory item: its head (icon or try-on turntable, name, blurb) and the
// notes of its category. Stat bars and the mastery track come later.
class ArmoryPages {
 public:
  static void build(Armory& ws, std::string_view tab, const std::string& id);
  // The item's display name, blurb and colour in a tab; the id itself for an unknown one.
  static std::string name_of(std::string_view tab, std::string_view id);
  static std::string blurb_of(std::string_view tab, std::string_view id);
  static Color color_of(std::string_view tab, std::string_view id);
  // How an earn-only paint or part is earned; "" otherwise.
  static std::string unlock_of(std::string_view tab, std::string_view id);
};

}  // namespace zorvat
