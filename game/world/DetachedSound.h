#pragma once
#include "engine/audio/AudioSource.h"

// Hands a prop's sound to the game's one-shot player, so the sound outlives the prop
// (a bowl used up, money put away). A prop without a sound set says so and stays silent.
void PlayDetached(engine::AudioSource* source);
