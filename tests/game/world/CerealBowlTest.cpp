/*
 * Checks how a bowl of cereal is made and how the refrigerator door behaves, both on objects built
 * in code. A stack hands out one bowl at a time; the bowl's recipe takes cereal, then milk, shows
 * the matching model and finally yields a separate finished bowl for the inventory. The
 * refrigerator switches its collider off while the door moves, so it cannot be used halfway. Both
 * fixtures wire their components on an inactive object and activate it last, so start-up code
 * finds the fields already set.
 */
#include "engine/core/Runtime.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/SceneManager.h"
#include "game/world/BowlStack.h"
#include "game/world/CerealRecipe.h"
#include "game/world/Item.h"
#include "game/world/Refrigerator.h"
#include "tests/game/world/WorldFixture.h"

namespace {

class BowlMaking : public WorldFixture {
protected:
    BowlStack* stack = nullptr;
    engine::Transform* spawn = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* go = Inactive("BowlStack");
        stack = go->AddComponent<BowlStack>();
        spawn = t->CreateObject("BowlSpawn")->transform();
        spawn->setPosition({1, 0.9f, 2});
        stack->bowlSpawnLocation = spawn;
        stack->interactableBowlPrefab.asset = Template("InteractableBowl");
        stack->takeBowlSfx = Sound("grab");
        // Two visible bowls are fewer than the tests take, which lets them go past the point where
        // the pile is empty.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* visible = t->CreateObject("StackedBowl");
            visible->transform()->SetParent(go->transform());
            stack->bowls.push_back(visible);
        }
        go->SetActive(true);
    }

    CerealRecipe* Bowl() { return t->FindObjectOfType<CerealRecipe>(); }

    // Which of the five models shows, after the bowl's frame has run.
    std::string Showing() {
        // The models follow the recipe during a frame, not within AddIngredient, so one has to run
        // before looking.
        t.Frames(1);
        CerealRecipe* r = Bowl();
        std::string out;
        for (auto* model : {r->emptyModel.get(), r->cerealBonkerooModel.get(), r->cerealHealthyModel.get(),
                            r->bonkerooCerealAndMilkModel.get(), r->healthyCerealAndMilkModel.get()})
            if (model->activeSelf()) out += (out.empty() ? "" : "+") + model->name();
        return out;
    }
};

}  // namespace

TEST_F(BowlMaking, EachCerealMakesItsOwnFinishedBowl) {
    struct Case {
        IngredientType cereal;
        const char* withCereal;
        const char* withMilk;
        const char* logged;
        const char* finished;
        InventoryItemType type;
    };
    Case cases[] = {
        {IngredientType::CEREAL_BONKEROO, "CerealBonkeroo", "BonkerooCerealAndMilk", "Cereal added: BONKEROO",
         "CompletedBonkerooBowl", InventoryItemType::BOWL_BONKEROO},
        {IngredientType::CEREAL_HEALTHY, "CerealHealthy", "HealthyCerealAndMilk", "Cereal added: HEALTHY",
         "CompletedNatureBowl", InventoryItemType::BOWL_NATURAL},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.finished);
        log.Clear();
        ASSERT_TRUE(stack->Interaction(nullptr));
        CerealRecipe* bowl = Bowl();
        ASSERT_NE(bowl, nullptr);
        EXPECT_EQ(bowl->transform()->position(), spawn->position());
        EXPECT_EQ(bowl->GetInteractionPrompt().Prompt(), "加入碗中");
        EXPECT_EQ(Showing(), "Empty");
        EXPECT_EQ(Played("grab"), 1);

        // An empty answer means the ingredient went in; a refusal returns the text to show
        // instead.
        EXPECT_EQ(bowl->AddIngredient(c.cereal), std::nullopt);
        EXPECT_TRUE(log.Contains(std::string("Attempting to add ") + ToString(c.cereal) + " to bowl."));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(Showing(), c.withCereal);
        EXPECT_EQ(bowl->GetCompletedBowl(), nullptr) << "no milk yet";

        EXPECT_EQ(bowl->AddIngredient(IngredientType::MILK), std::nullopt);
        EXPECT_TRUE(log.Contains("Milk added."));
        EXPECT_EQ(Showing(), c.withMilk);
        EXPECT_EQ(bowl->GetInteractionPrompt().Prompt(), "拿起一碗麦片");
        EXPECT_TRUE(bowl->GetInteractionPrompt().WithKey());
        EXPECT_EQ(Played("pour_cereal"), 1);
        EXPECT_EQ(Played("pour_milk"), 1);

        // Creates a new object and leaves the recipe as it was, so the unfinished bowl has to be
        // removed separately.
        IInventoryItem* finished = bowl->GetCompletedBowl();
        ASSERT_NE(finished, nullptr);
        EXPECT_TRUE(log.Contains("You have made a bowl of cereal!"));
        EXPECT_EQ(finished->gameObject()->name(), c.finished);
        EXPECT_EQ(finished->GetInventoryItemType(), c.type);
        // The tag is the same for both cereals; the item type is what tells them apart.
        EXPECT_EQ(finished->gameObject()->tag(), "Bowl_Complete_Bonkeroo") << "both bowls may reach the mother";
        EXPECT_TRUE(bowl->HasCerealAndMilk()) << "the recipe is not reset";

        // What the recipe handler does next: the bowl being made goes, the finished one stays.
        t->Destroy(bowl->gameObject());
        // The finished bowl is removed as well, so the next cereal starts with neither of them in
        // the scene.
        t->Destroy(finished->gameObject());
        t.Frames(1);
        EXPECT_EQ(Bowl(), nullptr);
        // The next round again expects exactly one of each sound, so those of this round must have
        // ended.
        t.Seconds(3);
    }
}

