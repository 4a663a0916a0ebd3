/*
 * Checks the item icons without a window, by painting them on a `Canvas` and comparing the
 * triangles. `shapes` turns a picture into text, so two pictures are equal when their strings are.
 * The other tests cover the colours with their fallbacks and which names count as catalogue items.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Palette.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "engine/render/Canvas.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/kit/Icon.hpp"

using namespace zorvat;

namespace {

// The picture's triangles, as text, drawn in one colour so only the shapes can differ. Visors
// share one head and differ by their own colour, which the part drawing takes from the part.
std::string shapes(std::string_view cat, std::string_view id) {
  Canvas c;
  const bool own = cat == "parts";
  // Painted at the origin at scale 1, so strings from different items can be compared directly.
  Icon::paint(c, cat, id, own ? Icon::color_for(cat, id) : Palette::INK, {0.0f, 0.0f}, 1.0f);
  std::string out;
  for (const auto& v : c.vertices()) {
    // Coordinates are kept to a tenth of a pixel, so smaller differences do not make two pictures
    // distinct.
    out += std::to_string(static_cast<int>(v.position.x * 10)) + "," + std::to_string(static_cast<int>(v.position.y * 10));
    if (own) out += "," + std::to_string(v.color.r) + std::to_string(v.color.g) + std::to_string(v.color.b);
    out += ";";
  }
  return out;
}

}  // namespace

TEST(IconTest, NoTwoItemsOfACategoryShareAPictureAndEachStaysInItsBox) {
  // Paints share the mech drawing and run upgrades the chip: they differ by colour alone.
  for (std::string_view cat : {"gun", "gadget", "zorvation", "melee", "callins", "missile", "parts"}) {
    std::set<std::string> seen;
    for (const auto& id : Armory::items(cat)) {
      SCOPED_TRACE(std::string(cat) + " " + id);
      const std::string s = shapes(cat, id);
      EXPECT_FALSE(s.empty());
      // `insert` reports false when the string is already in the set, meaning an earlier item of
      // this category has the same picture.
      EXPECT_TRUE(seen.insert(s).second) << "shares its picture";
      Canvas c;
      Icon::paint(c, cat, id, Palette::INK, {0.0f, 0.0f}, 1.0f);
      const Rect2 b = c.bounds();
      // The picture is centred on the origin, so it may reach 51 px to each side.
      EXPECT_GE(b.position.x, -51.0f);
      EXPECT_GE(b.position.y, -51.0f);
      EXPECT_LE(b.position.x + b.size.x, 51.0f);
      EXPECT_LE(b.position.y + b.size.y, 51.0f);
    }
  }
}

TEST(IconTest, UnknownIdsGetTheChipDrawing) {
  const std::string chip = shapes("chips", Kit::CHIPS[0].id);
  EXPECT_EQ(shapes("chips", Kit::CHIPS[1].id), chip);
  EXPECT_EQ(shapes("gun", "no_such_gun"), chip);
  EXPECT_EQ(shapes("gadget", "no_such"), chip);
  EXPECT_EQ(shapes("melee", "no_such"), chip);
  EXPECT_EQ(shapes("callins", "no_such"), chip);
  // A known gun must differ from the chip, or the checks above would also pass if everything were
  // drawn as one.
  EXPECT_NE(shapes("gun", "pulse"), chip);
}

TEST(IconTest, ColourForFollowsTheCatalogueAndItsFallbacks) {
  struct Case {
    const char* cat;
    const char* id;
    Color color;
  };
  const Case cases[] = {
      {"gun", "rail", Color::hex(Guns::get_gun("rail").color)},
      {"gun", "no_such_gun", Color::hex(Guns::get_gun("no_such_gun").color)},
      {"gadget", "no_such", Palette::AMBER},
      {"zorvation", "cloak", Palette::PINK},
      {"missile", "no_such", Color::hex("#FF6A3D")},
      {"chips", Kit::CHIPS[0].id.data(), Color::hex(Kit::chip_color(Kit::CHIPS[0].id))},
      {"paint", "gold", Paint::tint("gold")},
      {"parts", "sh_heavy", Color::hex("#9FC3D8")},
      {"nothing", "x", Palette::INK},
  };
  // Unknown ids take their category's fallback, amber for a gadget, and an unknown category takes
  // the ink colour.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cat) + " " + c.id);
    const Color got = Icon::color_for(c.cat, c.id);
    EXPECT_FLOAT_EQ(got.r, c.color.r);
    EXPECT_FLOAT_EQ(got.g, c.color.g);
    EXPECT_FLOAT_EQ(got.b, c.color.b);
  }
  for (auto id : Parts::ORDER)
    if (Parts::slot_of(id) == "visor") {
      // Visors take the colour of the part itself, not one shared by the slot.
      EXPECT_FLOAT_EQ(Icon::color_for("parts", id).g, Parts::visor_color(id).g);
    }
}

TEST(IconTest, PictureFilesAreLookedUpOnlyForCatalogueItems) {
  EXPECT_TRUE(Icon::known("gun", "pulse"));
  EXPECT_TRUE(Icon::known("callins", "shield"));
  // The whole id must match, so "pulse/../../x" fails although it begins with a real gun, and no
  // texture comes back for it.
  for (const char* id : {"../../secret", "pulse/../../x", "", "no_such_gun"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Icon::known("gun", id));
    EXPECT_EQ(Icon::gear_tex("gun", id), nullptr);
  }
  // The category is checked as well, so a valid id does not help under a wrong one.
  EXPECT_FALSE(Icon::known("../gun", "pulse"));
  EXPECT_FALSE(Icon::known("mchips", "pockets"));
}
