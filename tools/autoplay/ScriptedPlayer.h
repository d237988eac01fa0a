#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace Kelvora {

// A component that plays by itself for a command-line run (the sandbox script, the match
// autoplayer). What it prints is whole only once it has got to its end, so a run that stops
// earlier has to say so rather than pass for a finished one.
class ScriptedPlayer : public engine::Component {
 public:
  virtual bool finished() const = 0;
  // How far it got, as the end of a sentence: "the autoplayer had finished 1 of 3 matches".
  virtual std::string Progress() const = 0;
};

// How far each scripted player of the loaded scenes got that has not reached its end; empty when
// every one did, or there is none.
std::vector<std::string> UnfinishedScripts(engine::World& world);

}  // namespace Kelvora
