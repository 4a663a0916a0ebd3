#include "FrontFixture.hpp"
#include "engine/ui/Label.hpp"
#include "ui/Debrief.hpp"

namespace zorvat::test {
namespace {

class DebriefTest : public FrontFixture {
 protected:
  Debrief* open(const Json& result) {
    if (!main) make_main(nullptr, nullptr, nullptr, real<Debrief>());
    game->last_result = result;
    game->mission_over.emit(result);
    run(1.5);
    return dynamic_cast<Debrief*>(main->current());
  }
  bool shows(const std::string& text) {
    bool found = false;
    each_control(main->current(), [&](Control& c) {
      if (auto* l = dynamic_cast<Label*>(&c); l && l->get_text() == text) found = true;
    });
    return found;
  }
};

// The outcome and the mission's numbers come from the booked result; missing keys read as defaults.
TEST_F(DebriefTest, ShowsTheOutcomeAndTheNumbersOfTheResult) {
  struct Case {
    Json result;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {{{"victory", true}, {"map", "earth_02"}, {"threat", 5}, {"time", 125.9}, {"relays", 3}, {"kills", 41},
        {"takedowns", 2}, {"credits", 380}},
       {"MISSION COMPLETE", "3 objectives · 41 kills · 2 takedowns · 02:05", "+380"}},
      {{{"victory", false}}, {"MISSION FAILED", "0 objectives · 0 kills · 0 takedowns · 00:00", "+0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result.dump());
    ASSERT_NE(open(c.result), nullptr);
    for (const std::string& line : c.lines) EXPECT_TRUE(shows(line)) << line;
  }
}

// CONTINUE holds the focus, so the keyboard alone leaves the screen, and it leads to the hub once.
TEST_F(DebriefTest, ContinueHoldsTheFocusAndLeadsToTheHub) {
  Debrief* d = open({{"victory", true}});
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->continue_button(), nullptr);
  EXPECT_TRUE(d->continue_button()->has_focus());
  tap_key(SDL_SCANCODE_RETURN);
  run(0.1);
  EXPECT_EQ(current(), "hangar");
}

}  // namespace
}  // namespace zorvat::test
