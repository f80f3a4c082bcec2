/*
 * Checks the state machine's rules for switching, missing keys and replaced states, using small
 * states that write each callback into a shared list. Two records are compared: the engine log,
 * which names the state's class, and the Calls list, which shows which object ran and in what
 * order.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/FSM.h"

namespace {
enum class Key { A, B, C };
struct Calls {
    std::vector<std::string> log;
};
// Keeps a reference to Calls, so the list must live as long as callbacks can run. The tag is
// separate from the key, which lets a test tell two states under one key apart.
class AState : public Patterns::State<Key> {
public:
    AState(Patterns::FSM<Key>& fsm, Key id, Calls& c, std::string tag = "A") : State(fsm, id), c_(c), tag_(std::move(tag)) {}
    void Enter() override { c_.log.push_back(tag_ + ".Enter"); }
    void Exit() override { c_.log.push_back(tag_ + ".Exit"); }
    void Update() override { c_.log.push_back(tag_ + ".Update"); }
    void FixedUpdate() override { c_.log.push_back(tag_ + ".FixedUpdate"); }

private:
    Calls& c_;
    std::string tag_;
};
class BState : public AState {
public:
    BState(Patterns::FSM<Key>& fsm, Key id, Calls& c) : AState(fsm, id, c, "B") {}
};
}  // namespace

TEST(FSM, FreshMachineDoesNothing) {
    Patterns::FSM<Key> fsm;
    engine::LogCapture log;
    fsm.Update();
    fsm.FixedUpdate();
    // With no current state there is nothing to exit, so an unregistered key changes nothing and
    // logs nothing.
    fsm.SetCurrentState(Key::C);
    EXPECT_EQ(fsm.GetState(Key::A), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(FSM, SwitchingLogsExitThenEnterWithTheClassName) {
    Patterns::FSM<Key> fsm;
    Calls c;
    fsm.Add(Key::A, std::make_unique<AState>(fsm, Key::A, c));
    fsm.Add(Key::B, std::make_unique<BState>(fsm, Key::B, c));
    engine::LogCapture log;
    fsm.SetCurrentState(Key::A);
    fsm.SetCurrentState(Key::B);
    // Setting the current state again is a full switch, not a no-op: B exits and enters once more.
    fsm.SetCurrentState(Key::B);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Entering state: AState", "Exiting state: AState",
                                                     "Entering state: BState", "Exiting state: BState",
                                                     "Entering state: BState"}));
    EXPECT_EQ(c.log, (std::vector<std::string>{"A.Enter", "A.Exit", "B.Enter", "B.Exit", "B.Enter"}));
}

TEST(FSM, UnregisteredKeyOnlyExitsAndTheOldStateKeepsRunning) {
    Patterns::FSM<Key> fsm;
    Calls c;
    fsm.Add(Key::A, std::make_unique<AState>(fsm, Key::A, c));
    fsm.SetCurrentState(Key::A);
    // The capture starts, and the call list is cleared, after A was entered, so both hold only
    // what the unregistered key causes.
    engine::LogCapture log;
    c.log.clear();
    // A gets Exit but stays current, because no state exists to take its place. Later updates
    // therefore still reach a state that has already exited.
    fsm.SetCurrentState(Key::C);
    fsm.Update();
    fsm.FixedUpdate();
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Exiting state: AState"});
    EXPECT_EQ(c.log, (std::vector<std::string>{"A.Exit", "A.Update", "A.FixedUpdate"}));
}

TEST(FSM, AddingUnderAnExistingKeyReplacesButLeavesTheCurrentState) {
    Patterns::FSM<Key> fsm;
    Calls c;
    fsm.Add(Key::A, std::make_unique<AState>(fsm, Key::A, c));
    fsm.SetCurrentState(Key::A);
    auto* first = fsm.GetState(Key::A);
    // The new state has the same key but tag "B", so the Update below shows which object ran.
    // Since A answers, the machine has to keep the replaced state alive while it is current.
    fsm.Add(Key::A, std::make_unique<BState>(fsm, Key::A, c));
    EXPECT_NE(fsm.GetState(Key::A), first);
    c.log.clear();
    fsm.Update();
    EXPECT_EQ(c.log, std::vector<std::string>{"A.Update"}) << "the replaced state is still current";
    EXPECT_EQ(fsm.GetState(Key::A)->ID(), Key::A);
}
