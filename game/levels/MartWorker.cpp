/*
 * Registers the empty MartWorker marker as a component with the engine.
 */
#include "game/levels/MartWorker.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MartWorker);
