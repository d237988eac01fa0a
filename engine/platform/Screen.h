#pragma once

namespace engine {

// The display the game runs on.
class Screen {
 public:
  // Keeps the display awake (true) or gives the decision back to the system (false). Without
  // video (headless) the request is only remembered; it takes effect when a window opens.
  static void SetSleepDisabled(bool disabled);
  // What the display does now when video is up, else the remembered request.
  static bool SleepDisabled();

  // Applies the remembered request; the platform calls it once video is initialised.
  static void ApplyToDisplay();
};

}  // namespace engine
