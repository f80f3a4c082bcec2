#include "tests/game/PlayerFixture.h"

#include "engine/scene/Layers.h"

class Interaction : public PlayerFixture {
protected:
    void SetUp() override { Load(); }
    int events = 0;
    void Listen() {
        player->playerInteractor->OnInteractionOccurred.Subscribe([this](IInteractable*) { ++events; });
    }
};

TEST_F(Interaction, PromptShowsWithinOneUnitOnly) {
    for (float distance : {0.9f, 1.1f}) {
        SCOPED_TRACE(distance);
        auto* box = BoxAhead(distance);
        t->Frames(1);
        bool near = distance < 1;
        EXPECT_EQ(prompt().enabled(), near);
        if (near) EXPECT_EQ(prompt().text, "<color=#00ff45>点击交互</color> 拿起");
        Press("GInteract");
        t->Frames(1);
        EXPECT_EQ(box->uses, near ? 1 : 0);
        rt().DestroyImmediate(box->gameObject());
    }
}

TEST_F(Interaction, OtherLayersAreIgnoredAndACloserColliderOnTheMaskHides) {
    player->playerInteractor->interactableLayer = 1 << 8;
    auto* off = BoxAhead(0.5f, engine::Layers::kDefault);
    t->Frames(1);
    EXPECT_FALSE(prompt().enabled()) << "a collider outside the mask is ignored, even with an interactable";
    rt().DestroyImmediate(off->gameObject());
    auto* target = BoxAhead(0.8f, 8);
    engine::GameObject* blocker = rt().CreateObject("Blocker");
    blocker->setLayer(8);
    blocker->transform()->setPosition(target->transform()->position() - glm::vec3(0, 0, 0.5f));
    blocker->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.3f);
    t->Frames(1);
    EXPECT_FALSE(prompt().enabled());
    Press("GInteract");
    t->Frames(1);
    EXPECT_TRUE(log.Contains("No IInteractable found for hit"));
    EXPECT_EQ(target->uses, 0);
}

TEST_F(Interaction, EmptyPromptIsNotAnnouncedButStillUsable) {
    Listen();
    auto* box = BoxAhead(0.5f);
    box->prompt = "";
    t->Frames(1);
    EXPECT_FALSE(prompt().enabled());
    Press("GInteract");
    t->Frames(1);
    EXPECT_EQ(box->uses, 1);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(log.Contains("Processing interaction for Box"));
}

TEST_F(Interaction, RefusedInteractionRaisesNothing) {
    Listen();
    auto* box = BoxAhead(0.5f);
    box->accepts = false;
    t->Frames(1);
    Press("GInteract");
    t->Frames(1);
    EXPECT_EQ(box->uses, 1);
    EXPECT_EQ(events, 0);
}

TEST_F(Interaction, PromptTextFormsAsWritten) {
    struct Case {
        std::string text;
        bool withKey;
        std::string shown;
    };
    std::vector<Case> cases = {
        {"离开", true, "<color=#00ff45>点击交互</color> 离开"},
        {"第一行\\n第二行", true, "<color=#00ff45>点击交互</color> 第一行\n第二行"},
        {"只有字", false, "只有字"},
    };
    auto* box = BoxAhead(0.5f);
    for (auto& c : cases) {
        box->prompt = c.text;
        box->withKey = c.withKey;
        t->Frames(1);
        EXPECT_EQ(prompt().text, c.shown);
    }
    player->playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
    EXPECT_TRUE(prompt().enabled());
    EXPECT_EQ(prompt().text, "");
}
