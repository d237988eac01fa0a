#pragma once

#include <cstdint>

namespace bench {

// Counts the calls of the global operator new in this executable (every benchmark's); read it
// around the code whose allocations matter and take the difference.
std::uint64_t AllocationCount();

}  // namespace bench
