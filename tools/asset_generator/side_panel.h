// The playfield's panel on the right and the course strip at the bottom: the
// sponsor's and the service's logos, and the labels beside the displays.
#pragma once

#include "tools/asset_generator/art_context.h"

namespace assets {

// Paints the panel, the strip and the lives tray of `background`.
void drawSidePanel(const ArtContext& art, Picture& background);

}  // namespace assets
