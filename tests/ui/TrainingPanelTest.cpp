/*
 * Checks that the training card shows the running lesson in key or touch wording and follows the
 * tutorial to the next step. Each round starts a new training mission and sets up a second panel
 * on the same tutorial with the wanted wording.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.hpp"
#include "tests/ui/MissionUiFixture.hpp"
#include "ui/mission/Hud.hpp"
#include "ui/mission/TrainingPanel.hpp"
#include "world/Tutorial.hpp"

using namespace zorvat;
using zorvat::test::MissionUiTest;

namespace {

class TrainingPanelTest : public MissionUiTest {};

TEST_F(TrainingPanelTest, ShowsTheRunningLessonInKeyOrTouchWords) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch);
    World* w = start("training");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->tutorial);
    auto* hud = dynamic_cast<Hud*>(w->hud.get());
    ASSERT_NE(hud, nullptr);
    auto* panel = dynamic_cast<TrainingPanel*>(hud->training_panel.get());
    ASSERT_NE(panel, nullptr);
    // The card reads the touch flag when it is put up; set it and show again as a new lesson would.
    hud->touch_mode = touch;
    TrainingPanel* fresh = w->add_child(std::make_unique<TrainingPanel>());
    fresh->setup(*w->tutorial.get(), *game, touch);
    EXPECT_EQ(panel->title->get_text(), "STEP 1 OF 7 · MOVE");
    const TutorialStep& move = Tutorial::STEPS[0];
    EXPECT_EQ(fresh->lesson->get_text(), std::string(touch ? move.touch : move.pc));
    w->tutorial->next_step();
    // The card isn't told of the new step directly here; it gets this time to pick up the change
    // from the tutorial it was set up with.
    run(0.1);
    EXPECT_EQ(fresh->title->get_text(), "STEP 2 OF 7 · SILENT TAKEDOWN");
    EXPECT_EQ(w->tutorial->highlight(), "melee");
  }
}

}  // namespace
