#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Plays a procedural picture on a screen surface (the renderer on `targetRenderer`'s object, or
// on its own object): "bars" (colour bars), "static" (snow) or "advert" (a bright advert card).
// Paused, the picture holds still; stopped, the screen goes dark.
class VideoPlayer : public Component {
public:
    enum class Picture { None = 0, Bars = 1, Static = 2, Advert = 3 };

    std::string clip = "static";
    bool playOnAwake = true;
    bool isLooping = true;
    float length = 10;  // seconds a picture runs before it stops (or starts again when looping)
    Handle<MeshRenderer> targetRenderer;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
    void Actions(ActionList& actions) override;

    static bool PictureFromName(const std::string& name, Picture& out);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    MeshRenderer* Screen() const;
    void Show();
    bool playing_ = false;
    bool started_ = false;
    double time_ = 0;
};

}  // namespace engine
