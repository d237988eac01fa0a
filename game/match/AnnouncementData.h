#pragma once

#include <string>

#include "engine/render/Color.h"

// What one banner says and how long it stays up.
struct AnnouncementData {
  std::string Header;  // may be empty
  engine::Color HeaderColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::string Message;
  engine::Color MessageColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Seconds of scaled time the banner stays once its show sequence has completed.
  float Duration = 3.0f;
};
