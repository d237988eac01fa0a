#pragma once

#include "game/core/SOReferenceProvider.h"

namespace Kelvora::Content {

// The registry's catalogues from the content folder: the talents, the round progression, and the shapes drawn
// with the game's look (their glyphs checked against the sprite atlas). The layer table must be defined first
// (LoadRegistrySettings does it). Faults throw engine::ContentError.
Helper::SOReferenceCatalogues LoadCatalogues();

}  // namespace Kelvora::Content
