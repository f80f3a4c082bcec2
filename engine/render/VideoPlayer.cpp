/*
 * Keeps the clock of a procedural picture and hands the picture's number and time to the screen's
 * MeshRenderer. Two flags hold the state: started_ says whether there is a picture at all,
 * playing_ whether its clock runs, so paused means started but not playing. Play, Pause, Stop and
 * Update all end in Show, which copies that state to the screen.
 */
#include "engine/render/VideoPlayer.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(VideoPlayer);

bool VideoPlayer::PictureFromName(const std::string& name, Picture& out) {
    if (name == "bars") out = Picture::Bars;
    else if (name == "static") out = Picture::Static;
    else if (name == "advert") out = Picture::Advert;
    else return false;
    return true;
}

void VideoPlayer::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("playOnAwake", playOnAwake);
    v.Field("isLooping", isLooping);
    v.Field("length", length);
    v.Field("targetRenderer", targetRenderer);
}

void VideoPlayer::Validate(std::vector<std::string>& errors) const {
    Picture p;
    if (!PictureFromName(clip, p)) errors.push_back("clip \"" + clip + "\" is not a picture (bars, static, advert)");
    if (!Screen()) errors.push_back("no screen: set targetRenderer or put a MeshRenderer beside the video player");
}

void VideoPlayer::Actions(ActionList& actions) {
    actions.Add("Play", [this] { Play(); });
    actions.Add("Pause", [this] { Pause(); });
    actions.Add("Stop", [this] { Stop(); });
}

MeshRenderer* VideoPlayer::Screen() const {
    if (MeshRenderer* r = targetRenderer.get()) return r;
    return GetComponent<MeshRenderer>();
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

// started_ and the time stay, so a later Play goes on from here.
void VideoPlayer::OnDisable() { playing_ = false; }

void VideoPlayer::Play() {
    // After a pause started_ is still set and the clock carries on; only a first Play or one after
    // Stop begins at zero.
    if (!started_) time_ = 0;
    started_ = true;
    playing_ = true;
    Show();
}

void VideoPlayer::Pause() {
    playing_ = false;
    Show();
}

void VideoPlayer::Stop() {
    playing_ = false;
    started_ = false;
    time_ = 0;
    Show();
}

void VideoPlayer::Update() {
    // Game time: a paused game (time scale 0) holds the picture too.
    if (playing_) {
        time_ += Rt().time.deltaTime;
        if (length > 0 && time_ >= length) {
            // The remainder keeps the overrun: with a length of 10, a time of 10.25 becomes 0.25.
            // A length of zero or less never ends.
            if (isLooping) time_ = std::fmod(time_, static_cast<double>(length));
            else Stop();
        }
    }
    Show();
}

void VideoPlayer::Show() {
    MeshRenderer* screen = Screen();
    if (!screen) return;
    Picture p = Picture::None;
    // An unknown clip name leaves p at None, the same as a stopped player.
    if (started_) PictureFromName(clip, p);
    screen->picture = static_cast<int>(p);
    screen->pictureTime = static_cast<float>(time_);
}

}  // namespace engine
