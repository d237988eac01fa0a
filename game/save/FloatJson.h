#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Kelvora::SaveSystem {

// JSON with float as its number type, so that 32-bit values print in their own shortest
// round-trip form (0.1f as 0.1, not as the double 0.10000000149011612), and with ordered
// objects, so that keys keep the order they were written in.
using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

}  // namespace Kelvora::SaveSystem
