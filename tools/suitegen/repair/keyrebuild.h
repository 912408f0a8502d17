// `suitegen rebuild-keys PREFIX COMPANY [FILE]`: rebuilds a company's key files from their data files.
//
// FILE is a data file's number in the register; without it every data file of the register is rebuilt.
// Each data file and its key files open as one file set exclusively (open mode 3, as file growth opens a
// file), so nothing is done while any other workstation or process has one of them open. Then, before
// anything is written, every new content is built:
//   - each key file, loaded in bulk (keyfile.h) from the keys of the data file's records in use (built by
//     the engine's buildKey), with the damage flag "N": its record length the register's; its keys per node
//     and maximum levels from its header where the header reads (a key length equal to the register's key
//     fields', keys per node 2 to 11 whose node fits the record, maximum levels 1 to 8), else the most keys
//     a node of the record length holds (at most 11) and 8 levels; its capacity the header's where the file
//     holds records 0 to it, else the register's grown-to capacity; the nodes outside the tree up to the
//     capacity free, and the bytes behind the capacity (an end mark) as they were;
//   - the data file's header counts: next-free the lowest free record, active count the records in use,
//     high-water mark the highest, the capacity walked (recordsurvey.h).
// A failure to build anything (a record that cannot be read or keyed, a capacity that fits nowhere, a
// key-file record too short for the header or two keys, keys that need more nodes or levels than the key
// file has) writes nothing at all. Then the key files and the
// headers are written, one data file after the other; a write that fails is reported as a failure.
//
// Answers 0 when every file was rebuilt, with one line per file on `out`; 1 when a set was refused or a
// build or write failed ("suitegen: ..." lines on `errors`); 2 for a wrong command line or a register
// that cannot be read. One thread; it uses the engine's process-wide tables.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace suitegen::repair {

int rebuildKeysCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors);

}  // namespace suitegen::repair
