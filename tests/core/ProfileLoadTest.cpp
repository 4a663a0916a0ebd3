/*
 * Checks how Game reads, repairs and writes the player's profile, using real files in a folder
 * made for each test and a fake web page for the browser cases. A test usually writes profile
 * text, builds a new Game, calls load_save and looks at the resulting data. Where saving matters,
 * it then reads the file back or loads it into a second Game. Page globals have to be set before
 * load_save, because a profile from the page takes precedence over the file. Text that cannot be
 * used must leave default data behind and must not be lost.
 */
#include <gtest/gtest.h>

#include "data/Json.hpp"
#include "engine/math/Rng.hpp"
#include "tests/core/ProfileFixture.hpp"

using namespace zorvat;
using zorvat::test::ProfileFixture;

namespace {
// Needs a loadout to be present, so call it after load_save, which provides one even without a
// file. It returns a copy, so looking up a key with [] cannot add anything to the game's data.
Json loadout_of(const Game& g) { return *g.data.find("loadout"); }
bool owns_listed(const Game& g, const std::string& cat, const std::string& id) {
  const Json* owned = g.data.find("owned");
  const Json* list = owned ? json::find(*owned, cat) : nullptr;
  // A missing owned record, a missing category and a category that is not a list all count as not
  // owned.
  if (!list || !list->is_array()) return false;
  for (const auto& v : *list)
    if (v == id) return true;
  return false;
}
}  // namespace

TEST_F(ProfileFixture, MissingFileGivesDefaultsAndWritesNothing) {
  auto g = desktop_game();
  g->load_save();
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(g->data.get_int("credits", -1), 0);
  EXPECT_EQ(loadout_of(*g)["gun"], "pulse");
  EXPECT_FALSE(FileSystem::exists(path));
}

TEST_F(ProfileFixture, OldProfileWithoutOwnershipIsMigrated) {
  // The missing owned key is what marks this profile as old. The gun and call-in it has equipped
  // become owned, while the gadget dome is replaced by frag.
  write_file(R"({"credits": 40, "loadout": {"gun": "rail", "gadget": "dome", "callins": ["napalm"]}})");
  auto g = desktop_game();
  g->load_save();
  EXPECT_TRUE(g->data.get_bool("all_missions", false));
  EXPECT_TRUE(owns_listed(*g, "gun", "rail"));
  EXPECT_TRUE(owns_listed(*g, "callins", "napalm"));
  Json lo = loadout_of(*g);
  EXPECT_EQ(lo["gun"], "rail");
  EXPECT_EQ(lo["gadget"], "frag");
  // The one call-in of the old profile stays first, and the list is then filled up to three.
  EXPECT_EQ(lo["callins"], Json::array({"napalm", "orbital", "decoy"}));
  EXPECT_EQ(lo["missile"], "hunter");
}

TEST_F(ProfileFixture, LoadoutRepairs) {
  struct Case {
    const char* name;
    const char* file;
    const char* key;
    Json want;
  };
  // Each of these has an owned record, even if empty, so the migration stays out of it and only
  // the loadout repair is tested.
  const Case cases[] = {
      {"unowned call-ins refill in catalogue order",
       R"({"owned": {}, "loadout": {"callins": ["shield", "shield"]}})", "callins",
       Json::array({"orbital", "decoy", "turret"})},
      {"missing missile", R"({"owned": {}, "loadout": {"gun": "pulse"}})", "missile", "hunter"},
      {"unknown missile", R"({"owned": {}, "loadout": {"missile": "nuke"}})", "missile", "hunter"},
      {"unknown gun", R"({"owned": {}, "loadout": {"gun": "laser_from_the_future"}})", "gun", "pulse"},
      {"retired ability", R"({"owned": {}, "loadout": {"zorvation": "swarm"}})", "zorvation", "overclock"},
      {"loadout of the wrong kind", R"({"owned": {}, "loadout": 7})", "gun", "pulse"},
  };
  for (const auto& c : cases) {
    write_file(c.file);
    auto g = desktop_game();
    g->load_save();
    EXPECT_EQ(loadout_of(*g)[c.key], c.want) << c.name;
  }
}

