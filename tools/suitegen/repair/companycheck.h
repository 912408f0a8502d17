// `suitegen check PREFIX COMPANY`: compares a company's data files with their headers and key files.
//
// For each data file of the register (kind 'M'), opened with its key files through the engine (open mode
// 0, beside other workstations), one line per finding on `out`, each led by its verdict:
//   ok     the header's active count, high-water mark and capacity against the records in use and the
//          records the file holds; per key file its damage flag, its key length, the B-tree checker's
//          verdict (btreecheck.h) and that its keys are exactly those of the records in use;
//   FAULT  a disagreement: a header count, a record that cannot be read, a damage flag other than "N", a
//          tree the checker refuses, a key missing for a record in use, a key naming a free record, a
//          record outside the file or a record whose key it is not, a set that does not open;
//   hint   the next-free hint (a hint is never wrong) beside the lowest free record;
//   note   what is said but not judged: a capacity other than the register's grown-to capacity, the
//          header counts while a record cannot be read, keys not compared because the tree is unsound.
// A last line sums up. Answers 0 when every file agrees, 1 when a FAULT was found, 2 with a one-line
// "suitegen: ..." on `errors` for a wrong command line or a register that cannot be read.
//
// One thread; it uses the engine's process-wide tables.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace suitegen::repair {

int checkCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors);

}  // namespace suitegen::repair
