/*
 * Pins down the order in which box corners are listed and the conditions under which the mother's
 * detector reports a player looking at her. The fixture gives her a known pose and counts the
 * raises of OnPlayerLooking in looks, so a test places the player, aims the view, steps frames and
 * then compares the count. Detection has to be enabled before the count can move. The radius query
 * is called directly and needs no frames.
 */
#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"
#include "game/characters/BoundsExtensions.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

// The index works as three bits: 4 picks minus x, 2 minus y and 1 minus z. Corner 5 is 4 + 1, so
// it is {10-1, 20+2, 30-3} = {9, 22, 27}.
TEST(BoundsCorners, XSlowestZFastestPlusBeforeMinus) {
    glm::vec3 corners[8];
    BoundsExtensions::GetCorners({{10, 20, 30}, {1, 2, 3}}, corners);
    const glm::vec3 expected[8] = {{11, 22, 33}, {11, 22, 27}, {11, 18, 33}, {11, 18, 27},
                                   {9, 22, 33},  {9, 22, 27},  {9, 18, 33},  {9, 18, 27}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << "corner " << i;
}

class Detector : public CharacterFixture {
protected:
    void SetUp() override {
        Load();
        // She stands south of the hiding wall, facing it.
        mother->transform()->setPosition({0, 0, -2.5f});
        mother->transform()->setEulerAngles({0, 0, 0});
        detector().OnPlayerLooking.Subscribe([this] { ++looks; });
    }
    PlayerDetector& detector() { return *mother->playerDetector; }
    glm::vec3 Middle() { return t->Must("Mother/Body")->GetComponent<engine::BoxCollider>()->bounds().center; }
    bool Has(const std::vector<Player*>& list, Player* p) { return std::find(list.begin(), list.end(), p) != list.end(); }
    int looks = 0;
};

TEST_F(Detector, SeenFromInFrontOrPastTheWallsEndButNotThroughItOrFromBehind) {
    struct Case {
        const char* what;
        glm::vec3 at;
        bool facing;  // looks at her, or the other way
        bool seen;
    } cases[] = {
        {"in front, looking at her", {0, 0, -5}, true, true},
        {"in front, looking away", {0, 0, -5}, false, false},
        {"behind the wall, looking towards her", {0, 0, 2}, true, false},
        {"past the end of the wall", {5, 0, 2}, true, true},
    };
    detector().EnableDetection();
    for (const Case& c : cases) {
        PlacePlayer(c.at, 0);
        LookAt(Middle());
        // LookAt has to come first, because the yaw it leaves behind is the one turned by 180
        // degrees here.
        if (!c.facing) PlacePlayer(c.at, player->transform()->eulerAngles().y + 180);
        looks = 0;
        t->Frames(3);
        EXPECT_EQ(looks, c.seen ? 3 : 0) << c.what << ": raised every frame she is seen";
    }
}

TEST_F(Detector, NothingIsRaisedUntilDetectionIsOnAndAListenerMayLeaveAtOnce) {
    PlacePlayer({0, 0, -5}, 0);
    LookAt(Middle());
    t->Frames(3);
    EXPECT_EQ(looks, 0);
    int once = 0;
    std::function<void()> handler;
    // id is captured by reference because Subscribe returns it only after the lambda is built. The
    // handler reads it in a later frame, when it has been assigned.
    engine::SubscriptionId id = detector().OnPlayerLooking.Subscribe([&] {
        ++once;
        detector().OnPlayerLooking.Unsubscribe(id);
    });
    detector().EnableDetection();
    t->Frames(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(looks, 3) << "the detection stays on for the others";
    detector().DisableDetection();
    t->Frames(2);
    EXPECT_EQ(looks, 3);
}

TEST_F(Detector, CandidatesAreInAnUnturnedBoxOfScaleTimesRadius) {
    mother->transform()->setPosition({-3, 0, -3});
    mother->transform()->setEulerAngles({0, 45, 0});
    struct Case {
        glm::vec3 at;
        float scale;
        bool candidate;
    } cases[] = {
        {{6, 0, 6}, 1, true},        // 9 along two axes, 12.7 in a straight line
        {{7.5f, 0, -3}, 1, false},   // wholly more than 10 along x
        {{-3, 0, 6.5f}, 1, true},    // its capsule reaches into the box
        {{6, 0, 6}, 0.5f, false},    // half the scale, half the box
    };
    // With radius 10 and scale 1 the box round her spans -13 to 7 along x and z, so 6 is inside
    // and 7.5 is not. At scale 0.5 it ends at 2. Her 45 degree turn must not change this.
    for (const Case& c : cases) {
        mother->transform()->setLocalScale(glm::vec3(c.scale));
        player->transform()->setPosition(c.at);
        EXPECT_EQ(Has(detector().GetPlayersWithinRadius(10), player), c.candidate)
            << "player at " << c.at.x << ", " << c.at.z << ", scale " << c.scale;
    }
}

TEST_F(Detector, AColliderOnThePlayerLayerWithoutAPlayerIsAnEmptyEntry) {
    engine::GameObject* stray = rt().CreateObject("Stray");
    stray->setLayer(engine::Layers::NameToLayer("Player"));
    stray->transform()->setPosition({1, 0.5f, -4});
    stray->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
    auto list = detector().GetPlayersWithinRadius(10);
    EXPECT_TRUE(Has(list, nullptr));
    EXPECT_TRUE(Has(list, player));
    PlacePlayer({0, 0, -5}, 0);
    LookAt(Middle());
    detector().EnableDetection();
    t->Frames(1);
    // The empty entry must neither stop the search nor count as a second sighting.
    EXPECT_EQ(looks, 1);
}

}  // namespace