TEST_F(ProfileFixture, RetiredSwarmAbilityBecomesTheCallIn) {
  // The retired ability is owned and equipped. Ownership moves to the call-ins, and the equipped
  // slot falls back to overclock.
  write_file(R"({"owned": {"zorvation": ["swarm"]}, "loadout": {"zorvation": "swarm"}})");
  auto g = desktop_game();
  g->load_save();
  EXPECT_TRUE(g->data.get_bool("had_swarm", false));
  EXPECT_TRUE(owns_listed(*g, "callins", "swarm"));
  EXPECT_EQ(loadout_of(*g)["zorvation"], "overclock");
}

TEST_F(ProfileFixture, StarsMigrateOnlyFromTheOldVersion) {
  write_file(R"({"owned": {}, "stars": {"earth_01": [true, true, false]}})");
  auto g = desktop_game();
  g->load_save();
  // Without stars_v the second star is cleared, and the version becomes 2. The second half of the
  // test shows that a profile at version 2 keeps that star, so a later load does not strip it
  // again.
  EXPECT_EQ((*g->data.find("stars"))["earth_01"], Json::array({true, false, false}));
  EXPECT_EQ(g->data.get_int("stars_v", 0), 2);

  write_file(R"({"owned": {}, "stars_v": 2, "stars": {"earth_01": [true, true, false]}})");
  auto h = desktop_game();
  h->load_save();
  EXPECT_EQ((*h->data.find("stars"))["earth_01"], Json::array({true, true, false}));
}

TEST_F(ProfileFixture, UnknownKeysSurviveALoadAndASave) {
  write_file(R"({"owned": {}, "from_a_newer_version": {"x": [1, 2]}, "credits": 12.9})");
  auto g = desktop_game();
  g->load_save();
  EXPECT_EQ(g->data.get_int("credits", 0), 12);  // reals read as whole numbers
  g->save();
  // With exceptions off, a failed parse gives a discarded value, which is not an object, so the
  // next check also catches a missing or broken file.
  Json back = Json::parse(read_file(), nullptr, false);
  ASSERT_TRUE(back.is_object());
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(back["from_a_newer_version"], (Json{{"x", {1, 2}}}));
  EXPECT_NE(read_file().find("\n  \""), std::string::npos);  // two-space indentation
}

TEST_F(ProfileFixture, NumbersOfTheWrongTypeReadAsDefaults) {
  write_file(R"({"owned": {}, "credits": "lots", "threat": [3], "auto_aim": "yes", "revive_tokens": 1.0})");
  auto g = desktop_game();
  g->load_save();
  // A value of the wrong type gives the caller's fallback, as if the key were missing. Only 1.0 is
  // accepted below, since a real number can be read as a whole one.
  EXPECT_EQ(g->data.get_int("credits", 0), 0);
  EXPECT_EQ(g->data.get_int("threat", 1), 1);
  EXPECT_TRUE(g->data.get_bool("auto_aim", true));
  EXPECT_EQ(g->data.get_int("revive_tokens", 0), 1);
}

TEST_F(ProfileFixture, UnreadableFileIsKeptAsideNotOverwritten) {
  // The first text is cut off, while the other two are valid JSON. A profile must be a record, so
  // all three count as unreadable.
  const char* broken[] = {R"({"credits": 99, "owned": )", "[1, 2, 3]", "42"};
  for (const char* text : broken) {
    write_file(text);
    auto g = desktop_game();
    g->load_save();
    EXPECT_FALSE(g->data.get_bool("all_missions", false)) << text;  // no migration ran
    EXPECT_FALSE(FileSystem::exists(path)) << text;
  }
  // The files set aside are numbered so that a later one does not replace an earlier one, and each
  // keeps its exact text.
  EXPECT_EQ(FileSystem::read_text(path + ".bad").value_or(""), R"({"credits": 99, "owned": )");
  EXPECT_EQ(FileSystem::read_text(path + ".bad.1").value_or(""), "[1, 2, 3]");
  EXPECT_EQ(FileSystem::read_text(path + ".bad.2").value_or(""), "42");
}

