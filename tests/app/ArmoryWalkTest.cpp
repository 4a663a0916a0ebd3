#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "core/Main.hpp"
#include "data/Json.hpp"
#include "data/progress/Shop.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "tests/app/AppWalkFixture.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/hub/Hangar.hpp"

using namespace zorvat;

namespace {

constexpr int CREDITS = 5000;

// The real program over a player who finished the training, holds credits and one mech chip
// not yet fitted. The armory is reached and worked with key events alone, through the event
// loop and the UI actions the keys are bound to.
class ArmoryWalk : public zorvat::test::AppWalk {
 protected:
  void SetUp() override {
    open("armorywalk", R"({"tutorial_done": true, "seen_intro": true, "tips_seen": true, "credits": 5000,
                           "chips": {"owned": {"medic": 1}, "mech": ["", "", ""], "gear": {}, "burned": [],
                                     "dry": []}})");
  }

  Hangar* hub() const { return dynamic_cast<Hangar*>(app->main()->current()); }
  Armory* armory() const {
    if (Hangar* h = hub())
      for (const auto& c : h->children())
        if (auto* a = dynamic_cast<Armory*>(c.get())) return a;
    return nullptr;
  }
  Button* focused() const { return dynamic_cast<Button*>(app->gui()->focus_owner()); }
  std::string focused_text() const { return focused() ? focused()->get_text() : ""; }
  // Tabs the focus on until `reached`; false when a whole round of presses never gets there.
  bool tab_to(const std::function<bool()>& reached, int tries = 60) {
    for (int i = 0; i < tries && !reached(); ++i) key(SDL_SCANCODE_TAB);
    return reached();
  }
  // A button whose text starts with `front`, or a hub tile of that name.
  bool tab_to_text(const std::string& front) {
    return tab_to([&] { return focused_text().rfind(front, 0) == 0 || (focused() && focused()->get_name() == front); });
  }
  Json saved() const {
    const std::optional<std::string> text = FileSystem::read_text((home / "zorvat/zorvat_vantle.json").string());
    return text ? Json::parse(*text, nullptr, false) : Json();
  }
  static bool holds(const Json& list, const std::string& id) {
    if (!list.is_array()) return false;
    for (const Json& v : list)
      if (v.is_string() && v.get<std::string>() == id) return true;
    return false;
  }

  void open_armory() {
    key(SDL_SCANCODE_RETURN);  // START
    frames(30);
    ASSERT_TRUE(hub()) << "START did not reach the hub";
    ASSERT_TRUE(tab_to_text("ARMORY")) << focused_text();
    key(SDL_SCANCODE_RETURN);
    frames(10);
    ASSERT_TRUE(armory()) << "the armory did not open";
  }
};

}  // namespace

TEST_F(ArmoryWalk, KeysAloneBuyAGunAndFitAMechChip) {
  open_armory();
  Armory* a = armory();
  ASSERT_EQ(a->tab, "gun");

  // The first gun on the list that the player lacks and can pay for.
  std::string gun;
  for (const std::string& id : Armory::items("gun"))
    if (gun.empty() && !a->owns(id) && Shop::price("gun", id) > 0 && Shop::price("gun", id) <= CREDITS) gun = id;
  ASSERT_FALSE(gun.empty()) << "no gun to buy with " << CREDITS;
  const int price = Shop::price("gun", gun);

  ASSERT_TRUE(tab_to([&] { return focused() && focused() == a->row_button(gun); })) << focused_text();
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(a->selected, gun);
  ASSERT_TRUE(tab_to_text("BUY")) << focused_text();
  key(SDL_SCANCODE_RETURN);
  {
    const Json s = saved();
    ASSERT_TRUE(s.is_object()) << "the purchase was not saved";
    EXPECT_EQ(json::get_int(s, "credits", 0), CREDITS - price);
    const Json* owned = json::find(s, "owned");
    ASSERT_NE(owned, nullptr);
    const Json* guns = json::find(*owned, "gun");
    EXPECT_TRUE(guns && holds(*guns, gun)) << owned->dump();
  }

  // On to the chip page; the chip's row, then its first slot.
  ASSERT_TRUE(tab_to([&] { return focused() && focused() == a->tab_button("mchips"); })) << focused_text();
  key(SDL_SCANCODE_RETURN);
  ASSERT_EQ(a->tab, "mchips");
  ASSERT_TRUE(tab_to([&] { return focused() && focused() == a->row_button("medic"); })) << focused_text();
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(a->selected, "medic");
  ASSERT_TRUE(tab_to_text("SLOT 1")) << focused_text();
  key(SDL_SCANCODE_RETURN);
  {
    const Json s = saved();
    const Json* chips = s.is_object() ? json::find(s, "chips") : nullptr;
    ASSERT_NE(chips, nullptr);
    const Json* mech = json::find(*chips, "mech");
    ASSERT_TRUE(mech && mech->is_array() && !mech->empty()) << chips->dump();
    EXPECT_EQ((*mech)[0], "medic") << chips->dump();
  }

  // DONE by the keys too: the hub is back, and what was bought and fitted stays.
  ASSERT_TRUE(tab_to_text("DONE")) << focused_text();
  key(SDL_SCANCODE_RETURN);
  frames(10);
  EXPECT_FALSE(armory());
  EXPECT_TRUE(hub());
  EXPECT_EQ(json::get_int(saved(), "credits", 0), CREDITS - price);
}
