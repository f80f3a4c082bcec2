#pragma once
#include <cstdint>

// Every global operator new of the program is counted (the counting definitions are linked
// into the test and benchmark executables only).
namespace counting {
uint64_t Allocations();
}
