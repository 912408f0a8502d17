// RangeItem: the selection range of one field of a record type, as SuperRanges (superranges.h) keeps it: the
// From, To and Wildcard values as texts, how the field is typed and shown, its row in the range grid, and the
// lookup link that the grid hands to the row's cells.
//
// A plain value with fixed buffers; every text is NUL-terminated and cut to its buffer. Threads: its owner's.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

inline constexpr int rangeValueLength = 50;    // From, To and Wildcard
inline constexpr int rangeCaptionLength = 30;  // the caption
inline constexpr int rangePrefixLength = 4;    // the lookup's file prefix
inline constexpr int rangeCompanyLength = 2;   // the lookup's company

struct RangeItem {
  char from[rangeValueLength + 1] = "";
  char to[rangeValueLength + 1] = "";
  char wildcard[rangeValueLength + 1] = "";
  std::int16_t fieldNumber = 0;  // 0 stands for the record number
  std::int16_t decimals = 0;
  char caption[rangeCaptionLength + 1] = "";
  char type = 0;             // D F I Y L T J
  char decimalsClass = 0;    // C P Q W T, or any other letter for the field's own decimals
  unsigned char length = 0;  // 1 to 50
  char justification = 'L';  // 'R' right, anything else left
  BYTE active = 1;           // 1 offered in the grid, 0 hidden
  double highLimit = 0.0;
  double lowLimit = 0.0;
  std::int16_t row = 0;  // 1-based row in the range grid; 0 while hidden
  // The lookup link; -1 for none.
  std::int16_t lookupFile = -1;
  std::int16_t lookupKey = -1;
  std::int16_t linkValue = -1;
  std::int16_t notesFile = -1;
  char filePrefix[rangePrefixLength + 1] = "";
  char company[rangeCompanyLength + 1] = "";
};
