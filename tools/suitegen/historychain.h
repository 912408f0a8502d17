// History chains in a data file: the lines of one owner record (an employee's pay or deductions, say), each a
// row of the lines' data file, linked first to last through the lines' next-line field (0 ends the chain);
// the owner's row in another data file names the first line in its head field (0 for no line). Both fields
// are L fields (record numbers, big-endian 32-bit) of record set 2.
//
// Functions and a writer on DataFiles the caller owns (the writer keeps no reference to them between calls);
// one thread at a time. Misuse throws suitegen::Error and changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "tools/suitegen/datafile.h"

namespace suitegen {

struct ChainLink {
  int ownerFile = 0;  // the data file whose rows head the chains
  int headField = 0;  // of the owner's record set 2: the first line
  int nextField = 0;  // of the lines' record set 2: the next line
};

// Throws unless the head field is an L field of the owners' record set 2 and the next field one of the lines'.
void checkChainLink(const FileDefinition& lines, const FileDefinition& owners, const ChainLink& link);

// Appends lines to the chains of one history file. Each line takes the lowest record from 1 not described yet
// and becomes a cleared row with next-line field 0, linked from the chain's last line, or from the owner's head
// field when the chain has no line yet. A chain is followed to its end once, at its first append (it may have
// been begun by hand); later appends go on from the line appended last, which is sound because only the writer
// changes a line's next-line field or an owner's head field once the rows are made.
class ChainWriter {
 public:
  explicit ChainWriter(const ChainLink& link) : link_(link) {}

  const ChainLink& link() const { return link_; }

  // Answers the new row, for its other fields. Throws when the owner record is not a row, when no record up
  // to the capacity is left, or when the chain met on the way names a record that is not a row of the lines'
  // file or comes back to a line it passed.
  Row append(DataFile& lines, DataFile& owners, std::uint32_t ownerRecord);

 private:
  ChainLink link_;
  std::map<std::uint32_t, std::uint32_t> lastLines_;  // owner record -> its chain's last line, 0 for none
  std::uint32_t lowestFree_ = 1;                      // no record below it is free
};

// The lines of the owner record's chain, first to last, as written so far (none for an empty chain); throws as
// ChainWriter::append does for a chain that breaks.
std::vector<std::uint32_t> chainLines(const DataFile& lines, const DataFile& owners, const ChainLink& link,
                                      std::uint32_t ownerRecord);

}  // namespace suitegen
