/*
 * Lists a room with the audio system while it is enabled; the system reads its values every frame,
 * so edits are heard without re-enabling.
 */
#include "engine/audio/AudioReverb.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(AudioReverb);

void AudioReverb::Fields(FieldVisitor& v) {
    v.Field("roomSize", roomSize);
    v.Field("damping", damping);
    v.Field("wet", wet);
}

void AudioReverb::OnEnable() { Rt().audio().AddRoom(this); }
void AudioReverb::OnDisable() { Rt().audio().RemoveRoom(this); }

}  // namespace engine
