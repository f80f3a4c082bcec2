/*
 * Checks how the game controller moves between levels, and above all that scene, level index,
 * saved level, loading guard and screen cover stay in step. The levels run House_1, LevelB, LevelC
 * with indices 0, 1 and 2. Moving to the next level raises the guard and the index at once, fades
 * for about a second, loads the scene, saves it, then uncovers the screen. Tests stop partway by
 * advancing the clock, or call Settle to let the change finish.
 */
#include "tests/game/GameFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "game/core/SaveManager.h"

using Saves = std::vector<std::string>;

namespace {
// Gives the scene names in the order they were saved, so a test can catch a double or early save
// that the final saved value would hide. The prefix "Saving scene: " is 14 characters long, hence
// substr(14).
Saves SavedLines(const engine::LogCapture& log) {
    Saves out;
    for (auto& t : log.Texts())
        if (t.rfind("Saving scene: ", 0) == 0) out.push_back(t.substr(14));
    return out;
}
}  // namespace

TEST_F(GameFixture, StartingInALevelTakesItsIndexAndSavesOnlyAwayFromTheFirst) {
    ASSERT_NO_FATAL_FAILURE(Start("House_1"));
    EXPECT_EQ(gc().CurrentSceneIndex(), 0);
    EXPECT_TRUE(SavedLines(log).empty());
    EXPECT_TRUE(log.Contains("LevelController set for this scene."));
    t->Restart();
    ASSERT_NO_FATAL_FAILURE(Start("LevelC"));
    EXPECT_EQ(gc().CurrentSceneIndex(), 2);
    EXPECT_EQ(Saved(), "LevelC");
}

TEST_F(GameFixture, DoorUsedTwiceDuringOneFadeLoadsOnceAndAdvancesOnce) {
    ASSERT_NO_FATAL_FAILURE(Start("House_1"));
    gc().LoadNextLevel();
    // At 0.3 s the first change is still fading out, so both later requests meet the guard and are
    // dropped. Had the second door counted, the index would be 2 instead of 1.
    t->Seconds(0.3);
    gc().LoadNextLevel();
    gc().LoadLevelByName("LevelC");
    Settle();
    EXPECT_EQ(Scene(), "LevelB");
    EXPECT_EQ(gc().CurrentSceneIndex(), 1);
    EXPECT_EQ(SavedLines(log), Saves{"LevelB"});
    EXPECT_FALSE(gc().isLoading());
}

TEST_F(GameFixture, TheNextLevelIsSavedOnlyOnceItHasLoaded) {
    Start("LevelB");
    gc().LoadNextLevel();
    t->Seconds(0.5);
    EXPECT_EQ(Scene(), "LevelB");
    // The index already points at the level being loaded while the old scene is still shown. Code
    // that needs the level on screen cannot rely on it during a fade.
    EXPECT_EQ(gc().CurrentSceneIndex(), 2);
    EXPECT_EQ(SavedLines(log), Saves{"LevelB"}) << "nothing saved while the screen fades out";
    // Brings the total to 1.05 s, just past the one-second fade, so the load has happened and the
    // save with it.
    t->Seconds(0.55);
    EXPECT_EQ(Scene(), "LevelC");
    EXPECT_EQ(SavedLines(log), (Saves{"LevelB", "LevelC"}));

    // A game that dies during the fade starts again at the level it was playing.
    gc().LoadPreviousLevel();
    t->Seconds(0.5);
    t->Restart();
    EXPECT_EQ(Saved(), "LevelC");
}

TEST_F(GameFixture, FadeCoversTheScreenAroundTheLoad) {
    ASSERT_NO_FATAL_FAILURE(Start("House_1"));
    auto* cover = (*t)->Find("Persistent/Transition/Canvas/Cover")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(cover->color.a, 0);
    gc().LoadNextLevel();
    t->Seconds(0.5);
    // Half of the one-second fade gives an alpha of 0.5. The tolerance allows for a few frames
    // either way.
    EXPECT_NEAR(cover->color.a, 0.5, 0.05);
    EXPECT_EQ(Scene(), "House_1");
    t->Seconds(0.55);
    EXPECT_EQ(Scene(), "LevelB") << "loaded once the screen is covered";
    EXPECT_GT(cover->color.a, 0.9);
    Settle();
    EXPECT_FLOAT_EQ(cover->color.a, 0);
}

TEST_F(GameFixture, PastTheLastLevelWrapsToTheFirst) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelC"));
    gc().LoadNextLevel();
    Settle();
    EXPECT_TRUE(log.Contains("No more levels!"));
    EXPECT_EQ(Scene(), "House_1");
    // Arriving at the first level by wrapping does save it, whereas starting the game there does
    // not.
    EXPECT_EQ(Saved(), "House_1");
    gc().LoadPreviousLevel();
    t->Frames(1);
    EXPECT_TRUE(log.Contains("Already at the first level!"));
    // A request refused at the first level must not leave the guard up, or every later load would
    // be dropped.
    EXPECT_FALSE(gc().isLoading());
}

