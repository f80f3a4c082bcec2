/*
 * Tests how a swung pan and a target work together. UseWeapon is a sequence that opens a 0.3 s
 * window, shown by InActionMode, and a target that has the pan inside its volume during that
 * window counts one hit per swing. A counted hit can take a point, raise events, write to the log
 * and play a sound. Scripts of words and frame numbers set the timing, and the results are read
 * from the events and the log.
 */
#include <sstream>

#include "engine/physics/BoxCollider.h"
#include "game/world/Hittable.h"
#include "game/world/Weapon.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// SetUp builds the pan out of reach at kAway; a target exists only after MakeTarget, which also
// replaces the previous one. The list of heard events lasts for the whole test, so table tests
// clear it per row.
class Hits : public WorldFixture {
protected:
    Weapon* pan = nullptr;
    engine::BoxCollider* pickupBox = nullptr;
    engine::Animator* panAnimator = nullptr;
    Hittable* target = nullptr;
    std::vector<std::string> heard;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* go = Inactive("Pan");
        go->transform()->setPosition(kAway);
        pickupBox = go->AddComponent<engine::BoxCollider>();
        panAnimator = AnimatorWith(go, {{"Pan_Attack", 0.5f}});
        pan = go->AddComponent<Weapon>();
        pan->sfxHit = Sound(go, "smack");
        // The head stays solid while the pan is carried, so target volumes see it.
        engine::GameObject* head = t->CreateObject("Head");
        head->transform()->SetParent(go->transform(), false);
        head->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.3f);
        go->SetActive(true);
    }

    // With damage false EnableHits is not called: swings are still counted and logged, but they
    // take no points and raise no hit event.
    void MakeTarget(int hitPoints, bool damage) {
        engine::GameObject* go = Inactive("MotherClown");
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->size = glm::vec3(2);
        volume->isTrigger = true;
        target = go->AddComponent<Hittable>();
        // Set before the object is activated and has run a frame, so the target starts with these
        // points.
        target->startingHitPoints = hitPoints;
        if (damage) target->EnableHits();
        target->OnHitOccurred.Subscribe([this] { Heard("hit"); });
        target->OnHitPointsDepleted.Subscribe([this] { Heard("depleted"); });
        go->SetActive(true);
        t.Frames(1);
    }
    // Stores the points as they stand during the event, so "hit 0" proves they were taken before
    // the listener ran. The log line lets a test place the event among the target's own messages.
    void Heard(const std::string& what) {
        heard.push_back(what + " " + std::to_string(target->CurrentHitPoints()));
        engine::Log::Info("heard " + what);
    }

    // Words: "in" / "out" move the pan into or out of the target's volume, "swing" starts a
    // swing as the inventory would, a number runs that many frames (1/60 s each).
    void Play(const std::string& script) {
        std::istringstream words(script);
        for (std::string w; words >> w;) {
            if (w == "in") pan->transform()->setPosition({0, 0, 0});
            else if (w == "out") pan->transform()->setPosition(kAway);
            else if (w == "swing") pan->StartSequence(pan->UseWeapon());
            else t.Frames(std::stoi(w));
        }
    }
    // Counts since the last log.Clear(), and includes swings that did no damage.
    int Counted() { return log.Count("Hit processed! Remaining hitpoints"); }

    static constexpr glm::vec3 kAway{5, 0, 0};
};

}  // namespace

TEST_F(Hits, PickingThePanUpSwitchesItOffAtOnce) {
    EXPECT_EQ(pan->GetInteractionPrompt().Prompt(), "拿起煎锅");
    EXPECT_EQ(pan->GetInventoryItemType(), InventoryItemType::WEAPON);
    EXPECT_EQ(pan->boxCollider(), pickupBox);
    EXPECT_TRUE(pan->Interaction(nullptr));
    EXPECT_FALSE(pickupBox->enabled());
    EXPECT_EQ(pan->GetInteractionPrompt().Prompt(), "");
    EXPECT_FALSE(pan->Interaction(nullptr));
}

TEST_F(Hits, TheStrikingWindowLastsThreeTenthsOfASecond) {
    pan->StartSequence(pan->UseWeapon());
    EXPECT_TRUE(pan->InActionMode);
    EXPECT_EQ(panAnimator->currentState(), "Pan_Attack");
    t.Frames(10);
    EXPECT_GT(panAnimator->currentStateTime(), 0);
    pan->StartSequence(pan->UseWeapon());
    EXPECT_FLOAT_EQ(panAnimator->currentStateTime(), 0) << "the animation starts over";
    // Lets both earlier swings run out, so that the window measured next belongs to a single
    // swing.
    t.Frames(30);

    pan->StartSequence(pan->UseWeapon());
    // The window covers 18 frames of 1/60 s: still open after 17 and closed after one more.
    t.Frames(17);
    EXPECT_TRUE(pan->InActionMode);
    t.Frames(1);
    EXPECT_FALSE(pan->InActionMode);
}

