/*
 * Looks up the feedback player once in Awake, then lets each lifecycle hook play it if that hook's
 * own flag is set.
 */
#include "game/shell/FeedbackStarter.h"

#include "engine/core/GameObject.h"

namespace Kelvora {

void FeedbackStarter::Awake() {
  // Fetched before the first PlayIf, which does nothing while the reference is empty.
  feedback = GetComponent<engine::FeedbackPlayer>();
  PlayIf(playOnAwake);
}

void FeedbackStarter::Start() {
  PlayIf(playOnStart);
}

void FeedbackStarter::OnEnable() {
  PlayIf(playOnEnable);
}

void FeedbackStarter::PlayIf(bool wanted) {
  if (wanted && feedback) feedback->Play();
}

}  // namespace Kelvora
