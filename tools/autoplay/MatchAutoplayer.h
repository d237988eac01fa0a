#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/input/InputScript.h"
#include "game/core/EventSubscription.h"
#include "game/core/SharedTypes.h"
#include "game/production/PlayerUnitSpawner.h"
#include "tools/autoplay/AutoplayPolicy.h"
#include "tools/autoplay/ScriptedPlayer.h"

class GameplayManager;

namespace Kelvora {

namespace Drovane {
class UIGameOver;
}

// Plays whole matches by touch, the way a player would, for the headless runner and the window
// checks. From the menu it first buys the cheapest affordable talent on the talent page, then
// presses PLAY and waits while an opponent is matched; in every build
// phase it plays the hand from its most useful shape down (a unit bay first), dragging each onto
// free cells of the player's ship or, once it no longer fits, into an equal placed shape, rerolls
// a hand without a unit bay while the ship has none, buys the cheapest lock panel it can afford
// and presses READY; in battles it taps every unit card as soon as it holds a formation (as
// many drones as one release takes, or the type's cap when that is smaller), alternately as the
// mouse (finger 0, window pixels) and as a second finger on a touch screen (finger 1), and lets
// the battle run until a mothership falls or its time is up; at the game-over screen it opens
// the chest when one is offered, waits for its cards, and continues to the menu, or asks the
// world to quit once the last match is over. A tutorial screen that opens on the way is read and
// closed first.
//
// The match's own lines (Replays::MatchCommentary) tell how each match went; the autoplayer adds
// the upgrades it bought and each match's rewards. The same seed gives the same lines.
//
// That is the "steady" policy; `policy` makes a weaker or a stronger player out of the same moves
// (AutoplayPolicy).
class MatchAutoplayer : public ScriptedPlayer {
 public:
  int matches = 1;
  // The number the first match is reported under; a run split over processes plays match N of
  // the whole as the first of its own.
  int firstMatchNumber = 1;
  bool quitWhenDone = true;
  // Frames left for a move to settle after its last touch.
  int settleFrames = 8;
  // Game seconds the game-over screen stays up, once its experience bar has filled and a chest's
  // cards have all turned, before it is left (or the world asked to quit).
  float resultHoldSeconds = 1.5f;
  // Frames before a press that did not take is tried again.
  int retryFrames = 90;
  // How it chooses its moves; the default is the policy described above.
  AutoplayPolicy policy;
  // When not empty, the player's deck for every match: put into the record (and unlocked) once
  // the boot has seeded the deck, before the first match.
  std::vector<std::int32_t> chosenDeck;

  int matchesPlayed() const { return matchesPlayed_; }
  bool finished() const override { return matchesPlayed_ >= matches; }
  std::string Progress() const override;
  void Start() override;
  void Update() override;

 private:
  // Closes a tutorial screen that is up, as a player would (tapping its close button); false
  // when none is.
  bool CloseTutorial();
  void InMenu();
  // Between matches: on the talent page, buys the cheapest talent the gems cover (one a visit),
  // then goes back to the battle page. True while it is still at it.
  bool BuyTalent();
  // Between matches: opens the Deck page and upgrades, through its buttons, each unlocked module
  // that holds the cards for it, then goes back to the Battle page. False when there is nothing
  // to do, so PLAY may be pressed.
  bool UpgradeModules();
  void InMatch(GameplayManager& match);
  void Build(GameplayManager& match);
  // One build move, in the policy's order; false when there is none to make.
  bool BuildMove(GameplayManager& match);
  bool PlaceShape(GameplayManager& match);
  bool RerollHand(GameplayManager& match);
  bool BuyLockPanel(GameplayManager& match);
  void Battle(GameplayManager& match);
  // Taps the first card that holds a formation; false when none does.
  bool LaunchDrones();
  // At the game-over screen: opens the chest when one is offered, waits for its reveal, then
  // continues to the menu.
  void GameOver();
  void ReportRewards(const Drovane::UIGameOver& screen);
  // Taps the centre of the active button called `name` in any loaded scene; false when there is none.
  bool TapButton(const std::string& name);
  void Say(const std::string& line);
  void Settle();
  // Puts `chosenDeck` into the loaded record; false (with the reason logged) when the catalogue is not
  // there yet.
  bool ApplyDeck();

  std::unique_ptr<engine::InputScript> input_;
  int cardTaps_ = 0;
  int busyUntil_ = 0;
  int rerollsThisBuild_ = 0;
  int lockPanelsThisBuild_ = 0;
  bool deckApplied_ = false;
  std::uint64_t runSeed_ = 0;
  // Game time at which the running battle began.
  float battleStartedAt_ = 0.0f;
  int matchesPlayed_ = 0;
  bool inMatch_ = false;
  // This menu visit's talent purchase is over (bought, or nothing affordable).
  bool talentsDone_ = false;
  bool talentPicked_ = false;
  int buildRound_ = 0;
  int movesThisBuild_ = 0;
  int battleRound_ = 0;
  bool matchFinished_ = false;
  // When the game-over screen had shown its experience bar; below 0 before.
  float resultShownAt_ = -1.0f;
};

}  // namespace Kelvora
