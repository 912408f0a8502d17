// The `file` block of a description: one generic record file.
//   file NAME length BYTES capacity RECORDS [records COUNT]
//   header [next-free N] [active N] [capacity N] [high-water N]   explicit header fields
//   record N [deleted|never-used]                                   then field directives (fielddirectives.h)
//   deleted N[-M] [six]          all 0xFF, or six 0xFF bytes and zero bytes
//   never-used N[-M] [six]       all 0x1A, or six 0x1A bytes and zero bytes
// Each record is described once; records not described are never used. See tools/suitegen/README.md.
#pragma once

#include <memory>

#include "tools/suitegen/block.h"

namespace suitegen {

std::unique_ptr<Block> openRecordFileBlock(const Line& opening);

}  // namespace suitegen
