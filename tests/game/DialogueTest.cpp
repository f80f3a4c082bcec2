/*
 * Runs conversations through the dialogue box at chosen frame rates and checks typing speed, when
 * a skip counts, and how often the start and end events fire. Open loads the scene and subscribes
 * the two counters, Say starts a conversation directly on the box, and the tests then move time
 * forward and read the label. The last tests go through the player and a Speaker instead, which
 * adds the player's state, the prompt and the camera.
 */
#include "tests/game/PlayerFixture.h"

#include "game/dialogue/Speaker.h"
#include "game/player/PlayerDialogueHandler.h"
#include "tests/game/StateChecks.h"

class Dialogue : public PlayerFixture {
protected:
    DialogueBoxController* box = nullptr;
    engine::Label* text = nullptr;
    int started = 0, ended = 0;
    // Must run before Say, which uses the box found here. Since an ASSERT only leaves this
    // function, callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well. The subscriptions are
    // tied to the player, so they go when the player does.
    void Open(int framesPerSecond) {
        Load(framesPerSecond);
        box = DialogueBoxController::instance.get();
        ASSERT_NE(box, nullptr);
        text = box->dialogueText.get();
        DialogueBoxController::OnDialogueStarted.Subscribe(player, [this] { ++started; });
        DialogueBoxController::OnDialogueEnded.Subscribe(player, [this] { ++ended; });
    }
    void Say(std::vector<std::string> lines, int start = 0) {
        box->StartDialogue(lines, start, "妈妈", t->Must("Mom/CloseUp")->transform());
    }
    // Counts bytes, which equals characters only for ASCII lines. A Chinese character in UTF-8
    // would count as three.
    size_t Typed() const { return text->text.size(); }
};

TEST_F(Dialogue, TypingKeepsTwentyCharactersASecondAtAnyFrameRate) {
    // Frames after the call, characters typed (one byte each here).
    struct Case {
        int fps;
        int frames;
        size_t typed;
    };
    // Twenty a second is one character each 0.05 s, and the first step is typed inside
    // StartDialogue. At 10 fps a frame lasts 0.1 s, so 2 appear at once and 4 more frames make 2 +
    // 4 * 2 = 10. At 60 fps one appears at once and 30 frames, half a second, add 10 to make 11.
    std::vector<Case> cases = {
        {10, 0, 2}, {10, 1, 4}, {10, 4, 10},   // two characters a frame
        {60, 0, 1}, {60, 3, 2}, {60, 30, 11},  // about one every third frame
        {30, 15, 11}, {144, 72, 11},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, " << c.frames << " frames");
        ASSERT_NO_FATAL_FAILURE(Open(c.fps));
        t->Frames(1);  // StartDialogue inside a frame with a frame time
        // Forty characters are more than any case types, so no line finishes early and hides a
        // wrong speed.
        Say({std::string(40, 'x')});
        t->Frames(c.frames);
        EXPECT_EQ(Typed(), c.typed);
    }
}

TEST_F(Dialogue, LinesWaitForAPressOnceTypedAndTheLastOneEndsTheConversation) {
    ASSERT_NO_FATAL_FAILURE(Open(60));
    Say({"ab", "cd"});
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(rt().Find("PlayerRig/Dialogue/Box") != nullptr) << "the box is shown";
    box->SkipLine();  // while typing: ignored, not remembered
    // Both letters are typed well within 0.3 s, so the next skip falls in the pause. The further
    // second outlasts that pause, and the line still stands, because neither early skip was
    // stored.
    t->Seconds(0.3);
    box->SkipLine();  // in the pause after the line: ignored
    t->Seconds(1);
    EXPECT_EQ(text->text, "ab");
    EXPECT_TRUE(box->dialogueTypedOut);
    box->SkipLine();
    t->Seconds(1);
    EXPECT_EQ(text->text, "cd");
    EXPECT_EQ(ended, 0) << "the last line waits for a press too";
    box->SkipLine();
    t->Frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rt().Find("PlayerRig/Dialogue/Box"), nullptr) << "hidden again";
    EXPECT_TRUE(box->dialogueTypedOut) << "stays true until the next conversation";
}

