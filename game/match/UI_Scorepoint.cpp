/*
 * Switches a marker's filler object off and on; an unset filler or feedback is skipped.
 */
#include "game/match/UI_Scorepoint.h"

#include "engine/core/GameObject.h"

void UI_Scorepoint::Init() {
  if (filler) filler->gameObject().SetActive(false);
}

void UI_Scorepoint::Score() {
  if (feedback_OnScore) feedback_OnScore->Play();
  if (filler) filler->gameObject().SetActive(true);
}
