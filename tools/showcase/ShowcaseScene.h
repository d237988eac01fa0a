#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// A tour of the engine layer on one portrait screen: atlas sprites, trails, a laser, trigger
// contacts with bursts and floating texts, tweens, feedback, widgets and layout groups, music.
// Every number it uses comes from showcase.json in the content folder; a bad file throws
// engine::ContentError naming the field before any object is made. The world needs a
// PhysicsWorld for the trigger demo to report contacts.
void BuildShowcaseScene(engine::Scene& scene);

}  // namespace Kelvora
