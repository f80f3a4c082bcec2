/*
 * Runs the stored action on destruction, if one was set.
 */
#include "game/hooks/MonoEventUnRegister.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MonoEventUnRegister);

void MonoEventUnRegister::OnDestroy() {
    if (UnRegisterEvent) UnRegisterEvent();
}
