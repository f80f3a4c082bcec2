/*
 * Lets a test ask which state an actor is in and get a readable answer when it is the wrong one.
 * The macros take a bare key, look it up in the actor type's own StateKey at compile time and pass
 * the actor through Deref, so pointers and objects both work. InState compares the keys, and the
 * NameOf overloads turn them into text for the message. An actor type needs StateKey,
 * CurrentStateKey() and CurrentStateName().
 */
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "game/characters/MotherClownStateType.h"
#include "game/characters/MotherFSMStateType.h"
#include "game/core/PlayerFSMStateType.h"

// Checks an actor's state machine by key: EXPECT_STATE(player, CONVERSATION), and on failure
// names both the state it is in and the one expected, so a renamed class cannot break a check.
namespace state_checks {

inline const char* NameOf(PlayerStates::PlayerFSMStateType key) {
    using K = PlayerStates::PlayerFSMStateType;
    // There is no default case, so a compiler that warns about unhandled enum values can point at
    // a key missing here. A value that matches no case reaches the return below the switch.
    switch (key) {
        case K::IDLE: return "IDLE";
        case K::MOVEMENT: return "MOVEMENT";
        case K::DEAD: return "DEAD";
        case K::CONVERSATION: return "CONVERSATION";
        case K::TV: return "TV";
        case K::SITTING_INTRO: return "SITTING_INTRO";
        case K::SITTING_TALKING: return "SITTING_TALKING";
        case K::SITTING_INTRO_TWO: return "SITTING_INTRO_TWO";
        case K::FROZEN: return "FROZEN";
    }
    return "an unnamed key";
}

inline const char* NameOf(MotherFSMStateType key) {
    using K = MotherFSMStateType;
    switch (key) {
        case K::SITTING: return "SITTING";
        case K::AWAITING_CEREAL: return "AWAITING_CEREAL";
        case K::EATING_CEREAL: return "EATING_CEREAL";
        case K::STANDING: return "STANDING";
        case K::WALK_TO_CHAIR: return "WALK_TO_CHAIR";
        case K::EATING_BONKEROO: return "EATING_BONKEROO";
        case K::SEIZURE: return "SEIZURE";
    }
    return "an unnamed key";
}

inline const char* NameOf(MotherClownStateType key) {
    using K = MotherClownStateType;
    switch (key) {
        case K::STARING: return "STARING";
        case K::CHASING: return "CHASING";
        case K::DEATH: return "DEATH";
    }
    return "an unnamed key";
}

// Covers an actor whose current key may be absent. An empty optional equals no key, so such an
// actor fails the check and is reported with this text.
template <class Key>
std::string NameOf(const std::optional<Key>& key) {
    return key ? NameOf(*key) : "no state yet";
}

template <class Actor>
const Actor& Deref(const Actor& actor) { return actor; }
// For a pointer argument this overload is the more specialised one and wins over the reference
// version. The pointer must not be null.
template <class Actor>
const Actor& Deref(Actor* actor) { return *actor; }

template <class Actor>
bool IsIn(const Actor& actor, typename Actor::StateKey key) { return actor.CurrentStateKey() == key; }
template <class Actor>
bool IsIn(Actor* actor, typename Actor::StateKey key) { return actor->CurrentStateKey() == key; }

// `actorText` is the macro argument as written, so a failure reads like "player is in IDLE (...),
// expected CONVERSATION".
template <class Actor>
testing::AssertionResult InState(const char* actorText, const Actor& actor, typename Actor::StateKey expected) {
    if (actor.CurrentStateKey() == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actorText << " is in " << NameOf(actor.CurrentStateKey()) << " ("
                                       << actor.CurrentStateName() << "), expected " << NameOf(expected);
}

}  // namespace state_checks

// Both take a pointer or a reference to the actor and a bare key; more text may be streamed on.
#define STATE_CHECK_KEY_(actor, key) std::decay_t<decltype(::state_checks::Deref(actor))>::StateKey::key
// The switch wrapper keeps the inner if/else from capturing an else that follows the macro in an
// unbraced if. The macro ends without a semicolon after fail(...), which lets the caller stream
// more text on.
#define STATE_CHECK_(actor, key, fail)                                                                   \
    switch (0)                                                                                          \
    case 0:                                                                                             \
    default:                                                                                            \
        if (const ::testing::AssertionResult state_check_ =                                             \
                ::state_checks::InState(#actor, ::state_checks::Deref(actor), STATE_CHECK_KEY_(actor, key))) \
            ;                                                                                           \
        else                                                                                            \
            fail(state_check_.message())
#define EXPECT_STATE(actor, key) STATE_CHECK_(actor, key, GTEST_NONFATAL_FAILURE_)
// The fatal form returns from the enclosing function, so it can be used only where that function
// returns void.
#define ASSERT_STATE(actor, key) STATE_CHECK_(actor, key, GTEST_FATAL_FAILURE_)
#define IN_STATE(actor, key) ::state_checks::IsIn(actor, STATE_CHECK_KEY_(actor, key))
