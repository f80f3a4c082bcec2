#include "tests/game/characters/CharacterFixture.h"

class SeatedTalkWithMother : public CharacterFixture {
protected:
    void SetUp() override { Load(); }
};

TEST_F(SeatedTalkWithMother, HerTalkStartsFromTheSeatAndSheThenAwaitsCereal) {
    ASSERT_EQ(mother->CurrentStateName(), "SittingMotherState");
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::SITTING_TALKING);
    t->Seconds(5.1);
    EXPECT_EQ(player->CurrentStateName(), "ConversationPlayerState");
    EXPECT_EQ(mother->CurrentStateName(), "AwaitingCerealMotherState");
}
