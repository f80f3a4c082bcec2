/*
 * Gives each object its life token and a process-wide increasing id.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int64_t nextInstanceId = 1;
}

Object::Object() : token_(std::make_shared<char>(0)), id_(nextInstanceId++) {}
Object::~Object() = default;

}  // namespace engine
