#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// The first scene, loaded for the whole run: the boot and scene-change driver, the loading
// screen, the configuration registry, the analytics reports (to the file
// Shell::AnalyticsFileBackend::ConfiguredFile names, or only to the log) and the screen timer.
// Every file of the content folder is read and checked first (Content::LoadGameContent) and kept
// by the registry; a bad one throws engine::ContentError naming the file and the field before
// any object is made. With `recordMatches` the run is in record mode once the boot has run: every
// match plays to the round limit and is written as a play record.
void BuildInitScene(engine::Scene& scene, bool recordMatches = false);

}  // namespace Kelvora