TEST_F(ProfileFixture, CrashBetweenWriteAndRenameKeepsTheOldProfile) {
  write_file(R"({"owned": {}, "credits": 500})");
  auto g = desktop_game();
  g->load_save();
  g->data.set("credits", 1);
  // Returning false stops the save after the new text is written but before it takes the place of
  // the profile, as a crash would.
  FileSystem::set_before_rename_hook([](const std::string&) { return false; });
  g->save();
  // The hook is shared by the whole process, so it has to be cleared or the saves of later tests
  // would stop as well.
  FileSystem::set_before_rename_hook(nullptr);
  auto again = desktop_game();
  again->load_save();
  EXPECT_EQ(again->data.get_int("credits", 0), 500);
}

TEST_F(ProfileFixture, SeedOverrideWritesNothingAnywhere) {
  FakeWebBridge* page = nullptr;
  auto g = web_game(page);
  // Without this function the page could not be called at all, and the empty call list below would
  // prove nothing.
  page->define_function("zorvatSave");
  g->seed_override = 1;
  g->save();
  EXPECT_FALSE(FileSystem::exists(path));
  EXPECT_TRUE(page->calls().empty());
  g->seed_override = 0;
  g->save();
  EXPECT_TRUE(FileSystem::exists(path));
  // Exactly one call shows that the save made under the seed override was not kept back and sent
  // later.
  ASSERT_EQ(page->calls().size(), 1u);
  const auto& arg = std::get<std::string>(page->calls()[0].args.at(0));
  EXPECT_EQ(arg.find('\n'), std::string::npos);  // compact text for the page
  EXPECT_TRUE(Json::parse(arg, nullptr, false).is_object());
}

TEST_F(ProfileFixture, PageProfileTakesThePlaceOfTheFile) {
  struct Case { const char* page_text; int want_credits; };
  const Case cases[] = {
      {"  {}\n ", 0},                        // fresh, the file stays unread
      {"{not json", 0},                      // fresh too, and the file is still not read
      {R"({"owned": {}, "credits": 7})", 7},
      {"", 500},                             // nothing from the page: the file counts
  };
  for (const auto& c : cases) {
    // The 500 marks the file: reading 500 means the file was used, and 0 means that defaults were.
    write_file(R"({"owned": {}, "credits": 500})");
    FakeWebBridge* page = nullptr;
    auto g = web_game(page);
    page->set_global("ZORVAT_SAVE", std::string(c.page_text));
    g->load_save();
    EXPECT_EQ(g->data.get_int("credits", -1), c.want_credits) << c.page_text;
    EXPECT_EQ(read_file(), R"({"owned": {}, "credits": 500})") << "the local file is untouched";
  }
}

TEST_F(ProfileFixture, GuestAndAccountComeFromThePageOnly) {
  FakeWebBridge* page = nullptr;
  auto g = web_game(page);
  EXPECT_FALSE(g->web_guest());
  page->set_global("ZORVAT_GUEST", std::string("true"));  // text, not the boolean
  EXPECT_FALSE(g->web_guest());
  page->set_global("ZORVAT_GUEST", true);
  EXPECT_TRUE(g->web_guest());
  page->set_global("ZORVAT_EMAIL", std::string("pilot@example.com"));
  EXPECT_EQ(g->web_account(), "pilot@example.com");
  // A desktop game has no page to ask, so it is not a guest and its account is empty.
  auto d = desktop_game();
  EXPECT_FALSE(d->web_guest());
  EXPECT_EQ(d->web_account(), "");
}

TEST_F(ProfileFixture, GunRankFromMastery) {
  // The first value is usable and gives rank 3. Text in place of a number, or a gun without an
  // entry, gives the lowest rank, 1.
  write_file(R"({"owned": {}, "mastery": {"pulse": 300, "rail": "much"}})");
  auto g = desktop_game();
  g->load_save();
  EXPECT_EQ(g->gun_xp("pulse"), 300);
  EXPECT_EQ(g->gun_rank("pulse"), 3);
  EXPECT_EQ(g->gun_rank("rail"), 1);
  EXPECT_EQ(g->gun_rank("never_fired"), 1);
}

