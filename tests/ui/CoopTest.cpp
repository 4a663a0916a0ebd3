/*
 * Checks the co-op screen inside the main router: each way of leaving it returns to the hub, and
 * its host button starts with the focus.
 */
#include "FrontFixture.hpp"
#include "ui/front/Coop.hpp"

namespace zorvat::test {
namespace {

class CoopTest : public FrontFixture {
 protected:
  // "BACK" emits the button's signal directly, "Escape" sends a real key, and other text sends a
  // mouse press and release at the button's centre.
  void leave(const std::string& how) {
    Button* b = find_button(main->current(), "‹ BACK");
    if (how == "BACK") {
      b->pressed.emit();
    } else if (how == "Escape") {
      tap_key(SDL_SCANCODE_ESCAPE);
    } else {
      mouse_button(b->get_global_rect().center(), true);
      mouse_button(b->get_global_rect().center(), false);
    }
  }
};

// Until the lobby is built the screen must still lead back: by its button and by the cancel key.
TEST_F(CoopTest, BackAndEscapeReturnToTheHub) {
  make_main(nullptr, nullptr, real_screen<Coop>());
  // One router serves all three rounds, so reopening the screen after leaving is tested too.
  for (const std::string name : {"BACK", "Escape", "click"}) {
    main->show_coop();
    run(0.1);
    ASSERT_EQ(current(), "Coop") << name;
    ASSERT_NE(find_button(main->current(), "‹ BACK"), nullptr) << name;
    leave(name);
    run(0.1);
    EXPECT_EQ(current(), "hangar") << name;
  }
}

TEST_F(CoopTest, HostAGameHoldsTheFocusSoTheKeyboardCanHost) {
  make_main(nullptr, nullptr, real_screen<Coop>());
  main->show_coop();
  run(0.1);
  auto* coop = dynamic_cast<Coop*>(main->current());
  ASSERT_NE(coop, nullptr);
  Button* host = find_button(coop, Coop::HOST_TEXT);
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->has_focus());
}

}  // namespace
}  // namespace zorvat::test
