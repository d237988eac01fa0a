#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// Name of the menu's top-bar element that holds the coin and gem balances.
inline constexpr const char* kCurrencyBarName = "CurrencyBar";

// The main menu: a top bar with the balances over one of three pages (Deck, Talents and Battle,
// which holds the title artwork, the player's level and PLAY), chosen with the bottom bar; PLAY
// matches an opponent and requests the game scene.
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace Kelvora
