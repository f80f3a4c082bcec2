#pragma once
#include <string>

// What an interactable offers the player right now. An empty text offers nothing.
class InteractPrompt {
public:
    InteractPrompt(std::string prompt, bool withKey) : prompt_(std::move(prompt)), withKey_(withKey) {}

    const std::string& Prompt() const { return prompt_; }
    bool WithKey() const { return withKey_; }

    static const InteractPrompt& empty() {
        static const InteractPrompt e("", false);
        return e;
    }

private:
    std::string prompt_;
    bool withKey_;
};
