// A calendar day as the month calendar takes it: year, month and day, the rest 0.
#pragma once

#include "platform/core/ctime.h"

namespace rangestest {

inline SYSTEMTIME calendarDay(WORD year, WORD month, WORD day) {
  SYSTEMTIME date{};
  date.wYear = year;
  date.wMonth = month;
  date.wDay = day;
  return date;
}

}  // namespace rangestest
