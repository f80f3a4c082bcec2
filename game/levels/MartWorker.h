#pragma once
#include "engine/core/Component.h"

// Marks the shop worker's scene object; it carries no behaviour of its own.
class MartWorker : public engine::Component {};
