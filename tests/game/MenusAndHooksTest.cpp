/*
 * Checks the hooks that pass game events on to the advertising kit, and the credits and restart
 * screens. A recording kit takes the place of the real one and writes each request down as a short
 * string, so a test can compare the whole sequence, order included. The kit is handed to the
 * runtime before a scene is loaded, so requests made during loading are recorded too. The screen
 * tests drive the game's own controllers through fades and taps, then look at the active scene,
 * the save and the log.
 */
#include "tests/game/GameFixture.h"

#include "engine/platform/AdKit.h"
#include "engine/scene/Assets.h"
#include "engine/text/StringTable.h"
#include "game/hooks/BtnAddToDesk.h"
#include "game/hooks/EventEx.h"
#include "game/hooks/ShowBlackAd.h"
#include "game/hooks/Tools.h"
#include "engine/input/Input.h"
#include "game/core/SaveManager.h"
#include "game/menus/CreditsController.h"
#include "game/menus/RestartController.h"

namespace {
// Records every request made of the advertising kit.
class RecordingAdKit : public engine::IAdKit {
public:
    // Requests in the order they were made, with the telling argument after a colon. Tests compare
    // the full list, so an extra, missing or misplaced request fails them.
    std::vector<std::string> calls;
    void ShowBlackAd() override { calls.push_back("black"); }
    void ShowWhiteAd() override { calls.push_back("white"); }
    void ShowBoxAd() override { calls.push_back("box"); }
    void CreateShortcut() override { calls.push_back("shortcut"); }
    // Records the first argument only; at() throws if the list is empty.
    void ShowRewardedVideo(const std::vector<std::string>& args) override { calls.push_back("video:" + args.at(0)); }
    // The handler is dropped and only its key is kept, so no native message ever comes back
    // through this kit.
    void RegisterNativeHandler(const std::string& key, std::function<void(const std::string&)>) override {
        calls.push_back("register:" + key);
    }
    void UnregisterNativeHandler(const std::string& key) override { calls.push_back("unregister:" + key); }
    void SetLoadingPanelVisible(bool v) override { calls.push_back(v ? "panel:on" : "panel:off"); }
    void SetOnScreenLog(bool v) override { calls.push_back(v ? "log:on" : "log:off"); }
    // The fixed id "v1" lets a test recognise a later video request as belonging to this event.
    // The callback moves into the returned event and is not called here.
    engine::AdVideoEvent CreateVideoEvent(engine::GameObject*, std::function<void(const std::string&)> cb) override {
        calls.push_back("event");
        return {"v1", std::move(cb)};
    }
};

class HooksFixture : public GameFixture {
protected:
    // Shared with the runtime, so the test can still read the calls while the hooks use the kit.
    std::shared_ptr<RecordingAdKit> kit = std::make_shared<RecordingAdKit>();
    void SetUp() override {
        (*t)->SetAdKit(kit);
        // An ASSERT inside Start() only leaves Start(); this wrapper makes such a failure stop
        // SetUp() as well.
        ASSERT_NO_FATAL_FAILURE(Start("Plain"));
    }
};
using Calls = std::vector<std::string>;
}  // namespace

TEST(Tools, ReplaceRemovesEveryOccurrence) {
    struct Case {
        const char* origin;
        const char* clear;
        const char* expected;
    };
    // Taking "bc" out of "abcabc" leaves "aa". An empty search text must return the input
    // unchanged, and an empty input stays empty.
    for (auto c : std::vector<Case>{{"a-b-c", "-", "abc"}, {"abcabc", "bc", "aa"}, {"hello", "x", "hello"},
                                    {"", "x", ""}, {"xxx", "x", ""}, {"keep", "", "keep"}})
        EXPECT_EQ(Tools::T_Replace(c.origin, c.clear), c.expected) << c.origin << " / " << c.clear;
}

TEST_F(HooksFixture, ShowBlackAdAsksEachTimeItsObjectIsEnabled) {
    engine::GameObject* go = (*t)->CreateObject("Ad");
    // Adding the component to an active object enables it straight away, which gives the first
    // "black". Switching the object off asks for nothing, and switching it on again gives the
    // second.
    go->AddComponent<ShowBlackAd>();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(kit->calls, (Calls{"black", "black"}));
}

TEST_F(HooksFixture, AddToDeskButtonCreatesTheShortcutAndClearsItsButtonWhenDestroyed) {
    engine::GameObject* go = (*t)->CreateObject("Btn");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<BtnAddToDesk>();
    // Counts a subscriber that does not belong to the component. It ends at 1, so the single click
    // reached both handlers before the component was destroyed.
    int others = 0;
    button->onClick.Subscribe([&] { ++others; });
    (*t)->ui().Click(go);
    EXPECT_EQ(kit->calls, Calls{"shortcut"});
    (*t)->DestroyImmediate(go->GetComponent<BtnAddToDesk>());
    EXPECT_FALSE(button->onClick.HasSubscribers()) << "its own handler and the others";
    EXPECT_EQ(others, 1);
    (*t)->CreateObject("NoButton")->AddComponent<BtnAddToDesk>();  // nothing to hook: nothing happens
    // Still one shortcut: neither destroying the component nor adding one to an object without a
    // button asks for another.
    EXPECT_EQ(kit->calls, Calls{"shortcut"});
}

