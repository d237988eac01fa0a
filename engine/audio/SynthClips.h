#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary;

inline constexpr int kSynthSampleRate = 44100;

// The game's sounds, made from oscillators and noise instead of shipped files, the same samples
// every time (fixed seeds):
//   "tick"        a short click
//   "click"       a soft, lower blip, for a button press
//   "hit"         a noise burst with a fast decay
//   "explosion"   low rumbling noise with a long decay
//   "merge"       a rising two-tone chime
//   "shot"        a short bright blip falling in pitch, for a gun
//   "launch"      a short whoosh rising in pitch and brightness, for a missile leaving
//   "zap"         a short wobbling buzz, for a pulse wave
//   "music_loop"  eight seconds of a soft A-minor arpeggio over a pad, looping seamlessly
// One-shot clips fade to silence at their end; levels stay well below full scale.
std::vector<AudioClip> SynthesizeClips(int sampleRate = kSynthSampleRate);

// Adds the clips above to `library`. They are made once per process and shared after that.
void AddSynthesizedClips(ClipLibrary& library);

// The same names, rates and lengths as above, all samples zero: for a backend that plays
// nothing, which only needs to know how long each clip lasts.
std::vector<AudioClip> SilentClips(int sampleRate = kSynthSampleRate);
void AddSilentClips(ClipLibrary& library);

}  // namespace engine
