// The record of a running module, as the module manager lists it and as it is written into a slot of the
// terminal log "WINTRM%02d.LOG", and the log's header record.
//
// DllRecord is 276 bytes, integers in the machine's order (little-endian). A module is known by its code (the
// first four bytes) and its program number together. Bytes 70 to 73 once held the library's handle; a handle
// does not fit there and is never stored in a file: the manager keeps it beside the record (LoadedModule), and
// the field stays 0.
//
// Plain data; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brimla/data/rights.h"

// A loaded module library, as the dynamic loader answers it; null for none.
using ModuleHandle = void*;

inline constexpr std::size_t moduleCodeSize = 6;
inline constexpr std::size_t moduleCodeLength = 4;     // the characters compared
inline constexpr std::size_t dllProgramNameSize = 50;  // up to 49 characters and NUL
inline constexpr std::size_t startTimeSize = 12;

struct DllRecord {
  char moduleCode[moduleCodeSize] = {};  // "JXEW", NUL-terminated
  std::int16_t programNumber = 0;
  char programName[dllProgramNameSize] = {};  // from the module's getProgramName
  char startTime[startTimeSize] = {};         // "%I:%M %p"
  std::uint8_t handleField[4] = {};           // always 0 (see above)
  std::uint8_t unused74[4] = {};
  std::uint8_t slotFree = 0;  // 0 the module runs, 1 the slot is free
  std::uint8_t unused79[197] = {};

  // Same code (first four bytes) and program number.
  bool sameModule(const DllRecord& other) const;
};

namespace dllRecordOffset {
inline constexpr std::size_t programNumber = 6;
inline constexpr std::size_t programName = 8;
inline constexpr std::size_t startTime = 58;
inline constexpr std::size_t handleField = 70;
inline constexpr std::size_t slotFree = 78;
inline constexpr std::size_t size = 276;
}  // namespace dllRecordOffset

static_assert(sizeof(DllRecord) == dllRecordOffset::size);
static_assert(offsetof(DllRecord, programNumber) == dllRecordOffset::programNumber);
static_assert(offsetof(DllRecord, programName) == dllRecordOffset::programName);
static_assert(offsetof(DllRecord, startTime) == dllRecordOffset::startTime);
static_assert(offsetof(DllRecord, handleField) == dllRecordOffset::handleField);
static_assert(offsetof(DllRecord, slotFree) == dllRecordOffset::slotFree);

// Record 0 of the terminal log: the computer name and the logged-in user's record.
inline constexpr std::size_t computerNameSize = 25;  // up to 24 characters and NUL
struct TerminalLogHeader {
  char computerName[computerNameSize] = {};
  LoginRecord login;
};
static_assert(sizeof(TerminalLogHeader) == 273);

// A registered module: its record and the library's handle beside it.
struct LoadedModule {
  DllRecord record;
  ModuleHandle handle = nullptr;
};
