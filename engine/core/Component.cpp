/*
 * Ties a component to its owner and to the current runtime. Name and transform come from the
 * owner, while enabling and sequences go through the runtime and do nothing there when none
 * exists.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Runtime* rt = Runtime::CurrentOrNull();
    // The flag is already stored, so an early return loses only the immediate hook calls, not the
    // new state.
    if (!rt || !owner_ || !rt->IsLive(owner_) || !awoken_ || !owner_->activeInHierarchy()) return;
    if (value) rt->EnableComponent(this);
    else rt->DisableComponent(this);
}

bool Component::StartSequence(Sequence sequence) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return false;
    if (!owner_->activeInHierarchy()) {
        Log::Warning("Cannot start a sequence on inactive object " + owner_->name());
        return false;
    }
    return rt->sequences.Start(this, std::move(sequence));
}

void Component::StopAllSequences() {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->sequences.StopAll(this);
}

std::string Component::TypeName() const {
    // typeid on the object gives its concrete class, not Component.
    if (auto name = ComponentRegistry::NameOf(typeid(*this)); !name.empty()) return std::string(name);
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    // When demangling fails the raw name is used, and freeing the null result is harmless.
    // "engine::Door" is cut to "Door" below.
    std::string out = status == 0 ? demangled : typeid(*this).name();
    std::free(demangled);
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

}  // namespace engine
