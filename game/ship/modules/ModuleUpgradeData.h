#pragma once

// The payload lives with the deck's rules, which raise it.
#include "game/meta/ModuleUpgradeData.h"
