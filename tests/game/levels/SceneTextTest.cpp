#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/TestRuntime.h"

// Line breaks in a label are real ones: a backslash and an n written into the data would show
// on screen as they are.
TEST(SceneText, NoLabelOfAnySceneShowsAnEscapedLineBreak) {
    TestRuntime t{TestRuntime::GameAssets()};
    std::vector<std::string> names;
    for (const auto& entry : t->scenes().buildList()) names.push_back(entry.name);
    for (const std::string& scene : names) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(t->scenes().LoadSceneNow(scene));
        for (auto* label : t->FindObjectsOfType<engine::Label>(true))
            EXPECT_EQ(label->text.find("\\n"), std::string::npos) << label->gameObject()->name() << ": " << label->text;
    }
}
