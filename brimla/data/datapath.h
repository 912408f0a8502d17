// The data folder of a register path number, from the path table "JXPATHTB.DAT" in the AFILES folder (52-byte
// records; record n is the folder of path number n, a NUL-terminated text).
//
// Threads: any thread; it opens and closes the table per call and uses the caller's buffer only.
#pragma once

#include <cstdint>

#include "brimla/data/filestatus.h"

// Room the destination needs: a configuration value (99 characters) or a path record (52 bytes) and a NUL.
inline constexpr int dataPathSize = 100;
inline constexpr int pathRecordLength = 52;

// Writes the AUSER folder into destination, replaced by path record `pathNumber` when it lies between 1 and the
// table's high-water mark. Answers FS_OK; FS_OK too for path 0 without reading the table; a table that cannot be
// opened or read answers that status (destination then holds the AUSER folder). Shows nothing.
FileStatus getDataPath(std::uint8_t pathNumber, char* destination);
