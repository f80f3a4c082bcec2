/*
 * Plays audio sources on SDL_mixer channels and adds a shared room reverb to the mix. Play binds a
 * source to a channel at zero volume, and Update then sets volume, panning and reverb level for
 * the sources it is given. On the mixer's side, Send adds each channel's samples to one mono
 * buffer, and MixRoom runs that buffer through the reverb once the channels are mixed. Both
 * callbacks share the gains, positions and room settings with the methods that the game calls.
 */
#include "engine/backends/sdl/MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine::sdl {

namespace {
constexpr int kChannels = 32;
// The longest mixer buffer, in frames, that gets reverb; frames beyond it pass through dry.
constexpr size_t kMaxDeviceFrames = 16384;

// A resampled copy of 16-bit interleaved audio, `pitch` times as fast; none of an empty one.
Mix_Chunk* Resample(const Mix_Chunk* src, float pitch, int channels) {
    const auto* in = reinterpret_cast<const int16_t*>(src->abuf);
    size_t frames = src->alen / (2 * channels);
    if (frames == 0) return nullptr;
    // At pitch 2, 1000 frames become 500; at 0.5 they become 2000, and output frame 1 reads
    // position 0.5, halfway between input frames 0 and 1.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / pitch));
    auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * channels * 2));
    for (size_t f = 0; f < outFrames; ++f) {
        double at = static_cast<double>(f) * pitch;
        // Both indices stop at the last frame, so interpolation at the end repeats it rather than
        // reading past the buffer.
        size_t i0 = std::min(static_cast<size_t>(at), frames - 1), i1 = std::min(i0 + 1, frames - 1);
        double t = at - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c)
            out[f * channels + c] = static_cast<int16_t>(in[i0 * channels + c] * (1 - t) + in[i1 * channels + c] * t);
    }
    // The chunk only points at this buffer, and Mix_FreeChunk will not release it; the destructor
    // does so itself.
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(outFrames * channels * 2));
}

// Sound is heard from the active camera with the greatest depth; on a tie the first one found
// stays.
Camera* Listener() {
    Camera* best = nullptr;
    for (Camera* c : Runtime::Current().instances().Live<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested, so the real values are
    // read back. The reverb callbacks step through 16-bit stereo frames and are left out for
    // anything else.
    Mix_QuerySpec(&audio->frequency_, &format, &audio->channels_);
    Mix_AllocateChannels(kChannels);
    audio->owners_.assign(kChannels, nullptr);
    audio->reverbReady_ = format == AUDIO_S16SYS && audio->channels_ == 2;
    if (audio->reverbReady_) {
        audio->reverb_ = Reverb(audio->frequency_);
        audio->send_.assign(kMaxDeviceFrames, 0);
        // The mixer may call back as soon as this is set, so the reverb and send buffer are
        // prepared first. The raw pointer stays good when the unique_ptr is moved.
        Mix_SetPostMix(&MixerAudio::MixRoom, audio.get());
    }
    return audio;
}

MixerAudio::~MixerAudio() {
    // The callback goes first and the channels stop next, so that nothing still plays from the
    // buffers freed below; the device closes last.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks_) {
        if (!chunk) continue;
        if (key.second != 100) SDL_free(chunk->abuf);  // our own resampled buffer
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& file, const std::string& name, int pitch) {
    // Failures are cached as null too, so a bad file is tried and reported once per pitch.
    if (auto it = chunks_.find({file, pitch}); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (pitch == 100) {
        chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) Log::Warning("Sound \"" + name + "\" cannot be played: " + Mix_GetError());
    } else if (Mix_Chunk* base = Chunk(file, name, 100)) {
        chunk = Resample(base, static_cast<float>(pitch) / 100.0f, channels_);
        if (!chunk) Log::Warning("Sound \"" + name + "\" has no samples to play");
    }
    chunks_[{file, pitch}] = chunk;
    return chunk;
}

bool MixerAudio::Owns(const AudioSource& s) const {
    // A source can hold a stale channel number after its sound ended and the channel went to
    // another source. Checking the owner keeps it from stopping or changing that other sound.
    return s.backendVoice >= 0 && s.backendVoice < static_cast<int>(owners_.size()) && owners_[s.backendVoice] == &s;
}

void MixerAudio::Play(AudioSource& s) {
    if (!s.clip) return;
    // Pitch is rounded to whole percents, so 1.237 becomes 124. With the clamp this bounds the
    // cached copies of a file and keeps the resampler from dividing by zero.
    int pitch = std::clamp(static_cast<int>(std::lround(s.playPitch() * 100)), 10, 400);
    Mix_Chunk* chunk = Chunk(s.takeFile().string(), s.clip->name, pitch);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    // With every channel busy the mixer returns -1, and the sound is dropped.
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) {
        s.backendVoice = -1;
        return;
    }
    owners_[channel] = &s;
    s.backendVoice = channel;
    Mix_Volume(channel, 0);  // set properly in this frame's Update
    // Clears the level left by the channel's previous sound, which would otherwise feed the reverb
    // until Update runs.
    sendGain_[static_cast<size_t>(channel)] = 0;
    // The mixer may drop a channel's effects when it stops: each play registers its send anew,
    // once (taking away one that is still there).
    if (reverbReady_) {
        Mix_UnregisterEffect(channel, &MixerAudio::Send);
        Mix_RegisterEffect(channel, &MixerAudio::Send, nullptr, this);
    }
}

