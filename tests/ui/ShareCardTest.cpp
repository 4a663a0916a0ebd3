#include <cstdlib>

#include "FrontFixture.hpp"
#include "engine/ui/Label.hpp"
#include "ui/front/ShareCard.hpp"

namespace zorvat::test {
namespace {

std::tm at(int year, int mon, int day, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

class ShareCardTest : public FrontFixture {
 protected:
  void SetUp() override {
    FrontFixture::SetUp();
    pictures = dir / "pictures";
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_PICTURES_DIR");
    FrontFixture::TearDown();
  }
  ShareCard* open_card(const Json& result) {
    if (!game) make_game();
    auto c = std::make_unique<ShareCard>();
    c->game = game;
    c->result = result;
    card = gui->add_child(std::move(c));
    run(0.1);
    return card;
  }
  bool shows(const std::string& text) {
    bool found = false;
    each_control(card, [&](Control& c) {
      if (auto* l = dynamic_cast<Label*>(&c); l && l->get_text() == text) found = true;
    });
    return found;
  }
  static std::vector<std::uint8_t> pixels(int w, int h) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200);
  }

  std::filesystem::path pictures;
  ShareCard* card = nullptr;
};

TEST(ShareCardText, BestMomentTakesTheFirstThatApplies) {
  struct Case {
    Json r;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{{"best_multi", 4}, {"takedowns", 5}}, "MULTI-KILL ×4"},
      {{{"best_multi", 3}, {"takedowns", 5}}, "5 SILENT TAKEDOWNS"},
      {{{"victory", true}, {"threat", 7}, {"takedowns", 2}, {"kills", 30}}, "BEAT LEVEL 7"},
      {{{"victory", false}, {"threat", 7}, {"takedowns", 2}, {"kills", 30}}, "30 KILLS"},
      {{{"victory", true}, {"threat", 6}, {"kills", 9}}, "9 KILLS"},
      {Json::object(), "0 KILLS"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareCard::best_moment(c.r), c.line) << c.r.dump();
  EXPECT_EQ(ShareCard::time_text({{"time", 185.4}}), "3:05");
  EXPECT_EQ(ShareCard::outcome_line({{"victory", false}, {"map", "earth_01"}, {"threat", 3}}).rfind("WENT DOWN FIGHTING · ", 0), 0u);
}

TEST(ShareCardText, PictureNameIsTheLocalDateAndTime) {
  EXPECT_EQ(ShareCard::picture_name(at(2076, 5, 4, 13, 7, 9)), "ZORVAT_2076-05-04T13-07-09.png");
}

// The card shows the mission and the profile's totals; a profile without a callsign gets one.
TEST_F(ShareCardTest, ShowsTheMissionAndADrawnCallsign) {
  make_game();
  game->data.set("callsign", "");
  game->data.record("lifetime") = {{"wins", 12}, {"kills", 840}};
  open_card({{"victory", true}, {"map", "earth_02"}, {"threat", 4}, {"kills", 41}, {"takedowns", 3}, {"time", 185.4}});
  const std::string name = game->data.get_text("callsign", "");
  EXPECT_FALSE(name.empty());
  for (const std::string& t : {std::string("ZORVAT"), std::string("MECH PILOT · 2076"), name,
                               std::string("3 SILENT TAKEDOWNS"), std::string("3:05"), std::string("41"),
                               std::string("MISSIONS WON: 12 · TOTAL KILLS: 840"),
                               std::string("Play ZORVAT on Android and PC"),
                               std::string("Tip: SAVE PICTURE puts the card in your Pictures folder.")})
    EXPECT_TRUE(shows(t)) << t;
  EXPECT_NE(find_button(card, "SAVE PICTURE"), nullptr);
  EXPECT_TRUE(card->close_button()->has_focus());

  // NEW NAME draws, shows and saves another.
  card->new_name();
  EXPECT_EQ(card->callsign_label()->get_text(), game->data.get_text("callsign", ""));
  EXPECT_EQ(json::get_text(saved_profile(), "callsign", ""), game->data.get_text("callsign", ""));
}

// SAVE PICTURE hides the buttons and the hint for the frame it takes, shows them again, and
// writes a PNG into the pictures folder, which is made when missing.
TEST_F(ShareCardTest, SavePictureTakesTheNextFrameWithoutButtons) {
  std::filesystem::create_directories(dir / "sfx");
  std::ofstream(dir / "sfx" / "objective.wav") << "x";
  open_card({{"victory", true}});
  std::vector<std::string> saved;
  card->picture_saved.connect([&](const std::string& p) { saved.push_back(p); });
  const int before = sounds_played();

  card->save_picture();
  EXPECT_TRUE(tree.frame_grab().pending());
  // What the frame shows: neither the buttons nor the hint.
  EXPECT_FALSE(card->buttons_row()->is_visible_in_tree());
  EXPECT_FALSE(card->hint_label()->is_visible_in_tree());
  card->save_picture();  // a second press while one is under way does nothing
  tree.frame_grab().deliver(32, 18, pixels(32, 18));
  EXPECT_FALSE(tree.frame_grab().pending());
  EXPECT_TRUE(card->buttons_row()->is_visible_in_tree());
  EXPECT_TRUE(card->hint_label()->is_visible_in_tree());

  ASSERT_EQ(saved.size(), 1u);
  ASSERT_FALSE(saved[0].empty());
  const std::filesystem::path file(saved[0]);
  EXPECT_EQ(file.parent_path(), pictures);
  EXPECT_EQ(file.filename().string().rfind("ZORVAT_", 0), 0u);
  auto bytes = FileSystem::read_bytes(saved[0]);
  ASSERT_TRUE(bytes && bytes->size() > 8);
  EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
  EXPECT_GT(sounds_played(), before);
}

// A failed read-back or write says so with an empty path and no sound.
TEST_F(ShareCardTest, AFailedPictureGivesAnEmptyPath) {
  open_card({{"victory", true}});
  std::string got = "unset";
  card->picture_saved.connect([&](const std::string& p) { got = p; });
  card->save_picture();
  tree.frame_grab().deliver(0, 0, {});
  EXPECT_EQ(got, "");
  EXPECT_TRUE(card->chrome_shown());

  // A pictures "folder" that is a file cannot be written into.
  std::ofstream(dir / "blocked") << "x";
  ::setenv("XDG_PICTURES_DIR", (dir / "blocked").c_str(), 1);
  const std::string path = ShareCard::store_picture(*game, 4, 4, pixels(4, 4), at(2076, 5, 4, 13, 7, 9));
  EXPECT_TRUE(path.empty() || std::filesystem::path(path).parent_path() != dir / "blocked") << path;
}

// Two pictures in one second keep both: the second gets a name of its own.
TEST_F(ShareCardTest, TwoPicturesInOneSecondGetDistinctNames) {
  make_game();
  const std::tm when = at(2076, 5, 4, 13, 7, 9);
  const std::string first = ShareCard::store_picture(*game, 4, 4, pixels(4, 4), when);
  const std::string second = ShareCard::store_picture(*game, 4, 4, pixels(4, 4), when);
  const std::string third = ShareCard::store_picture(*game, 4, 4, pixels(4, 4), when);
  EXPECT_EQ(first, (pictures / "ZORVAT_2076-05-04T13-07-09.png").string());
  EXPECT_EQ(second, (pictures / "ZORVAT_2076-05-04T13-07-09 (2).png").string());
  EXPECT_EQ(third, (pictures / "ZORVAT_2076-05-04T13-07-09 (3).png").string());
  for (const std::string& p : {first, second, third}) EXPECT_TRUE(FileSystem::is_file(p)) << p;
}

// In the web build the picture is handed to the browser as a download of that name.
TEST_F(ShareCardTest, TheWebBuildDownloadsThePicture) {
  make_game(true);
  open_card({{"victory", true}});
  EXPECT_TRUE(shows("Tip: SAVE PICTURE downloads the card."));
  const std::string name = ShareCard::store_picture(*game, 4, 4, pixels(4, 4), at(2076, 5, 4, 13, 7, 9));
  EXPECT_EQ(name, "ZORVAT_2076-05-04T13-07-09.png");
  ASSERT_EQ(fake->downloads().size(), 1u);
  EXPECT_EQ(fake->downloads()[0].filename, name);
  EXPECT_EQ(fake->downloads()[0].mime, "image/png");
  EXPECT_FALSE(std::filesystem::exists(pictures / name));
}

// On a phone there is no SAVE PICTURE; a press on the card hides the buttons and the hint.
TEST_F(ShareCardTest, OnAPhoneTheCardOnlyHidesItsButtons) {
  FakeWebBridge phone("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Mobile Safari/537.36");
  EXPECT_TRUE(ShareCard::is_phone(phone));
  EXPECT_EQ(ShareCard::hint_text(phone), "Tap the card to hide the buttons, then take a screenshot to share it.");
  FakeWebBridge desktop;
  EXPECT_FALSE(ShareCard::is_phone(desktop));

  // The card itself, in the web build on an Android phone.
  auto page = std::make_unique<FakeWebBridge>(
      "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Mobile Safari/537.36");
  page->set_available(true);
  fake = page.get();
  game = tree.root()->add_child(std::make_unique<Game>(std::move(page), path));
  ASSERT_TRUE(load_package_fonts(*game));
  rec = play_on_recorder(*game, dir.string());
  open_card({{"victory", true}});
  EXPECT_EQ(find_button(card, "SAVE PICTURE"), nullptr);
  EXPECT_NE(find_button(card, "NEW NAME"), nullptr);
  EXPECT_TRUE(shows("Tap the card to hide the buttons, then take a screenshot to share it."));
  ASSERT_TRUE(card->chrome_shown());
  mouse_button({600.0f, 200.0f}, true);
  mouse_button({600.0f, 200.0f}, false);
  run(0.05);
  EXPECT_FALSE(card->chrome_shown());
  EXPECT_FALSE(card->hint_label()->is_visible_in_tree());
  mouse_button({600.0f, 200.0f}, true);
  mouse_button({600.0f, 200.0f}, false);
  run(0.05);
  EXPECT_TRUE(card->chrome_shown());
}

}  // namespace
}  // namespace zorvat::test
