#pragma once
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

// The ordered lines of one conversation: assets/dialogue/<name>.json, {"dialogue": [...]}.
struct DialogueAsset {
    static const char* AssetKind() { return "dialogue"; }
    std::vector<std::string> dialogue;
    void Fields(engine::FieldVisitor& v) { v.Field("dialogue", dialogue); }
};
