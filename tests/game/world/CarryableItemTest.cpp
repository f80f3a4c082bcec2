/*
 * Checks the things a player can pick up through the two interfaces they share, one for
 * interacting and one for the inventory. Make builds an object with a box and an item component
 * and returns it under both interfaces, so the same steps run for plain items and cereal
 * ingredients. The last two tests cover an item that has never been active and the ready-made
 * money template.
 */
#include "engine/physics/BoxCollider.h"
#include "game/world/CerealIngredient.h"
#include "game/world/Item.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using Carryables = WorldFixture;

// Three views of one object: both interface pointers lead to the same component, and the box sits
// beside it.
struct Carried {
    IInteractable* interactable;
    IInventoryItem* item;
    engine::BoxCollider* box;
};

template <class T>
Carried Make(engine::GameObject* go, const std::string& itemName) {
    // The box goes on first, so it is already there when the item component arrives.
    auto* box = go->AddComponent<engine::BoxCollider>();
    auto* c = go->AddComponent<T>();
    c->itemName = itemName;
    return {c, c, box};
}

}  // namespace

TEST_F(Carryables, BothKindsOfferThemselvesUntilSwitchedOff) {
    struct Case {
        const char* kind;
        Carried c;
        InteractableType type;
        const char* prompt;
    };
    Case cases[] = {
        {"Item", Make<Item>(t->CreateObject("Money"), "钱"), InteractableType::NORMAL, "拿起 钱"},
        {"CerealIngredient", Make<CerealIngredient>(t->CreateObject("Milk"), "牛奶"),
         InteractableType::CEREAL_INGREDIENT, "拿起 牛奶"},
        {"Item without a name", Make<Item>(t->CreateObject("Nameless"), ""), InteractableType::NORMAL, "拿起 "},
    };
    for (auto& [kind, c, type, text] : cases) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(c.interactable->GetInteractableType(), type);
        EXPECT_EQ(c.item->boxCollider(), c.box);
        EXPECT_EQ(c.item->gameObject(), c.box->gameObject());
        auto prompt = c.interactable->GetInteractionPrompt();
        EXPECT_EQ(prompt.Prompt(), text) << "an empty name still shows the verb";
        EXPECT_TRUE(prompt.WithKey());
        EXPECT_TRUE(c.interactable->Interaction(nullptr));

        // Building the cases and the checks above may have logged, so the count of two starts from
        // an empty log.
        log.Clear();
        c.interactable->ToggleInteractionPrompt(false);
        c.interactable->ToggleInteractionPrompt(false);
        EXPECT_EQ(log.Count("Setting interactable to False"), 2) << "logged even when nothing changes";
        EXPECT_EQ(c.interactable->GetInteractionPrompt().Prompt(), "");
        EXPECT_FALSE(c.interactable->GetInteractionPrompt().WithKey());
        EXPECT_FALSE(c.interactable->Interaction(c.box->gameObject()));

        c.interactable->ToggleInteractionPrompt(true);
        EXPECT_TRUE(log.Contains("Setting interactable to True"));
        EXPECT_TRUE(c.interactable->Interaction(nullptr));
    }
}

TEST_F(Carryables, AnItemHandedOverBeforeItWasActiveStillFindsItsCollider) {
    engine::GameObject* go = Inactive("Money");
    // Nothing has activated the object, so the collider has to be found without relying on
    // activation.
    Carried c = Make<Item>(go, "钱");
    EXPECT_EQ(c.item->boxCollider(), c.box);
}

TEST_F(Carryables, TheMoneyTemplateIsCarriedCashTaggedDollar) {
    engine::GameObject* money = t->scenes().InstantiateTemplate(*Template("Money"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->tag(), "Dollar");
    // Looked up by interface, since the inventory does not care which class the template uses.
    auto* item = money->GetComponent<IInventoryItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetInventoryItemType(), InventoryItemType::CASH);
    EXPECT_NE(item->boxCollider(), nullptr);
}
