#pragma once

namespace engine {
class Scene;
}

namespace Kelvora {

// Name of the menu's top-bar element that holds the coin and gem balances.
inline constexpr const char* kCurrencyBarName = "CurrencyBar";

// The main menu: the title artwork, a top bar and the PLAY button, which requests the game scene.
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace Kelvora