TEST_F(GameFixture, ScenesOutsideTheLevelsLeaveIndexAndSaveAlone) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    // Neither scene is a level, so the index stays at 1 and the only save is the one made when
    // LevelB started.
    for (const char* name : {"Restart", "MainMenu"}) {
        SCOPED_TRACE(name);
        gc().LoadLevelByName(name);
        Settle();
        EXPECT_EQ(Scene(), name);
        EXPECT_EQ(gc().CurrentSceneIndex(), 1);
    }
    EXPECT_EQ(SavedLines(log), Saves{"LevelB"});
}

TEST_F(GameFixture, UnlistedSceneCountsAsTheFirstLevel) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    gc().LoadLevelByName("Plain");
    Settle();
    EXPECT_EQ(Scene(), "Plain");
    // A scene that is neither a level nor one of the known screens sets the index to 0, and the
    // save then names House_1 rather than the scene itself.
    EXPECT_EQ(gc().CurrentSceneIndex(), 0);
    EXPECT_EQ(Saved(), "House_1");
    EXPECT_TRUE(log.Contains("No LevelController found in the scene!"));
    EXPECT_FALSE(gc().CanPlayerEnterNextLevel());
    EXPECT_TRUE(log.Contains("No LevelController assigned."));
}

TEST_F(GameFixture, RefusedLoadReleasesTheGuardAndKeepsTheSavedLevel) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    for (const char* bad : {"Broken", "NotInTheBuildList"}) {
        SCOPED_TRACE(bad);
        gc().LoadLevelByName(bad);
        // The fade runs before the load is refused, so the controller has to undo a change already
        // under way: guard down, index still 1, save untouched.
        Settle();
        EXPECT_EQ(Scene(), "LevelB");
        EXPECT_FALSE(gc().isLoading());
        EXPECT_EQ(gc().CurrentSceneIndex(), 1);
        EXPECT_EQ(Saved(), "LevelB");
    }
    gc().LoadNextLevel();
    Settle();
    EXPECT_EQ(Scene(), "LevelC") << "loads work again";
}

TEST_F(GameFixture, RestartFromSavedLevelReloadsItWithFades) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    gc().LoadLevelByName("Restart");
    Settle();
    gc().RestartFromLastSavedLevel();
    EXPECT_TRUE(log.Contains("Restarting saved level: LevelB"));
    // Half a second is inside the fade, so the restart screen must still be there. An immediate
    // load would already show LevelB.
    t->Seconds(0.5);
    EXPECT_EQ(Scene(), "Restart") << "behind a fade";
    Settle();
    EXPECT_EQ(Scene(), "LevelB");
}

TEST_F(GameFixture, NothingOrSomethingUnknownSavedStartsTheFirstLevelFromAnywhere) {
    for (std::string saved : {"", "Broken", "../../evil"}) {
        SCOPED_TRACE(saved);
        // A fresh runtime for each value, with the store filled before Start, so the controller
        // finds the value from its first frame on.
        t = std::make_unique<TestRuntime>(Assets());
        (*t)->store().SetString("LEVEL", saved);
        ASSERT_NO_FATAL_FAILURE(Start("Boot"));
        gc().LoadLevelByName("Restart");
        Settle();
        ASSERT_EQ(Scene(), "Restart");
        gc().RestartFromLastSavedLevel();
        // One frame is enough because the first level loads without a fade, unlike a valid saved
        // level.
        t->Frames(1);
        EXPECT_EQ(Scene(), "House_1") << "the first level, not the scene after the restart screen";
        EXPECT_EQ(Saved(), "House_1");
        if (!saved.empty()) {
            EXPECT_TRUE(log.Contains("is not a level of this game"));
        }
    }
}

TEST_F(GameFixture, NewGameStartsProgressAfresh) {
    (*t)->store().SetString("LEVEL", "LevelC");
    ASSERT_NO_FATAL_FAILURE(Start("MainMenu"));
    // The older save, LevelC, has to be overwritten on arrival, even though merely starting in
    // House_1 saves nothing.
    gc().LoadFirstLevel();
    t->Frames(1);
    EXPECT_EQ(Scene(), "House_1");
    EXPECT_EQ(Saved(), "House_1") << "continue never returns to the older game";
}

TEST_F(GameFixture, DirectEntriesKeepTheIndexOnTheLevelBeingPlayed) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelC"));
    // The credits' restart and the pause menu go around the sequencer.
    (*t)->scenes().LoadScene("MainMenu");
    t->Frames(1);
    (*t)->scenes().LoadScene("House_1");
    t->Frames(1);
    // The index follows the scene that arrived, although the controller did not ask for it. Left
    // at 2, the next step would wrap to House_1 again instead of going on to LevelB.
    EXPECT_EQ(gc().CurrentSceneIndex(), 0);
    gc().LoadNextLevel();
    Settle();
    EXPECT_EQ(Scene(), "LevelB") << "never skips or repeats a level";
}

