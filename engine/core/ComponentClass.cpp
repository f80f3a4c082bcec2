/*
 * Keeps records in a map keyed by type_info address, whose references survive growth, and numbers
 * cast types from zero.
 */
#include "engine/core/ComponentClass.h"

#include <unordered_map>

namespace engine::detail {

ComponentClass& ClassOf(const std::type_info& type) {
    static std::unordered_map<const std::type_info*, ComponentClass> classes;
    ComponentClass& record = classes[&type];
    record.type = &type;
    return record;
}

size_t NextCastTypeId() {
    static size_t next = 0;
    return next++;
}

}  // namespace engine::detail