TEST_F(BowlMaking, IngredientsInTheWrongOrderAreRefusedAndChangeNothing) {
    stack->Interaction(nullptr);
    CerealRecipe* bowl = Bowl();
    struct Step {
        IngredientType ingredient;
        std::optional<std::string> answer;
        const char* showing;
    };
    // The steps share one bowl, so their order matters: each answer depends on what went in
    // before. Of seven attempts two succeed, the healthy cereal and the first milk after it.
    Step steps[] = {
        {IngredientType::MILK, "Add cereal first.", "Empty"},
        {IngredientType::CEREAL_HEALTHY, std::nullopt, "CerealHealthy"},
        {IngredientType::CEREAL_BONKEROO, "Cereal already added", "CerealHealthy"},
        {IngredientType::CEREAL_HEALTHY, "Cereal already added", "CerealHealthy"},
        {IngredientType::MILK, std::nullopt, "HealthyCerealAndMilk"},
        {IngredientType::MILK, "Milk already in the bowl.", "HealthyCerealAndMilk"},
        {IngredientType::CEREAL_BONKEROO, "Cereal already added", "HealthyCerealAndMilk"},
    };
    int step = 0;
    for (auto& s : steps) {
        SCOPED_TRACE(step++);
        EXPECT_EQ(bowl->AddIngredient(s.ingredient), s.answer);
        // Checked after refusals too, since a refused ingredient must leave the model alone.
        EXPECT_EQ(Showing(), s.showing);
    }
    EXPECT_EQ(bowl->currentCereal, CerealType::HEALTHY);
    EXPECT_EQ(Played("pour_cereal"), 1) << "refusals pour nothing";
    EXPECT_EQ(Played("pour_milk"), 1);
}

TEST_F(BowlMaking, OneBowlInTheMakingAtATimeAndTheStackNeverRunsOut) {
    EXPECT_TRUE(stack->Interaction(nullptr));
    t.Frames(1);
    EXPECT_EQ(Count("StackedBowl"), 1) << "the top of the stack goes";
    // While a bowl is in the making the stack accepts the interaction but neither makes another
    // nor takes one from the pile.
    EXPECT_TRUE(stack->Interaction(nullptr)) << "still answers yes";
    t.Frames(1);
    EXPECT_EQ(t->FindObjectsOfType<CerealRecipe>().size(), 1u);
    EXPECT_EQ(Count("StackedBowl"), 1);

    // Bowl 2 uses up the last visible one; bowls 3 and 4 come from an empty pile, which must still
    // deliver.
    for (int bowlNumber = 2; bowlNumber <= 4; ++bowlNumber) {
        SCOPED_TRACE(bowlNumber);
        t->Destroy(Bowl()->gameObject());
        // The removal takes effect with the frame; without it the stack could still find the old
        // bowl and make no new one.
        t.Frames(1);
        stack->Interaction(nullptr);
        t.Frames(1);
        EXPECT_EQ(t->FindObjectsOfType<CerealRecipe>().size(), 1u);
    }
    EXPECT_EQ(Count("StackedBowl"), 0);
    EXPECT_TRUE(stack->bowls.empty());
}

