// The lookup-definitions block of a description (tools/suitegen/README.md, "Lookup definitions"):
//   lookups NAME [version "TEXT"] [last N]      a definition file (JXLOOKUP.DAT or a user's LU.DAT)
//     definition "PREFIX" FILE KIND [owner F] [next-link N] [first-link N] [dialog-width W]
//       key FIELD TYPE JUST WIDTH LENGTH "TITLE" [index I] [pixels P]       the next of up to five keys
//       display FIELD TYPE JUST WIDTH LENGTH "TITLE" [decimals D] [pixels P]   the next of up to ten columns
#pragma once

#include <memory>

#include "tools/suitegen/block.h"

namespace suitegen {

std::unique_ptr<Block> openLookupsBlock(const Line& opening);

}  // namespace suitegen
