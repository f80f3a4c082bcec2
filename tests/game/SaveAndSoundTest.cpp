/*
 * Checks that settings and level progress reach the disk and the listeners, and that sounds played
 * through AudioController live and die as they should. Most tests start a small scene through the
 * fixture, call SaveManager or AudioController directly, and read the outcome from the store, the
 * log or the scene's objects. SaveManager's events are static and shared by all tests, so each
 * handler subscribed here is removed again. The last test runs on the real game assets, because it
 * watches a label in the game's own persistent canvas.
 */
#include "tests/game/GameFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Widgets.h"
#include "game/core/AudioController.h"
#include "game/core/SaveManager.h"

TEST_F(GameFixture, FreshInstallationGivesTheDefaults) {
    ASSERT_NO_FATAL_FAILURE(Start("Plain"));
    EXPECT_FALSE(SaveManager::LoadLevel());
    EXPECT_FLOAT_EQ(SaveManager::LoadSensitivity(), 3.5f);
    EXPECT_FLOAT_EQ(SaveManager::LoadVolume(), 0.5f);
}

TEST_F(GameFixture, SavedValuesAreFlushedAtOnceAndDeletingLogsAnEmptyName) {
    ASSERT_NO_FATAL_FAILURE(Start("Plain"));
    int volumeEvents = 0;
    SaveManager::SaveLevel("LevelB");
    SaveManager::SaveVolume(0.8f);  // nobody listens: still stored
    // Subscribed after the save of 0.8, so the count of 1 below stands for the save of 0.7 alone;
    // saving the sensitivity must not raise this event.
    auto id = SaveManager::OnVolumeChangeEvent.Subscribe([&] { ++volumeEvents; });
    SaveManager::SaveVolume(0.7f);
    SaveManager::SaveSensitivity(2.0f);
    // The event outlives the test while the handler refers to a local counter, so it has to go
    // before the test returns.
    SaveManager::OnVolumeChangeEvent.Unsubscribe(id);
    EXPECT_EQ(volumeEvents, 1);
    // A second store opened on the same file sees what was written to disk, not what the running
    // game holds in memory.
    engine::KeyValueStore onDisk((*t)->store().file());
    EXPECT_EQ(onDisk.GetString("LEVEL"), "LevelB");
    EXPECT_FLOAT_EQ(onDisk.GetFloat("VOLUME"), 0.7f);
    EXPECT_FLOAT_EQ(onDisk.GetFloat("SENSITIVITY"), 2.0f);
    SaveManager::DeleteLevelData();
    EXPECT_FALSE(SaveManager::LoadLevel());
    // Deleting writes the same log line as saving a level, with nothing after the colon.
    EXPECT_EQ(log.lines().back().text, "Saving scene: ");
}

TEST_F(GameFixture, SavedVolumeIsTheMasterVolume) {
    (*t)->store().SetFloat("VOLUME", 0.3f);
    // The volume is stored before the start, so the value checked next was picked up while
    // starting up.
    ASSERT_NO_FATAL_FAILURE(Start("Boot"));
    EXPECT_FLOAT_EQ((*t)->audio().masterVolume(), 0.3f);
    // No frame runs between the save and the check: the new volume must reach the audio system
    // within the call.
    SaveManager::SaveVolume(0.9f);
    EXPECT_FLOAT_EQ((*t)->audio().masterVolume(), 0.9f);
}

TEST_F(GameFixture, DetachedSoundsOverlapOutliveTheirSourceAndEndWithTheClipLength) {
    ASSERT_NO_FATAL_FAILURE(Start("Boot"));
    engine::GameObject* owner = (*t)->CreateObject("Radio");
    owner->transform()->setPosition({1, 2, 3});
    auto* src = owner->AddComponent<engine::AudioSource>();
    std::string error;
    src->clip.asset = (*t)->assets().Get<engine::AudioClip>("blip", error);
    ASSERT_TRUE(src->clip) << error;
    // At half pitch the clip would need twice its nominal length to play out, which lets the last
    // check tell the two lengths apart.
    src->pitch = 0.5f;
    AudioController::instance->PlaySound(src);
    AudioController::instance->PlaySound(src);
    (*t)->Destroy(owner);
    EXPECT_TRUE(log.Contains("Playing sound from temporary object before destroying Radio"));
    t->Frames(1);
    // Counts the detached copies by name. Two calls must give two objects, so a second play
    // neither replaces nor restarts the first.
    auto temps = [&] {
        int n = 0;
        for (auto* go : (*t)->Objects()) n += go->name() == "TempAudio_blip";
        return n;
    };
    EXPECT_EQ(temps(), 2);
    auto* copy = (*t)->Find("TempAudio_blip")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FLOAT_EQ(copy->pitch, 0.5f);
    // The owner is already destroyed, so its position and pitch must have been carried over to the
    // copy.
    EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 2, 3));
    t->Seconds(0.5);
    EXPECT_EQ(temps(), 0) << "a slowed sound is cut at the clip's nominal length";
}

