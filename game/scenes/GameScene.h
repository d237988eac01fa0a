#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// The match screen in portrait, made from the content folder: the opponent's mothership at the
// top and the player's at the bottom, each with its band (name, level, round markers), its three
// hull stages and its shield bar; the countdown between them; the hand, Reroll, SELL and READY
// along the bottom edge; the held module's panel, banners, floating numbers, the pause card and
// the game-over screen; and the match controller with the developer keys, wired to all of it.
// The boot's registry and currency registry must be up (the init scene holds them). A bad content
// file throws engine::ContentError before anything is made.
void BuildGameScene(engine::Scene& scene);

}  // namespace Kelvora
