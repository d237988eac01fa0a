#pragma once

#include "game/core/SOReferenceProvider.h"

namespace Kelvora::Content {

// The registry's catalogues from the content folder: the talents, the round progression, and the shapes drawn
// with the game's look (their glyphs checked against the sprite atlas). The layer table must be defined first
// (LoadRegistrySettings does it). `maxShapeLevel` is the highest merge level of a shape
// (MaxShapeMergeLevel). Faults throw engine::ContentError.
Helper::SOReferenceCatalogues LoadCatalogues(int maxShapeLevel);

}  // namespace Kelvora::Content