TEST_F(GameFixture, SceneChangeCutsDetachedSounds) {
    ASSERT_NO_FATAL_FAILURE(Start("House_1"));
    engine::GameObject* owner = (*t)->CreateObject("Radio");
    auto* src = owner->AddComponent<engine::AudioSource>();
    std::string error;
    src->clip.asset = (*t)->assets().Get<engine::AudioClip>("blip", error);
    AudioController::instance->PlaySound(src);
    (*t)->scenes().LoadScene("LevelB");
    // One frame is too short for the clip to end by itself, as the test above still finds its
    // copies after a frame, so the scene change is what removes this one.
    t->Frames(1);
    EXPECT_EQ((*t)->Find("TempAudio_blip"), nullptr);
}

TEST_F(GameFixture, PlaySoundWithoutAClipWarns) {
    ASSERT_NO_FATAL_FAILURE(Start("Boot"));
    auto* src = (*t)->CreateObject("Mute")->AddComponent<engine::AudioSource>();
    AudioController::instance->PlaySound(src);
    // A null source is handled like a source without a clip: each logs one warning and plays
    // nothing.
    AudioController::instance->PlaySound(nullptr);
    EXPECT_EQ(log.Count("PlaySound called without a sound to play"), 2);
}

TEST_F(GameFixture, AFailedSaveIsNeitherLoggedAsSavedNorSilent) {
    // A directory holding the file's name makes writing a file there fail. The restart then brings
    // the runtime up with the obstacle in place.
    std::filesystem::create_directory(t->dataDir() / "prefs.json");  // in the way of every save
    t->Restart();
    ASSERT_NO_FATAL_FAILURE(Start("Plain"));
    int failures = 0;
    auto id = SaveManager::OnSaveFailedEvent.Subscribe([&] { ++failures; });
    SaveManager::SaveLevel("LevelB");
    SaveManager::SaveVolume(0.7f);
    SaveManager::OnSaveFailedEvent.Unsubscribe(id);
    EXPECT_EQ(failures, 2);
    // The saving line may appear only after a successful write, so a failed save must not leave it
    // in the log.
    EXPECT_FALSE(log.Contains("Saving scene: LevelB"));
    EXPECT_TRUE(log.Contains("Could not save settings"));
}

// A place's bed of ambience follows the fade cover: silent under a black screen, full once it
// clears; other sounds are left alone.
TEST_F(GameFixture, AmbienceFadesWithTheScreenAndOtherSoundsDoNot) {
    ASSERT_NO_FATAL_FAILURE(Start("Boot"));
    auto* cover = (*t)->CreateObject("Cover")->AddComponent<engine::Image>();
    AudioController::instance->fadeCover = cover;
    auto* bed = (*t)->CreateObject("Bed")->AddComponent<engine::AudioSource>();
    bed->outputAudioMixerGroup = "Ambience";
    auto* effect = (*t)->CreateObject("Door")->AddComponent<engine::AudioSource>();
    // The fader is one minus the cover's alpha, so 0.25 gives 0.75. The door sound has no mixer
    // group set and must stay at 1 throughout.
    for (float alpha : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(alpha);
        cover->color.a = alpha;
        t->Frames(1);
        EXPECT_FLOAT_EQ(bed->fader, 1 - alpha);
        EXPECT_FLOAT_EQ(effect->fader, 1);
    }
}

TEST(SaveFailedNotice, TheFirstFailedSaveOfARunIsShownForAWhileAndNoLaterOne) {
    TestRuntime t(TestRuntime::GameAssets());
    std::filesystem::create_directory(t.dataDir() / "prefs.json");  // in the way of every save
    t.Restart();
    ASSERT_TRUE(t->scenes().LoadSceneNow("MainMenu"));
    t.Frames(1);
    auto* notice = t->Find("Persistent/Transition/Canvas/SaveNotice")->GetComponent<engine::Label>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->enabled());
    // The label must come on within the call itself, before another frame runs.
    SaveManager::SaveLevel("House_1");
    EXPECT_TRUE(notice->enabled());
    EXPECT_EQ(notice->text, "无法保存进度");
    t.Seconds(3.9);
    // The notice goes off between 3.9 and 4.1 s after the first failure. Had this second failure
    // restarted the time, it would still be showing at the check after the next wait.
    SaveManager::SaveLevel("Outside_1");
    EXPECT_TRUE(notice->enabled()) << "a second failure neither restarts nor repeats it";
    t.Seconds(0.2);
    EXPECT_FALSE(notice->enabled());
    // A failure after the notice has gone must not bring it back in the same run.
    SaveManager::SaveVolume(0.4f);
    t.Frames(1);
    EXPECT_FALSE(notice->enabled());
}
