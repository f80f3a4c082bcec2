/*
 * Applies isDefaultModel to both models every frame, so one is active while the other is hidden; a
 * missing model is skipped.
 */
#include "game/world/Shelf.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Shelf);

void Shelf::Fields(engine::FieldVisitor& v) {
    v.Field("defaultShelfModel", defaultShelfModel);
    v.Field("bonkerooShelfModel", bonkerooShelfModel);
    v.Field("isDefaultModel", isDefaultModel);
}

void Shelf::Update() {
    if (defaultShelfModel) defaultShelfModel->SetActive(isDefaultModel);
    if (bonkerooShelfModel) bonkerooShelfModel->SetActive(!isDefaultModel);
}