TEST_F(ProfileFixture, RandomAndTruncatedProfilesNeverBreakTheLoad) {
  // Pieces of real profiles, cut and shuffled: every load must end with catalogue ids only.
  const std::string good =
      R"({"credits": 900, "owned": {"gun": ["rail", "pulse"], "callins": ["napalm", "emp"]},)"
      R"( "loadout": {"gun": "rail", "gadget": "dome", "zorvation": "swarm", "melee": "fist",)"
      R"( "missile": "hunter", "callins": ["napalm", "emp", "orbital", "turret"]},)"
      R"( "stars": {"earth_01": [true, false, true]}, "chips": {"fitted": [1, 2]}, "daily": 5,)"
      R"( "mastery": {"rail": 1e300}, "lifetime": [], "best": {"earth_01": -4}})";
  const char* junk[] = {"null", "[]", "{}", "\"x\"", "-1e999", "true", "{\"a\":{}}", "[[[[", "\xff\xfe"};
  // The fixed seed makes every run try the same thousand texts, so a failure can be repeated.
  Rng rng(2026);
  for (int i = 0; i < 1000; ++i) {
    std::string text;
    switch (i % 3) {
      // The + 1 lets the cut fall at the very end, so the length runs from nothing to the whole
      // text.
      case 0: text = good.substr(0, static_cast<std::size_t>(rng.index(static_cast<int>(good.size()) + 1))); break;
      case 1: {
        text = good;
        for (int k = 0; k < 4; ++k) {
          auto at = static_cast<std::size_t>(rng.index(static_cast<int>(text.size())));
          // The 9 must match the number of entries in junk. Positions are drawn from the text as
          // it has grown, so one piece can land inside an earlier one.
          text.insert(at, junk[rng.index(9)]);
        }
        break;
      }
      default:
        for (int k = 0; k < 40; ++k) text += static_cast<char>(rng.randi_range(1, 255));
    }
    write_file(text);
    auto g = desktop_game();
    g->load_save();
    Json lo = loadout_of(*g);
    ASSERT_TRUE(lo.is_object()) << text;
    // This checks types only. With the junk pieces in it, a loadout can hold nulls, lists or
    // records where a string belongs.
    for (const char* key : {"gun", "gadget", "zorvation", "melee", "missile"}) ASSERT_TRUE(lo[key].is_string()) << text;
    ASSERT_TRUE(lo["callins"].is_array()) << text;
    ASSERT_GE(lo["callins"].size(), 3u) << text;
    g->save();  // and it writes back out
    // Clears the files set aside, so they do not pile up over a thousand rounds.
    std::filesystem::remove(path + ".bad");
    for (int n = 1; n < 5; ++n) std::filesystem::remove(path + ".bad." + std::to_string(n));
  }
}

TEST_F(ProfileFixture, ProfilesNestedPastTheBoundAreKeptAsideAndTheGameStarts) {
  // A reader that calls itself once per level could run out of stack on this, so the depth has to
  // be refused before it gets that far.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string deep_record = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
    return s + "1" + std::string(100000, '}');
  }();
  struct Case { const char* label; std::string text; };
  // The outer record counts as a level. With 64 lists inside it the depth is 65 and the profile is
  // refused, while the 63 lists tried after the loop make 64 and load.
  const Case cases[] = {
      {"nested lists under a key", R"({"owned": {}, "credits": 5, "junk": )" + deep + "}"},
      {"nested records under a key", R"({"owned": {}, "credits": 5, "junk": )" + deep_record + "}"},
      {"nested lists in the loadout", R"({"owned": {}, "loadout": {"callins": )" + deep + "}}"},
      {"one level past the bound", R"({"junk": )" + std::string(64, '[') + std::string(64, ']') + "}"},
  };
  for (const auto& c : cases) {
    write_file(c.text);
    auto g = desktop_game();
    g->load_save();
    // The text holds 5 credits in the first two cases, so 0 shows that the profile was refused
    // whole and not read up to the deep part.
    EXPECT_EQ(g->data.get_int("credits", -1), 0) << c.label;
    EXPECT_FALSE(g->data.has("junk")) << c.label;
    EXPECT_FALSE(FileSystem::exists(path)) << c.label;
    EXPECT_EQ(FileSystem::read_text(path + ".bad").value_or(""), c.text) << c.label;
    g->save();
    EXPECT_TRUE(FileSystem::exists(path)) << c.label;
    // The next case looks for its text under .bad again, and a leftover would push it to .bad.1.
    std::filesystem::remove(path + ".bad");
  }
  // At the bound itself the profile still loads, odd key and all.
  write_file(R"({"owned": {}, "credits": 5, "junk": )" + std::string(63, '[') + std::string(63, ']') + "}");
  auto g = desktop_game();
  g->load_save();
  EXPECT_EQ(g->data.get_int("credits", -1), 5);
  EXPECT_TRUE(g->data.has("junk"));
}

