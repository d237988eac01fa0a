#pragma once

#include <filesystem>

#include "engine/render/Color.h"
#include "engine/storage/JsonReader.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SOReferenceProvider.h"

namespace Kelvora::Content {

using engine::JsonNode;

// {"BaseValue": 10, "CommonDiff": 5, "calcType": "Linear" | "Exponential"}
DerivativeValue ReadDerivativeValue(const JsonNode& node);

// "#RRGGBB"
engine::Color ReadColour(const JsonNode& node);

// A layer mask written as a list of layer names, each one defined in the layer table.
engine::LayerMask ReadLayerMask(const JsonNode& node);

// Reads the registry's tuning values. Defines the collision layers listed under
// "CollisionLayers" first, since the masks refer to them. Faults throw ContentError.
Helper::SOReferenceSettings LoadRegistrySettings(const std::filesystem::path& file);

}  // namespace Kelvora::Content