TEST_F(Dialogue, PausedTimeTypesNothingAndResumesWhereItStopped) {
    ASSERT_NO_FATAL_FAILURE(Open(60));
    t->Frames(1);
    Say({"abcdefgh"});
    t->Frames(3);
    size_t before = Typed();
    // Frames keep running while scaled time stands still, so typing has to follow scaled time and
    // not the number of frames.
    rt().time.timeScale = 0;
    t->Frames(60);
    EXPECT_EQ(Typed(), before);
    rt().time.timeScale = 1;
    t->Seconds(1);
    EXPECT_EQ(text->text, "abcdefgh");
}

TEST_F(Dialogue, NewConversationCutsTheOldOneWithoutEndingIt) {
    ASSERT_NO_FATAL_FAILURE(Open(60));
    Say({"first line"});
    // Ten characters need nearly half a second, so the first line is cut while still typing. That
    // conversation raises no end event: the single one counted comes from the skip after "second".
    t->Seconds(0.2);
    Say({"second"});
    t->Seconds(1);
    box->SkipLine();
    t->Frames(2);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 1);
}

TEST_F(Dialogue, StartPastTheEndStartsAndEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Open(60));
    // Index 1 in a list of one line is already past the end. No frame runs before the checks, so
    // both events fire inside the call and the box is hidden again.
    Say({"a"}, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rt().Find("PlayerRig/Dialogue/Box"), nullptr);
}

TEST_F(Dialogue, SkipBeforeAnyConversationDoesNothingAndSkippingCanBeForbidden) {
    ASSERT_NO_FATAL_FAILURE(Open(60));
    box->SkipLine();
    EXPECT_FALSE(log.Contains("Skipping dialogue line"));
    // Set before the conversation starts, so StartDialogue must not turn skipping back on. After a
    // second the line is typed and waiting, where an allowed skip would have ended it.
    box->SetSkipAllowance(false);
    Say({"a"});
    t->Seconds(1);
    box->SkipLine();
    t->Seconds(1);
    EXPECT_EQ(ended, 0);
}

TEST_F(Dialogue, SpeakerPromptAndTheConversationStateRoundTrip) {
    ASSERT_NO_FATAL_FAILURE(Open(60));
    auto* mom = t->Must("Mom")->GetComponent<Speaker>();
    EXPECT_EQ(mom->GetInteractionPrompt().Prompt(), "交谈与妈妈");
    mom->speakerName = "";
    EXPECT_EQ(mom->GetInteractionPrompt().Prompt(), "交谈与");
    mom->speakerName = "妈妈";
    player->playerDialogueHandler->ForceDialogue(mom);
    EXPECT_STATE(player, CONVERSATION);
    EXPECT_EQ(box->nameText->text, "妈妈");
    EXPECT_EQ(t->Must("SpeakerCamera")->transform()->position(), t->Must("Mom/CloseUp")->transform()->position());
    // Each round waits long enough for a line and its pause, then presses to go on. The third
    // press ends the conversation and returns the player to IDLE.
    for (int line = 0; line < 3; ++line) {
        t->Seconds(1.2);
        EXPECT_TRUE(prompt().enabled()) << "blank but on, for the touch button";
        EXPECT_EQ(prompt().text, "");
        Press("GInteract");
        t->Frames(1);
    }
    EXPECT_STATE(player, IDLE);
    EXPECT_EQ(ended, 1);
}

TEST_F(Dialogue, DestroyedSubscribersDropOutOfTheClassWideEvents) {
    ASSERT_NO_FATAL_FAILURE(Open(60));
    size_t before = DialogueBoxController::OnDialogueEnded.Count();
    rt().scenes().LoadScene("PlayerTest");  // leaves mid-conversation: the old player goes
    // The old player can still be used here because the load takes effect in the next frame.
    player->playerDialogueHandler->ForceDialogue(t->Must("Mom")->GetComponent<Speaker>());
    t->Frames(1);
    EXPECT_LT(DialogueBoxController::OnDialogueEnded.Count(), before + 1);
    // The old box is gone by now, so its pointer is only compared and must not be followed.
    EXPECT_NE(DialogueBoxController::instance.get(), box) << "the new scene's box took over";
}
