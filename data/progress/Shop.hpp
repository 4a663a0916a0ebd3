#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zorvat {

class SaveData;

// Prices, ownership, buying, the campaign unlock chain and the load-time repair of the profile.
// Rules that change the profile do so in place; the caller saves (buy on success).
class Shop {
 public:
  struct Price {
    std::string_view cat;
    std::string_view id;
    int credits;
  };
  struct Starter {
    std::string_view cat;
    std::string_view id;
  };

  // Shop categories: also the keys of `owned` and the armory's tabs.
  static const std::array<std::string_view, 8> CATEGORIES;
  // Gear prices by category, in display order; paints and parts keep their own tables.
  static const std::array<Price, 31> PRICES;
  // The free gear every loadout falls back to, in the order the load repair checks it.
  static const std::array<Starter, 5> STARTERS;

  // 0 for an id no table lists.
  static int price(std::string_view cat, std::string_view id);
  // Whether the id is a row of the category's catalogue.
  static bool in_catalogue(std::string_view cat, std::string_view id);
  // Paints and parts that are earned, never sold.
  static bool earned_only(std::string_view cat, std::string_view id);
  // Only catalogue rows can be owned: bought or given, earned, or free.
  static bool owns(const SaveData& save, std::string_view cat, std::string_view id);
  static bool can_buy(const SaveData& save, std::string_view cat, std::string_view id);
  // Takes the price and adds the item to `owned`; false with no change when it can't be bought.
  // Does not equip.
  static bool buy(SaveData& save, std::string_view cat, std::string_view id);
  // Adds the id to the category's `owned` list unless it is already owned or listed.
  static void give(SaveData& save, std::string_view cat, std::string_view id);

  // Campaign maps open one after another; other maps are always open.
  static bool mission_open(const SaveData& save, std::string_view map_id);
  // Display names of everything the credits buy right now, gear first, then paints and parts.
  static std::vector<std::string> affordable(const SaveData& save);
  // The item's display name; the id itself when the category or the id is unknown.
  static std::string name_of(std::string_view cat, std::string_view id);

  // A profile from before ownership: open every mission and own what the loadout carried.
  static void migrate_old_save(SaveData& save);
  // Maps retired ids forward and puts starters in place of anything unknown or not owned.
  static void fix_loadout(SaveData& save);
};

}  // namespace zorvat
