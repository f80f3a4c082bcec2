/*
 * Checks the gain and pan arithmetic for positional sources, then drives real SDL_mixer channels
 * for playback, volumes, unusable clip files and room reflections. The channel tests share a
 * fixture that opens the mixer, builds a runtime over the game's assets and installs the mixer as
 * its audio backend. A source's backendVoice is its channel number, so results can be read back
 * from SDL_mixer itself. Volume changes reach the channel on a Step, which is why one comes before
 * each volume check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL_mixer.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/scene/Assets.h"
#include "tests/engine/TestRuntime.h"

namespace {

// Loudness and pan of a positional source as heard by a listener at the origin facing +Z.
TEST(MixerAudio, PositionalSourcesFallOffWithDistanceAndPanToTheirSide) {
    TestRuntime tr;
    auto* s = tr->CreateObject("Radio")->AddComponent<engine::AudioSource>();
    // Gain is the minimum distance over the actual one, so 4 away gives 1/4. The fade covers the
    // last 20 / 5 = 4 units: at 17 it leaves (20 - 17) / 4 of the gain.
    s->minDistance = 1;
    s->maxDistance = 20;
    struct Case {
        glm::vec3 at;
        float blend;
        float yaw;  // listener's turn in degrees
        float gain, pan;
    } cases[] = {
        {{0, 0, 0.5f}, 1, 0, 1, 0},         // inside the minimum distance: full
        {{2, 0, 0}, 1, 0, 0.5f, 1},         // to the right, twice the minimum distance
        {{-4, 0, 0}, 1, 0, 0.25f, -1},      // to the left
        {{0, 0, 17}, 1, 0, 1 / 17.0f * (3 / 4.0f), 0},  // fading out over the last fifth of the range
        {{0, 0, 25}, 1, 0, 0, 0},           // beyond the maximum distance: silent
        {{2, 0, 0}, 0, 0, 1, 0},            // flat source: as if in the head
        {{2, 0, 0}, 0.5f, 0, 0.75f, 0.5f},  // half positional
        {{2, 0, 0}, 1, 180, 0.5f, -1},      // the listener turned round: now on the left
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " blend " << c.blend << " yaw " << c.yaw);
        s->transform()->setPosition(c.at);
        // The blend mixes the flat result with the positional one: half way between gain 1 and 0.5
        // is 0.75, and between pan 0 and 1 is 0.5.
        s->spatialBlend = c.blend;
        // A half turn about the vertical axis points the listener's right along -X, so a source at
        // x = 2 pans to -1.
        glm::mat4 listener = glm::rotate(glm::mat4(1), glm::radians(c.yaw), glm::vec3(0, 1, 0));
        auto [gain, pan] = engine::sdl::MixerAudio::Spatialise(*s, true, listener);
        EXPECT_NEAR(gain, c.gain, 1e-4f);
        EXPECT_NEAR(pan, c.pan, 1e-4f);
    }
}

}  // namespace

namespace {

// Sources on real mixer channels, with SDL's dummy sound driver.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        auto audio = engine::sdl::MixerAudio::Open(error);
        if (!audio) GTEST_SKIP() << "No sound driver can start here (" << error << ")";
        engine::RuntimeConfig c;
        c.assetsDir = TestRuntime::GameAssets();
        c.dataDir = TestRuntime::MakeTempDir();
        // The sounds folder is read here only, so a test that changes sounds_ must drop the
        // runtime and call SetUp again.
        c.soundsDir = sounds_;
        rt_ = std::make_unique<engine::Runtime>(c);
        // The runtime takes over the mixer, so resetting rt_ lets go of both.
        rt_->audio().SetBackend(std::move(audio));
    }
    void TearDown() override {
        // SetUp leaves rt_ null when it skips, and TearDown still runs then.
        if (!rt_) return;
        // A copy of the path, because the config it comes from goes with the runtime. The folder
        // is deleted only after the runtime is gone.
        auto data = rt_->config().dataDir;
        rt_.reset();
        std::filesystem::remove_all(data);
    }
    engine::AudioSource* Source(const std::string& clip) {
        auto* s = rt_->CreateObject("Speaker")->AddComponent<engine::AudioSource>();
        std::string error;
        s->clip.asset = rt_->assets().Get<engine::AudioClip>(clip, error);
        s->clip.name = clip;
        EXPECT_TRUE(s->clip) << error;
        return s;
    }
    // Built clips by default; the tests for missing and empty files point it at a temporary
    // folder.
    std::filesystem::path sounds_ = BONKEROO_BUILT_SOUNDS;
    std::unique_ptr<engine::Runtime> rt_;
};

TEST_F(Mixer, PlayPauseResumeAndStopDriveTheChannel) {
    for (float pitch : {1.0f, 1.5f, 0.7f}) {
        SCOPED_TRACE(pitch);
        auto* s = Source("buzzing");
        s->pitch = pitch;
        // Looping keeps the clip from running out while the channel is being checked.
        s->loop = true;
        s->Play();
        // Kept in a local because Stop sets backendVoice to -1, and the old channel must still be
        // asked whether it fell silent.
        int voice = s->backendVoice;
        ASSERT_GE(voice, 0);
        EXPECT_TRUE(Mix_Playing(voice));
        rt_->Step(1.0 / 60);
        // A volume of -1 makes Mix_Volume report the current value without changing it.
        EXPECT_GT(Mix_Volume(voice, -1), 0) << "the first update sets the volume";
        s->Pause();
        EXPECT_TRUE(Mix_Paused(voice));
        s->UnPause();
        EXPECT_FALSE(Mix_Paused(voice));
        s->Stop();
        EXPECT_FALSE(Mix_Playing(voice));
        EXPECT_EQ(s->backendVoice, -1);
    }
}

TEST_F(Mixer, VolumeFollowsTheSourceAndTheMasterVolume) {
    auto* s = Source("horn");
    s->volume = 0.5f;
    rt_->audio().SetMasterVolume(0.5f);
    s->Play();
    rt_->Step(1.0 / 60);
    // Source and master multiply: 0.5 * 0.5 of the mixer's maximum of 128 is 32.
    EXPECT_EQ(Mix_Volume(s->backendVoice, -1), MIX_MAX_VOLUME / 4);
    rt_->audio().SetMasterVolume(0);
    rt_->Step(1.0 / 60);
    EXPECT_EQ(Mix_Volume(s->backendVoice, -1), 0);
}

// A settings page moves one category's volume; the master volume scales them all.
TEST_F(Mixer, EachCategoryHasItsOwnVolumeUnderTheMaster) {
    using C = engine::AudioCategory;
    struct Case {
        const char* group;
        float master, music, effects;
        int expected;
    } cases[] = {
        {"", 1, 0, 0.5f, MIX_MAX_VOLUME / 2},          // no group: an effect
        {"Effects", 0.5f, 1, 0.5f, MIX_MAX_VOLUME / 4},
        {"Music", 0.5f, 0.5f, 1, MIX_MAX_VOLUME / 4},
        {"Music", 1, 0, 1, 0},                         // music off leaves effects alone
        {"Voice", 1, 0, 0, MIX_MAX_VOLUME},            // a category of its own
        {"Ambience", 0.5f, 0, 0, MIX_MAX_VOLUME / 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.group);
        auto* s = Source("horn");
        s->outputAudioMixerGroup = c.group;
        rt_->audio().SetMasterVolume(c.master);
        rt_->audio().SetCategoryVolume(C::MUSIC, c.music);
        // Voice and Ambience get no volume of their own in this loop, so their rows expect the
        // master alone: Ambience at 0.5 gives 64, even with music and effects at 0.
        rt_->audio().SetCategoryVolume(C::EFFECTS, c.effects);
        s->Play();
        rt_->Step(1.0 / 60);
        EXPECT_EQ(Mix_Volume(s->backendVoice, -1), c.expected);
        s->Stop();
    }
    // Out of range on purpose: 7 is held to 1.
    rt_->audio().SetCategoryVolume(C::VOICE, 7);
    EXPECT_FLOAT_EQ(rt_->audio().categoryVolume(C::VOICE), 1) << "volumes stay within 0..1";
}

TEST_F(Mixer, AMissingClipFileIsReportedOnceAndTheSourceStillKeepsTime) {
    // The first runtime goes before SetUp opens the mixer again for the new folder.
    rt_.reset();
    sounds_ = TestRuntime::MakeTempDir();  // recipes without built clips
    SetUp();
    engine::LogCapture log;
    auto* s = Source("ding");
    s->Play();
    // A second Play of the same clip must not add a second report.
    s->Play();
    EXPECT_EQ(s->backendVoice, -1);
    EXPECT_EQ(log.Count("Sound \"ding\" cannot be played"), 1);
    // With no channel to follow, the source's clock has to advance by the step itself, here half a
    // second.
    rt_->Step(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-5f);
    // TearDown deletes only the runtime's data folder, so the temporary sounds folder is removed
    // here.
    std::filesystem::remove_all(sounds_);
}

}  // namespace

namespace {

TEST_F(Mixer, AnEmptyClipFilePlaysAtAnyPitchWithoutReadingPastIt) {
    rt_.reset();
    sounds_ = TestRuntime::MakeTempDir();
    SetUp();
    // A WAV header with no samples at all.
    const unsigned char header[44] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                      16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0,
                                      4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    // The file takes the clip's name, so Source("ding") finds it in place of a built sound.
    FILE* f = std::fopen((sounds_ / "ding.wav").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header, 1, sizeof(header), f);
    std::fclose(f);
    engine::LogCapture log;
    for (float pitch : {1.0f, 1.5f}) {
        auto* s = Source("ding");
        s->pitch = pitch;
        s->Play();
        rt_->Step(1.0 / 60);
        s->Stop();
    }
    // Read after both pitches have run; one report from either of them is enough.
    EXPECT_TRUE(log.Contains("Sound \"ding\" has no samples to play")) << ::testing::PrintToString(log.Texts());
    std::filesystem::remove_all(sounds_);
}

}  // namespace

namespace {

// Effects and voices come back off the room's walls; music does not, and outdoors nothing does.
TEST_F(Mixer, EffectsRingInTheRoomAndMusicAndTheOutdoorsStayDry) {
    struct Case {
        const char* group;
        float wet;
        bool rings;
    } cases[] = {{"Effects", 0.4f, true}, {"Voice", 0.4f, true}, {"Music", 0.4f, false}, {"Effects", 0, false}};
    // The downcast holds because SetUp installed a MixerAudio as the backend.
    auto* mixer = static_cast<engine::sdl::MixerAudio*>(&rt_->audio().backend());
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " wet " << c.wet);
        rt_->audio().backend().SetRoom({0, 0.5f, 0});  // a fresh room, no tail
        rt_->audio().backend().SetRoom({0.7f, 0.5f, c.wet});
        auto* s = Source("buzzing");
        s->loop = true;
        s->outputAudioMixerGroup = c.group;
        s->Play();
        rt_->Step(1.0 / 60);
        // 2048 samples of two bytes each make the 4096 bytes passed to Send and MixRoom.
        std::vector<int16_t> click(2048, 0), out(2048, 0);
        click[0] = click[1] = 30000;
        double reflected = 0;
        // Send and MixRoom are called from the test's thread, so the lock keeps SDL's audio
        // callback from running in the middle of them.
        SDL_LockAudio();
        for (int block = 0; block < 8; ++block) {
            // The click goes in once and the seven later blocks add nothing, which leaves time for
            // delayed reflections to arrive.
            if (block == 0) engine::sdl::MixerAudio::Send(s->backendVoice, click.data(), 4096, mixer);
            // Cleared for each block, so the sum holds only what MixRoom wrote; the click itself
            // is in another buffer and is not counted.
            std::fill(out.begin(), out.end(), 0);
            engine::sdl::MixerAudio::MixRoom(mixer, reinterpret_cast<Uint8*>(out.data()), 4096);
            for (int16_t v : out) reflected += std::abs(v);
        }
        SDL_UnlockAudio();
        // Only the presence of reflections is checked, not their strength.
        EXPECT_EQ(reflected > 0, c.rings);
        s->Stop();
    }
}

}  // namespace