TEST_F(ProfileFixture, AnUnreadablePageProfileIsReportedAndNeverSavedOver) {
  const char* unreadable[] = {"{not json", "[1, 2]", "\"text\""};
  for (const char* text : unreadable) {
    FakeWebBridge* page = nullptr;
    auto g = web_game(page);
    page->define_function("zorvatSave");
    page->set_global("ZORVAT_SAVE", std::string(text));
    ::testing::internal::CaptureStderr();
    g->load_save();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the profile from the page could not be read"), std::string::npos) << text;
    g->data.set("credits", 40);
    // Saving twice shows that the page's copy stays protected after the first save too.
    g->save();
    g->save();
    EXPECT_TRUE(page->calls().empty()) << text << ": the page's copy was saved over";
    EXPECT_TRUE(FileSystem::exists(path)) << text << ": the local file is still written";
    // Removed so that the file check in the next round can only pass through that round's own
    // save.
    std::filesystem::remove(path);
  }
  // A readable page profile is still handed back after every save.
  FakeWebBridge* page = nullptr;
  auto g = web_game(page);
  page->define_function("zorvatSave");
  page->set_global("ZORVAT_SAVE", std::string(R"({"owned": {}, "credits": 7})"));
  g->load_save();
  g->save();
  ASSERT_EQ(page->calls().size(), 1u);
  EXPECT_EQ(page->calls()[0].name, "zorvatSave");
}

TEST_F(ProfileFixture, CountersAtTheirMaximumLoadAndSave) {
  const int max = SaveData::COUNTER_MAX;
  // The owned record keeps the migration from running, so the values can be compared unchanged at
  // the end.
  Json profile = {{"owned", Json::object()},
                  {"credits", max},
                  {"mastery", {{"pulse", max}}},
                  {"lifetime", {{"kills", max}, {"takedowns", max}, {"wins", max}, {"missions", max}}},
                  {"daily", {{"last", "2026-01-01"}, {"streak", max}}}};
  write_file(profile.dump());
  auto g = desktop_game();
  g->load_save();
  EXPECT_EQ(g->data.get_int("credits", 0), max);
  EXPECT_EQ(g->gun_xp("pulse"), max);
  // The rank stops at 10 even for the largest possible experience, and working it out must not
  // overflow.
  EXPECT_EQ(g->gun_rank("pulse"), 10);
  g->save();
  auto again = desktop_game();
  again->load_save();
  // Whole records are compared after a save and a second load, so a nested counter that wrapped or
  // was cut would show.
  for (const char* key : {"credits", "mastery", "lifetime", "daily"})
    EXPECT_EQ(again->data.root[key], profile[key]) << key;
}

TEST_F(ProfileFixture, CallsignIsCleanedWhenTheProfileIsRead) {
  // The raw string leaves the escapes to the JSON parser, which turns them into a bell and a line
  // break. These and the bars vanish without a space in their place, the leading blanks are
  // trimmed, and the rest is cut to 24 characters.
  write_file(R"({"owned": {}, "callsign": "  NEON\u0007 VIPER|9|9\nTHAT GOES ON AND ON AND ON"})");
  auto g = desktop_game();
  g->load_save();
  EXPECT_EQ(g->data.get_text("callsign", "?"), "NEON VIPER99THAT GOES ON");
}
