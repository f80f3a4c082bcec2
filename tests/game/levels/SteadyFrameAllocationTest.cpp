#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.h"
#include "game/characters/MotherClown.h"
#include "tests/engine/TestRuntime.h"
#include "tests/support/CountingAllocator.h"

// Once a level has settled, a frame takes nothing from the heap: every list a frame fills keeps
// its storage. Each level runs ten seconds with the player standing where it starts (clowns
// that reach it do not kill, so the street stays the street), then two seconds are counted.
TEST(SteadyFrames, NoLevelAllocatesOnceSettled) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer every story's waits take their frames from the heap";
#endif
    TestRuntime t{TestRuntime::GameAssets()};
    std::vector<std::string> levels;
    for (const auto& entry : t->scenes().buildList()) levels.push_back(entry.name);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        TestRuntime run{TestRuntime::GameAssets()};
        ASSERT_TRUE(run->scenes().LoadSceneNow(level));
        for (int i = 0; i < 600; ++i) {
            run.Frames(1);
            for (MotherClown* clown : run->FindObjectsOfType<MotherClown>(true)) clown->killsYouUponTouch = false;
        }
        const std::string settledIn = run->scenes().activeScene().name;
        const uint64_t before = counting::Allocations();
        run.Frames(120);
        EXPECT_EQ(counting::Allocations() - before, 0u) << "settled in " << settledIn;
    }
}
