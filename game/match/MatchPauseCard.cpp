/*
 * Escape is polled each frame and toggles the card, with the match's own paused flag, not the
 * card's visibility, deciding between opening and resuming. Each action looks the match up afresh,
 * so none keeps a pointer to a match that may have ended.
 */
#include "game/match/MatchPauseCard.h"

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "game/match/GameplayManager.h"

void MatchPauseCard::Awake() {
  engine::SetActive(card, false);
}

void MatchPauseCard::Update() {
  const engine::Keyboard* keyboard = world().GetSubsystem<engine::Keyboard>();
  if (keyboard == nullptr || !keyboard->GetKeyDown(engine::Key::Escape)) return;
  if (GameplayManager::IsGamePaused()) {
    Resume();
  } else {
    Open();
  }
}

void MatchPauseCard::Open() {
  GameplayManager* match = GameplayManager::Instance();
  if (match == nullptr || match->IsGameOver() || GameplayManager::IsGamePaused()) return;
  match->PauseGame();
  engine::SetActive(card, true);
}

void MatchPauseCard::Resume() {
  // Hidden before the match is looked up, so the card goes away even when no match is running.
  engine::SetActive(card, false);
  if (GameplayManager* match = GameplayManager::Instance();
      match != nullptr && GameplayManager::IsGamePaused())
    match->UnPauseGame();
}

void MatchPauseCard::Leave() {
  GameplayManager* match = GameplayManager::Instance();
  if (match == nullptr) return;
  // Time runs again before the menu loads.
  if (GameplayManager::IsGamePaused()) match->UnPauseGame();
  match->ReturnToMenu();
}
