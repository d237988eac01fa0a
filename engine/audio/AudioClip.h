#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: mono 16-bit samples at `sampleRate`.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;

  float lengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace engine
