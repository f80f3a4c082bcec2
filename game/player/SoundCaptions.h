#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

// Writes what the story's sounds are ("[尖叫]") for players who cannot hear them, while the
// captions setting is on. Which clips have a caption is data: assets/captions/sounds.json.
class SoundCaptions : public engine::Component {
public:
    float showFor = 2.5f;  // seconds a caption stays up

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Label> label_;
    std::map<std::string, std::string, std::less<>> captions_;
    std::vector<engine::Handle<engine::AudioSource>> playing_;
    std::vector<engine::Handle<engine::AudioSource>> now_;  // storage kept from frame to frame
    float left_ = 0;
};
