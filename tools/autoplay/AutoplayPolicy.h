#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvora {

// How the match autoplayer plays: the choices and limits that make a weaker or a stronger player
// out of the same moves. Every policy acts through the same touches, so whatever it does a
// person could do too.
struct AutoplayPolicy {
  // Which shape of the hand is tried first.
  enum class Order {
    Hand,   // as dealt
    Worth,  // unit bays, then weapons, then defences, then the rest (equal worth: as dealt)
  };
  // When a shape is dropped onto an equal placed one.
  enum class Merging {
    Never,     // only free cells
    WhenFull,  // once the shape fits on no free cells
  };

  std::string name = "steady";
  std::string version = "v1";

  Order order = Order::Worth;
  Merging merging = Merging::WhenFull;
  // Moves at most in one build phase before READY is pressed.
  int maxMovesPerBuild = 12;
  // Rerolls at most in one build phase.
  int maxRerollsPerBuild = 2;
  // Also reroll, while no shape of the hand can be placed or merged (an empty hand too), for more
  // modules on the grid; otherwise only a hand without a unit bay while the ship has none.
  bool rerollForShapes = false;
  // Lock panels are bought only in rounds that are a multiple of this.
  int lockPanelEveryRounds = 1;
  int maxLockPanelsPerBuild = 1000;
  // When a lock panel is bought once nothing can be placed: before a reroll, or after the rerolls.
  enum class Panels { BeforeRerolls, Last };
  Panels panels = Panels::Last;
  // A panel only for a shape of the hand that fits nowhere, not for cells nothing needs yet.
  bool panelsOnlyForStuckShapes = false;
  // Battle seconds before the first card is tapped (once it holds a formation).
  float releaseAfterSeconds = 0.0f;
  // Frames between two card taps in a battle.
  int cardTapFrames = 20;

  // "<name> <version>", as the balance table shows it.
  std::string Label() const { return name + " " + version; }

  static AutoplayPolicy Novice();
  static AutoplayPolicy Steady();
  static AutoplayPolicy Sharp();
  // The policy called `name`; none for an unknown name.
  static std::optional<AutoplayPolicy> Named(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace Kelvora
