#pragma once

#include <filesystem>

namespace engine {
class Scene;
}

namespace Kelvora {

// A tour of the engine layer on one portrait screen: atlas sprites, trails, a laser, trigger
// contacts with bursts and floating texts, tweens, feedback, widgets and layout groups, music.
// Every number it uses comes from `file`; a bad file throws engine::ContentError naming the field
// before any object is made. The world needs a PhysicsWorld for the trigger demo to report
// contacts.
void BuildShowcaseScene(engine::Scene& scene, const std::filesystem::path& file);

// The showcase's own file, next to its sources: only the showcase reads it, so it is not part of
// the game's content, which the boot reads and checks as a whole.
std::filesystem::path ShowcaseFile();

}  // namespace Kelvora