TEST_F(BowlMaking, AnInactiveBowlDoesNotHoldUpTheStack) {
    stack->Interaction(nullptr);
    Bowl()->gameObject()->SetActive(false);
    stack->Interaction(nullptr);
    // Passing true counts the inactive bowl as well: two in total means the stack overlooked it
    // and made another.
    EXPECT_EQ(t->FindObjectsOfType<CerealRecipe>(true).size(), 2u);
}

namespace {

class Fridge : public WorldFixture {
protected:
    Refrigerator* fridge = nullptr;
    engine::MeshCollider* collider = nullptr;
    engine::Animator* animator = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* go = Inactive("Refrigerator");
        collider = go->AddComponent<engine::MeshCollider>();
        // The two states get different lengths, 0.5 s and 0.25 s, so a wait taken from the wrong
        // animation shows up as a wrong frame count.
        animator = AnimatorWith(go, {{"RefrigeratorOpen", 0.5f}, {"RefrigeratorClose", 0.25f}});
        fridge = go->AddComponent<Refrigerator>();
        fridge->animator = animator;
        fridge->openSound = Sound("fridge_open");
        fridge->closeSound = Sound("fridge_close");
        go->SetActive(true);
    }
    // Frames until the collider is back, in whole frames of 1/60 s.
    int FramesUntilUsable() {
        int n = 0;
        // The limit of 600 frames, ten seconds, makes a collider that stays off end in a wrong
        // number and not in an endless loop.
        while (!collider->enabled() && n < 600) {
            t.Frames(1);
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(Fridge, PromptShowsFromTheFirstFrameAndFollowsTheDoor) {
    EXPECT_EQ(fridge->GetInteractionPrompt().Prompt(), "") << "nothing before the first frame";
    t.Frames(1);
    EXPECT_EQ(fridge->GetInteractionPrompt().Prompt(), "打开冰箱");
    EXPECT_TRUE(fridge->Interaction(nullptr));
    // The new prompt is read after a frame has passed, as the first one was.
    t.Frames(1);
    EXPECT_EQ(fridge->GetInteractionPrompt().Prompt(), "关闭冰箱");
    EXPECT_TRUE(fridge->GetInteractionPrompt().WithKey());
}

TEST_F(Fridge, ColliderIsOffForTheLengthOfEachDoorAnimation) {
    t.Frames(1);
    struct Case {
        const char* state;
        int frames;  // the state's length at 60 frames a second
        bool closedAfter;
        const char* sound;
    };
    // Follows one door through open, close and open again, so each case starts from the state the
    // last one left.
    Case cases[] = {{"RefrigeratorOpen", 30, false, "fridge_open"},
                    {"RefrigeratorClose", 15, true, "fridge_close"},
                    {"RefrigeratorOpen", 30, false, "fridge_open"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.state);
        fridge->Interaction(nullptr);
        EXPECT_EQ(fridge->isClosed, c.closedAfter) << "the state turns at once";
        EXPECT_FALSE(collider->enabled());
        EXPECT_EQ(animator->currentState(), c.state);
        EXPECT_EQ(Played(c.sound), 1);
        // At 60 frames a second 0.5 s is 30 frames and 0.25 s is 15, and the collider must return
        // on exactly that frame.
        EXPECT_EQ(FramesUntilUsable(), c.frames);
        // Lets the sound end: the third case opens the door again and still expects a single
        // opening sound.
        t.Seconds(1);
    }
}

TEST_F(Fridge, OpeningAnOpenDoorOrClosingAClosedOneDoesNothing) {
    fridge->Close();
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(Played("fridge_close"), 0);
    fridge->Open();
    // Waits for the opening to finish, so that a collider switched off afterwards could come only
    // from the second Open.
    FramesUntilUsable();
    fridge->Open();
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(fridge->isClosed);
}

TEST_F(Fridge, SwitchedOffWhileTheDoorMovesItComesBackUsable) {
    fridge->Interaction(nullptr);
    t.Frames(5);
    fridge->gameObject()->SetActive(false);
    // Five of the opening's 30 frames have run. The pause is longer than the remaining 25, yet the
    // wait cannot be counted on to finish while the object is inactive, so the collider must be
    // restored by the time it has come back.
    t.Frames(60);
    fridge->gameObject()->SetActive(true);
    t.Frames(1);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(fridge->Interaction(nullptr));
    // The interrupted opening still counts: the door was open, so this second interaction closes
    // it.
    EXPECT_TRUE(fridge->isClosed);
}
