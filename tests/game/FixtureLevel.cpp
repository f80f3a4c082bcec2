/*
 * Registers FixtureLevel as a component in the engine's scene registry.
 */
#include "tests/game/GameFixture.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(FixtureLevel);