TEST_F(Hits, EachSwingCountsOnceWhereverThePanIs) {
    struct Case {
        const char* script;
        int counted;
    };
    // The 18-frame window decides the rows. "swing 25 in 30" enters seven frames too late and
    // gives 0. "in 5 swing 5 out 3 in 10" comes back eight frames into the same swing, which has
    // already counted, so it stays at 1.
    Case cases[] = {
        {"in 60", 0},                          // held in the volume, never swung
        {"in 5 swing 30", 1},                  // swung inside
        {"swing 5 in 20", 1},                  // enters during the window
        {"swing 25 in 30", 0},                 // enters after the window
        {"swing 30", 0},                       // swung in the air
        {"in 5 swing 30 swing 30", 2},         // two swings in a row
        {"in 5 swing 18 swing 30", 2},         // the second begun the frame the first ended
        {"in 5 swing 5 out 3 in 10", 1},       // out and back within one swing
        {"in 5 swing 5 out 30 swing 5 in 10", 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        MakeTarget(10, true);
        log.Clear();
        Play(c.script);
        EXPECT_EQ(Counted(), c.counted);
        // Ten points are more than any row takes, so depletion does not come into it.
        EXPECT_EQ(target->CurrentHitPoints(), 10 - c.counted);
        // Moves the pan clear and lets the last window close before the target goes, so the next
        // row starts with a resting pan outside the new volume.
        Play("out 40");
        t->Destroy(target->gameObject());
        t.Seconds(2);
    }
}

TEST_F(Hits, HitEventsComeInTheirOrderAndDepletionRepeats) {
    struct Case {
        int hitPoints;
        bool damage;
        int swings;
        std::vector<std::string> heard;
    };
    // Points are not held at zero: 2, 1, 0, -1 over three swings, with "depleted" raised from 0
    // onwards. A target that starts at 0 without damage raises it on both swings and has no "hit".
    Case cases[] = {
        {1, true, 1, {"hit 0", "depleted 0"}},
        {2, true, 3, {"hit 1", "hit 0", "depleted 0", "hit -1", "depleted -1"}},
        {2, false, 2, {}},
        {0, false, 2, {"depleted 0", "depleted 0"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << (c.damage ? " with damage, " : " without damage, ")
                                        << c.swings << " swings");
        MakeTarget(c.hitPoints, c.damage);
        heard.clear();
        log.Clear();
        Play("in 5");
        for (int i = 0; i < c.swings; ++i) Play("swing 30");
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(log.Count("Playing sound from temporary object before destroying Pan"), c.swings)
            << "every counted swing sounds, damage or not";
        EXPECT_EQ(Counted(), c.swings);
        Play("out 40");
        t->Destroy(target->gameObject());
        t.Seconds(2);
    }
}

TEST_F(Hits, TheHitPointsAreTakenBeforeTheNewsAndLoggedBetweenTheEvents) {
    MakeTarget(1, true);
    log.Clear();
    Play("in 5 swing 30");
    std::vector<std::string> lines;
    // Keeps the lines that begin with "heard" or "Hit", which drops sound messages and the like
    // and leaves the order of events against log lines.
    for (auto& text : log.Texts())
        if (text.rfind("heard", 0) == 0 || text.rfind("Hit", 0) == 0) lines.push_back(text);
    EXPECT_EQ(lines, (std::vector<std::string>{"heard hit", "Hit processed! Remaining hitpoints = 0",
                                               "Hit points depleted", "heard depleted"}));
}

TEST_F(Hits, APanPutAwayInsideTheVolumeNoLongerCounts) {
    MakeTarget(10, true);
    Play("in 5 swing 2");
    EXPECT_EQ(Counted(), 1);
    // The pan is switched off while inside, so it does not leave by moving. It is switched on and
    // moved away with no frame between, which means a later count could come only from a target
    // that still remembers it as inside.
    pan->gameObject()->SetActive(false);
    t.Frames(2);
    pan->gameObject()->SetActive(true);
    pan->transform()->setPosition(kAway);
    Play("30 swing 30");
    EXPECT_EQ(Counted(), 1);
}

TEST_F(Hits, APanDestroyedMidSwingEndsTheSwingOfWhoeverSwungIt) {
    // An empty component whose sequence stands in for the inventory's, so destroying the pan does
    // not destroy the object that runs the outer sequence.
    struct Swinger : engine::Component {};
    auto* owner = t->CreateObject("Inventory")->AddComponent<Swinger>();
    bool ended = false;
    auto swing = [](Weapon* pan, bool& ended) -> engine::Sequence {
        co_await pan->UseWeapon();
        ended = true;
    };
    owner->StartSequence(swing(pan, ended));
    t.Frames(5);
    // Five frames in, the 18-frame window is still open. The awaited UseWeapon has to finish when
    // its pan goes, or the outer sequence would wait for good and the flag would stay false.
    t->Destroy(pan->gameObject());
    t.Frames(30);
    EXPECT_TRUE(ended);
}
