// The number of decimal places of the data dictionary's five decimals classes, in the order C, P, Q, W, T.
// A plain table of five bytes.
//
// decimalPlaces is the process-wide table: constructed with 2 in every class when the library loads, cleared to 0
// by the session start and set by the module's main dialog after it; the selection ranges and the print-layout
// binder read it. It is written on the user-interface thread only, before any report job reads it.
#pragma once

struct DecimalPlaces {
  unsigned char C = 2;
  unsigned char P = 2;
  unsigned char Q = 2;
  unsigned char W = 2;
  unsigned char T = 2;
};

static_assert(sizeof(DecimalPlaces) == 5, "five bytes, one per decimals class");

extern DecimalPlaces decimalPlaces;
