// The `file` block of a description: one generic record file.
//   file NAME length BYTES capacity RECORDS [records COUNT]
//   header [next-free N] [active N] [capacity N] [high-water N]   explicit header fields
//   record N [deleted|never-used]                                   then field directives (fielddirectives.h)
//   deleted N[-M] [six]          all 0xFF, or six 0xFF bytes and zero bytes
//   never-used N[-M] [six]       all 0x1A, or six 0x1A bytes and zero bytes
// Each record is described once; records not described are never used. See tools/suitegen/README.md.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tools/suitegen/block.h"
#include "tools/suitegen/recordfile.h"

namespace suitegen {

std::unique_ptr<Block> openRecordFileBlock(const Line& opening);

// The `header FIELD VALUE...` directive of any record file: sets the explicit header fields it names;
// lines holds the line that set each field, and a field is set once.
void applyHeaderDirective(const Line& line, RecordFile& file, std::map<std::string, int>& lines);

// The records of a `deleted N[-M] [six]` or `never-used N[-M] [six]` directive, within 1..lastRecord, and
// how much of each the mark covers.
struct FreeRecords {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  FreeMark extent = FreeMark::WholeRecord;
};
FreeRecords readFreeDirective(const Line& line, std::uint32_t lastRecord);

}  // namespace suitegen
