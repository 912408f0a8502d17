/*
 * Converts between clock readings, time_t, calendar fields and text. Conversions pass through
 * localFields or utcFields, which fill the caller's own struct tm through the reentrant library
 * calls, so threads share no result buffer. The calendar constructors go the other way through
 * mktime, and Format and FormatGmt share one strftime loop.
 */
#include "platform/core/ctime.h"

#include <locale.h>

#include <string>

namespace {

// Made once, on the first call, under the language's thread-safe static initialisation, and kept
// for the life of the process.
locale_t cLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

timespec clockNow(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now;
}

bool toLocal(time_t time, struct tm& fields) {
  tzset();  // localtime_r need not look at TZ again by itself
  return localtime_r(&time, &fields) != nullptr;
}

struct tm localFields(time_t time) {
  struct tm fields{};
  // A failed conversion zeroes all fields, which the getters then show as year 1900, month 1, day
  // 0.
  if (!toLocal(time, fields)) fields = {};
  return fields;
}

struct tm utcFields(time_t time) {
  struct tm fields{};
  if (gmtime_r(&time, &fields) == nullptr) fields = {};
  return fields;
}

// struct tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 1 become 2024 and 2.
// Sunday is 0 in both weekday fields.
SYSTEMTIME systemTimeFrom(const struct tm& fields, long milliseconds) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(fields.tm_year + 1900);
  time.wMonth = static_cast<WORD>(fields.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
  time.wDay = static_cast<WORD>(fields.tm_mday);
  time.wHour = static_cast<WORD>(fields.tm_hour);
  time.wMinute = static_cast<WORD>(fields.tm_min);
  time.wSecond = static_cast<WORD>(fields.tm_sec);
  time.wMilliseconds = static_cast<WORD>(milliseconds);
  return time;
}

time_t localTimeOf(int year, int month, int day, int hour, int minute, int second, int nDST) {
  struct tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = nDST;
  // mktime answers -1 for a time it cannot represent, the same value as one second before 1970.
  return mktime(&fields);
}

// strftime in the "C" locale. A trailing space tells an empty answer from a buffer too small.
CString formatFields(const struct tm& fields, const char* format) {
  std::string pattern = std::string(format != nullptr ? format : "") + ' ';
  std::string text(128, '\0');
  for (;;) {
    std::size_t length = strftime_l(text.data(), text.size(), pattern.c_str(), &fields, cLocale());
    if (length > 0) {
      // Drops the added space: "%Y" gives "2024 ", length 5, cut to 4.
      text.resize(length - 1);
      return CString(text);
    }
    // The pattern always yields at least the space, so 0 means too little room.
    text.resize(text.size() * 2);
  }
}

}  // namespace

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG GetTickCount64() {
  timespec now = clockNow(CLOCK_MONOTONIC);
  // 12 s and 345678901 ns give 12345.
  return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec / 1000000);
}

void GetLocalTime(SYSTEMTIME* time) {
  // A single reading supplies both parts, so the milliseconds belong to that second.
  timespec now = clockNow(CLOCK_REALTIME);
  *time = systemTimeFrom(localFields(now.tv_sec), now.tv_nsec / 1000000);
}

void GetSystemTime(SYSTEMTIME* time) {
  timespec now = clockNow(CLOCK_REALTIME);
  *time = systemTimeFrom(utcFields(now.tv_sec), now.tv_nsec / 1000000);
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int nDST)
    : time_(localTimeOf(year, month, day, hour, minute, second, nDST)) {}

CTime::CTime(const SYSTEMTIME& time, int nDST)
    : time_(localTimeOf(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, nDST)) {}

CTime CTime::GetCurrentTime() { return CTime(::time(nullptr)); }

struct tm CTime::GetLocalTm() const { return localFields(time_); }

struct tm CTime::GetGmtTm() const { return utcFields(time_); }

bool CTime::GetAsSystemTime(SYSTEMTIME& time) const {
  struct tm fields{};
  // On failure the caller's time stays untouched.
  if (!toLocal(time_, fields)) return false;
  time = systemTimeFrom(fields, 0);
  return true;
}

CString CTime::Format(const char* format) const { return formatFields(localFields(time_), format); }

CString CTime::FormatGmt(const char* format) const { return formatFields(utcFields(time_), format); }
