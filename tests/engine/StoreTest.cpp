#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/TestRuntime.h"

TEST(Store, FlushedValuesSurviveANewRun) {
    auto dir = TestRuntime::MakeTempDir();
    {
        engine::KeyValueStore s(dir / "prefs.json");
        s.SetString("LEVEL", "Mart_1");
        s.SetFloat("VOLUME", 0.25f);
        ASSERT_TRUE(s.Flush());
    }
    engine::KeyValueStore again(dir / "prefs.json");
    EXPECT_EQ(again.GetString("LEVEL"), "Mart_1");
    EXPECT_FLOAT_EQ(again.GetFloat("VOLUME", 1), 0.25f);
    EXPECT_FLOAT_EQ(again.GetFloat("SENSITIVITY", 3.5f), 3.5f);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
    std::filesystem::remove_all(dir);
}

TEST(Store, DamagedFileIsSetAsideReportedAndDefaultsUsed) {
    for (std::string damage : {"{\"strings\": {\"LEVEL\": ", "[1, 2]", "{\"strings\": {\"LEVEL\": 7}}", "\x01\x02garbage"}) {
        SCOPED_TRACE(damage);
        auto dir = TestRuntime::MakeTempDir();
        std::ofstream(dir / "prefs.json") << damage;
        engine::LogCapture log;
        engine::KeyValueStore s(dir / "prefs.json");
        EXPECT_EQ(s.GetString("LEVEL", "none"), "none");
        EXPECT_TRUE(log.Contains("are damaged"));
        int kept = 0;
        for (auto& f : std::filesystem::directory_iterator(dir))
            kept += f.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
        EXPECT_EQ(kept, 1) << "the damaged file is kept beside";
        s.SetString("LEVEL", "House_1");
        EXPECT_TRUE(s.Flush());
        std::filesystem::remove_all(dir);
    }
}

TEST(Store, ANumberThatIsNoNumberDoesNotCostTheRestOfTheSave) {
    auto dir = TestRuntime::MakeTempDir();
    {
        engine::KeyValueStore s(dir / "prefs.json");
        s.SetString("LEVEL", "Bus");
        s.SetFloat("SENSITIVITY", std::numeric_limits<float>::quiet_NaN());
        s.SetFloat("VOLUME", std::numeric_limits<float>::infinity());
        ASSERT_TRUE(s.Flush());
    }
    engine::LogCapture log;
    engine::KeyValueStore again(dir / "prefs.json");
    EXPECT_EQ(again.GetString("LEVEL"), "Bus");
    EXPECT_FLOAT_EQ(again.GetFloat("SENSITIVITY", 3.5f), 3.5f);
    EXPECT_FALSE(log.Contains("damaged")) << ::testing::PrintToString(log.Texts());
    std::filesystem::remove_all(dir);
}
