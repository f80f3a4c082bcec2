#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Assets.h"

class MotherClown;

// Blood on the floor for each hit on the mother-clown, and its death when the hit points run out.
class MotherHitHandler : public engine::Component {
public:
    static constexpr float kBloodHeight = 0.003f;

    engine::AssetRef<engine::TemplateAsset> bloodPrefab;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    void OnHitOccurred();
    void OnHitpointsDepleted();
    engine::Handle<MotherClown> motherClown;
};
