/*
 * Checks that a player put straight into the seated talk is in conversation within 5.1 seconds,
 * with the mother gone from sitting to awaiting cereal.
 */
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/StateChecks.h"

class SeatedTalkWithMother : public CharacterFixture {
protected:
    void SetUp() override { Load(); }
};

TEST_F(SeatedTalkWithMother, HerTalkStartsFromTheSeatAndSheThenAwaitsCereal) {
    ASSERT_STATE(mother, SITTING);
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::SITTING_TALKING);
    t->Seconds(5.1);
    EXPECT_STATE(player, CONVERSATION);
    EXPECT_STATE(mother, AWAITING_CEREAL);
}
