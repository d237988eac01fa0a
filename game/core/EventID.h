#pragma once

#include <cstdint>

// Every event raised through the EventController. The numbers are fixed: saved data and tools refer to
// events by value, so never renumber or reuse one. EVENT_SCENE_LOADED and EVENT_BATTLE_ROUND_STARTED are
// raised by nobody today and stay only to keep the numbering.
enum class EventID : std::int32_t {
  EVENT_CURRENCY_UPDATED = 0,
  EVENT_LOAD_SCENE_REQUEST = 1,
  EVENT_SCENE_LOADED = 2,
  EVENT_GAME_STARTED = 3,
  EVENT_GAME_OVER = 4,
  EVENT_APPLICATION_QUIT = 5,
  EVENT_MODULE_CARD_CLICKED = 6,
  EVENT_BATTLE_ROUND_ENDED = 7,
  EVENT_BATTLE_ROUND_STARTED = 8,
  EVENT_LOADING_SCREEN_FADED_IN = 9,
  EVENT_LOADING_SCREEN_FADED_OUT = 10,
  EVENT_GAME_PAUSE_TOGGLED = 11,
  EVENT_MODULE_UPGRADED = 12,
  EVENT_TALENT_UPGRADED = 13,
  EVENT_GAMEPLAY_PHASE_CHANGED = 14,
  EVENT_REQUEST_FTUE_PANEL = 15,
  EVENT_SAVE_FAILED = 16,
};