TEST_F(GameFixture, DevelopmentKeysOnlyInDevelopmentRuns) {
    ASSERT_NO_FATAL_FAILURE(Start("House_1"));
    (*t)->input().FeedKey(engine::KeyCode::N, true);
    Settle();
    EXPECT_EQ(Scene(), "House_1");
    // The last argument makes this a development run. Only there does N go to the next level and P
    // to the previous one; in the default run above, N did nothing.
    t = std::make_unique<TestRuntime>(Assets(), 60, true);
    ASSERT_NO_FATAL_FAILURE(Start("House_1"));
    (*t)->input().FeedKey(engine::KeyCode::N, true);
    (*t)->input().FeedKey(engine::KeyCode::N, false);
    Settle();
    EXPECT_EQ(Scene(), "LevelB");
    (*t)->input().FeedKey(engine::KeyCode::P, true);
    Settle();
    EXPECT_EQ(Scene(), "House_1");
}

TEST_F(GameFixture, LaterCopiesOfThePersistentControllersRemoveThemselves) {
    ASSERT_NO_FATAL_FAILURE(Start("House_1"));
    GameController* first = &gc();
    auto* fades = TransitionController::instance.get();
    gc().LoadNextLevel();
    Settle();
    // The same objects must survive the load, with exactly one of each left. The index of 1 shows
    // that the survivor took over the new level.
    EXPECT_EQ(&gc(), first);
    EXPECT_EQ(TransitionController::instance.get(), fades);
    EXPECT_EQ((*t)->FindObjectsOfType<GameController>().size(), 1u);
    EXPECT_EQ((*t)->FindObjectsOfType<TransitionController>().size(), 1u);
    EXPECT_EQ(gc().CurrentSceneIndex(), 1);
}

TEST_F(GameFixture, ACalledOffChangeGivesBackTheLevelTheSaveTheCoverAndTheGuard) {
    struct Case {
        const char* what;
        double after;  // seconds into the change when it is called off
        const char* sceneAfter;
        int indexAfter;
    };
    // The load falls about one second in, so 0.5 s is before it and 1.3 s after it, while the
    // screen uncovers. In the first case the index, already raised to 1, must go back to 0; in the
    // second it stays at 1 because LevelB has arrived.
    for (const Case& c : std::vector<Case>{{"while the screen covers", 0.5, "House_1", 0},
                                           {"once the next level has arrived", 1.3, "LevelB", 1}}) {
        SCOPED_TRACE(c.what);
        t = std::make_unique<TestRuntime>(Assets());
        ASSERT_NO_FATAL_FAILURE(Start("House_1"));
        auto* cover = (*t)->Find("Persistent/Transition/Canvas/Cover")->GetComponent<engine::Image>();
        gc().LoadNextLevel();
        t->Seconds(c.after);
        EXPECT_GT(cover->color.a, 0.2);
        gc().CancelPendingLoad();
        EXPECT_FALSE(gc().isLoading());
        EXPECT_FLOAT_EQ(cover->color.a, 0) << "uncovered at once";
        // Giving time for the whole change to play out proves that no leftover step loads the
        // scene or covers the screen later.
        Settle();
        EXPECT_EQ(Scene(), c.sceneAfter);
        EXPECT_EQ(gc().CurrentSceneIndex(), c.indexAfter);
        EXPECT_EQ(Saved(), c.indexAfter == 0 ? "<none>" : "LevelB") << "a change that never arrived saved nothing";
        EXPECT_FLOAT_EQ(cover->color.a, 0);
        // Shows that guard and index were both restored: from 0 the next level is LevelB, from 1
        // it is LevelC.
        gc().LoadNextLevel();
        Settle();
        EXPECT_EQ(Scene(), c.indexAfter == 0 ? "LevelB" : "LevelC") << "the next change runs as usual";
    }
}

TEST_F(GameFixture, OneChoiceAtATimeWhateverKindOfChangeCameFirst) {
    // A new game asked for while continuing fades is refused, as a door is while a new game loads.
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    gc().LoadNextLevel();
    t->Seconds(0.3);
    gc().LoadFirstLevel();
    Settle();
    EXPECT_EQ(Scene(), "LevelC");
    EXPECT_EQ(SavedLines(log), (Saves{"LevelB", "LevelC"}));

    gc().LoadFirstLevel();
    EXPECT_TRUE(gc().isLoading()) << "until the scene has loaded at the end of the frame";
    // Both calls come in the same frame as the new game, before its scene has loaded, so the guard
    // must refuse them although no fade is running.
    gc().LoadNextLevel();
    gc().RestartFromLastSavedLevel();
    Settle();
    EXPECT_EQ(Scene(), "House_1");
    EXPECT_EQ(Saved(), "House_1");
}

TEST_F(GameFixture, GoingStraightToASceneWinsOverTheChangeUnderWay) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    gc().LoadNextLevel();
    t->Seconds(0.5);
    // Unlike the other requests, this one is not refused by the guard. It calls off the fade to
    // LevelC and loads by the next frame.
    gc().GoToSceneNow("MainMenu");
    t->Frames(1);
    EXPECT_EQ(Scene(), "MainMenu");
    Settle();
    EXPECT_EQ(Scene(), "MainMenu") << "the called-off level never loads after it";
    // LevelC never arrived, so the save still names the level last played.
    EXPECT_EQ(Saved(), "LevelB");
    EXPECT_TRUE(log.Contains("Scene change to LevelC called off"));
}