void MixerAudio::Stop(AudioSource& s) {
    if (Owns(s)) {
        Mix_HaltChannel(s.backendVoice);
        owners_[s.backendVoice] = nullptr;
    }
    s.backendVoice = -1;
}

void MixerAudio::Pause(AudioSource& s) {
    if (Owns(s)) Mix_Pause(s.backendVoice);
}

void MixerAudio::Resume(AudioSource& s) {
    if (Owns(s)) Mix_Resume(s.backendVoice);
}

std::pair<float, float> MixerAudio::Spatialise(const AudioSource& s, bool haveListener, const glm::mat4& listener) {
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0 || !haveListener) return {1, 0};
    // In the camera's own space the length is the distance and x points to its right, which gives
    // the pan directly.
    glm::vec3 local = glm::vec3(glm::inverse(listener) * glm::vec4(s.transform()->position(), 1));
    float d = glm::length(local);
    float minD = std::max(s.minDistance, 0.01f), maxD = std::max(s.maxDistance, minD);
    float gain = d <= minD ? 1 : minD / d;
    float fadeFrom = maxD * 0.8f;
    if (d >= maxD) gain = 0;
    else if (d > fadeFrom) gain *= (maxD - d) / (maxD - fadeFrom);
    float pan = d > 1e-3f ? std::clamp(local.x / d, -1.0f, 1.0f) : 0;
    return {1 + (gain - 1) * blend, pan * blend};
}

void MixerAudio::Update(const std::vector<AudioSource*>& playing) {
    Camera* cam = Listener();
    glm::mat4 listener(1);
    // Built from position and rotation alone, so a scaled camera does not distort distances.
    if (cam) listener = glm::translate(glm::mat4(1), cam->transform()->position()) * glm::mat4_cast(cam->transform()->rotation());
    for (AudioSource* s : playing) {
        if (!Owns(*s)) continue;
        auto [gain, pan] = Spatialise(*s, cam != nullptr, listener);
        float volume = std::clamp(s->volume * s->playLevel() * s->fader, 0.0f, 1.0f) * mix_.Gain(s->category()) * gain;
        Mix_Volume(s->backendVoice, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        sendGain_[static_cast<size_t>(s->backendVoice)] = SendsToRoom(s->category()) ? volume * room_.wet : 0;
        // Panning only lowers the far side: a pan of 0.5 gives 127 left and 254 right. SDL_mixer
        // removes its panning effect when both sides are 255, which 254 avoids.
        auto left = static_cast<Uint8>(std::lround(254 * std::min(1.0f, 1 - pan)));
        auto right = static_cast<Uint8>(std::lround(254 * std::min(1.0f, 1 + pan)));
        Mix_SetPanning(s->backendVoice, left, right);
    }
}

void MixerAudio::SetRoom(const AudioRoom& room) {
    SDL_LockAudio();
    room_ = room;
    reverb_.Set(room.size, room.damping);
    if (room.wet <= 0) reverb_.Clear();  // stepping outside leaves no tail of the room behind
    SDL_UnlockAudio();
}

void MixerAudio::Send(int channel, void* stream, int bytes, void* self) {
    auto* audio = static_cast<MixerAudio*>(self);
    if (channel < 0 || channel >= kChannels) return;
    float gain = audio->sendGain_[static_cast<size_t>(channel)];
    size_t& at = audio->sendAt_[static_cast<size_t>(channel)];
    const auto* in = static_cast<const int16_t*>(stream);
    // A frame is four bytes: two channels of 16 bits.
    size_t frames = static_cast<size_t>(bytes) / 4;
    if (gain <= 0) {
        // The position advances even when nothing is sent, because the mixer may hand over one
        // buffer in several pieces, as when a short sound loops, and later pieces must land at the
        // right time.
        at += frames;
        return;
    }
    // Averages both sides and scales them to the range -1 to 1: two samples of 16384 at gain 1 add
    // 0.5. The channel's own stream is left as it was.
    for (size_t f = 0; f < frames && at < audio->send_.size(); ++f, ++at)
        audio->send_[at] += gain * (in[2 * f] + in[2 * f + 1]) * (0.5f / 32768.0f);
}

void MixerAudio::MixRoom(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<MixerAudio*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t frames = std::min(static_cast<size_t>(bytes) / 4, audio->send_.size());
    if (audio->room_.wet > 0) {
        for (size_t f = 0; f < frames; ++f) {
            float left, right;
            audio->reverb_.Run(audio->send_[f], left, right);
            // Clamped before the cast, since a loud sum outside the 16-bit range would not convert
            // to a valid sample.
            out[2 * f] = static_cast<int16_t>(std::clamp(out[2 * f] + left * 32767.0f, -32768.0f, 32767.0f));
            out[2 * f + 1] = static_cast<int16_t>(std::clamp(out[2 * f + 1] + right * 32767.0f, -32768.0f, 32767.0f));
        }
    }
    // Cleared even when the room is dry, so old sound cannot surface once a wet room is set; every
    // channel then starts the next buffer at frame 0.
    std::fill(audio->send_.begin(), audio->send_.begin() + static_cast<long>(frames), 0.0f);
    audio->sendAt_.fill(0);
}

}  // namespace engine::sdl