TEST_F(HooksFixture, NativeMessageKeysAndVideoEvents) {
    engine::GameObject* go = (*t)->CreateObject("Obj");
    // Keys tied to an object are its instance id followed directly by the key, so id 42 with
    // "reward" gives "42reward". The id is saved now because the object is destroyed before the
    // comparison.
    std::string id = std::to_string(go->GetInstanceID());
    auto plain = EventEx::RegisterEvent(nullptr, "reward", [](const std::string&) {});
    auto keyed = EventEx::RegisterEvent(nullptr, go, "reward", [](const std::string&) {});
    // Ties this registration to the object's life, so its unregister entry comes last, after the
    // Destroy and a frame. The plain one is undone by hand and appears before the video requests.
    keyed->UnRegisterWhenGameObjectDestroyed(go);
    plain->UnRegisterEvent();
    EventEx::SendVedioEvent(nullptr, go, "x");
    // Makes two requests: it creates an event, then shows a video under the id that event carries,
    // hence "event" followed by "video:v1".
    EventEx::InvokVideoEvent(nullptr, go, [](const std::string&) {});
    (*t)->Destroy(go);
    t->Frames(1);
    EXPECT_EQ(kit->calls, (Calls{"register:reward", "register:" + id + "reward", "unregister:reward",
                                 "video:" + id + "x", "event", "video:v1", "unregister:" + id + "reward"}));
}

TEST_F(GameFixture, CreditsEraseTheSaveAndItsButtonsGoStraightToTheirScenes) {
    auto kit = std::make_shared<RecordingAdKit>();
    (*t)->SetAdKit(kit);
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    gc().LoadCredits();
    // The credits are loaded behind a fade, so the scene is only there once the cover has come and
    // gone.
    Settle();
    EXPECT_FALSE(SaveManager::LoadLevel());
    (*t)->FindObjectOfType<CreditsController>()->OnClick_Restart();
    // One frame is enough here, because the button loads its scene without a fade.
    t->Frames(1);
    EXPECT_EQ(Scene(), "House_1");
    // The whole way from LevelB through the credits to House_1 makes this one request.
    EXPECT_EQ(kit->calls, Calls{"black"});
}

TEST_F(GameFixture, RestartScreenReloadsTheSavedLevelOnATapAndIgnoresRepeats) {
    ASSERT_NO_FATAL_FAILURE(Start("LevelB"));
    gc().LoadRestartScene();
    Settle();
    // Each tap is a press and release within one frame, and the frames between taps let the screen
    // see each one separately. The first starts the reload; the other two must not start it again.
    for (int i = 0; i < 3; ++i) {
        (*t)->input().FeedMouseButton(0, true);
        (*t)->input().FeedMouseButton(0, false);
        t->Frames(5);
    }
    EXPECT_EQ(log.Count("Restarting saved level: LevelB"), 1) << "taps during the reload wait for it, and it leaves";
    Settle();
    EXPECT_EQ(Scene(), "LevelB");
    // Two lines for the first scene (loaded, then first frame), one for each load after it.
    EXPECT_EQ(log.Count("LevelController set for this scene."), 3) << "the repeated taps loaded nothing more";
}

// The restart screen says how to go on in the words of the device in use, in either language.
TEST(RestartScreenHint, NamesTheTapTheClickOrThePadButton) {
    TestRuntime t{TestRuntime::GameAssets()};
    ASSERT_TRUE(t->scenes().LoadSceneNow("Restart"));
    auto* hint = t.Must("Hint")->GetComponent<engine::Label>();
    ASSERT_NE(hint, nullptr);
    // The label holds the Chinese text and the English is looked up by that text, so rewording the
    // hint without a matching table entry fails here.
    engine::StringTable strings;
    std::vector<std::string> errors;
    ASSERT_TRUE(strings.Load(engine::Assets(TestRuntime::GameAssets()), errors));
    ASSERT_TRUE(strings.SetLanguage("en"));
    struct Case {
        engine::InputDevice device;
        const char *zh, *en;
    };
    for (const Case& c : std::vector<Case>{{engine::InputDevice::Touch, "点击屏幕重新开始", "Tap anywhere to try again"},
                                           {engine::InputDevice::Gamepad, "按 A 重新开始", "Press A to try again"},
                                           {engine::InputDevice::KeyboardMouse, "单击鼠标重新开始", "Click to try again"}}) {
        t->input().FeedDevice(c.device);
        // The scene stays loaded for all the cases, so the hint has to change while it is on
        // screen.
        t.Frames(1);
        EXPECT_EQ(hint->text, c.zh);
        EXPECT_EQ(strings.Translate(hint->text), c.en);
    }
}
