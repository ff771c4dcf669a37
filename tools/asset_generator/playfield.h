// The maze of the playfield picture (RCDATA 102): walls drawn around the
// corridor centre lines of the game's own segment table.
#pragma once

#include "tools/asset_generator/art_context.h"

namespace assets {

// Everything a 24 x 24 penguin or a 17 x 11 butterfly centred on a corridor
// line can cover is floor; the blocks between the corridors are walls. The
// side panel, the course strip and the lives tray stay transparent. The two
// halves of the butterflies' home carry a snowflake each.
Picture drawMaze(const ArtContext& art);

}  // namespace assets
