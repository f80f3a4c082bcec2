#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

// A shop shelf showing either its normal stock or the brand-name cereal.
class Shelf : public engine::Component {
public:
    engine::Handle<engine::GameObject> defaultShelfModel;
    engine::Handle<engine::GameObject> bonkerooShelfModel;
    bool isDefaultModel = true;

    // Shows from the next frame.
    void SetDefaultModel(bool value) { isDefaultModel = value; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Update() override;
};
