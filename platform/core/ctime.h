// Clocks and calendar time: Win32's GetTickCount, GetLocalTime and GetSystemTime, and MFC's CTime and CTimeSpan.
// CTime holds a time_t (seconds since 1970-01-01 UTC); its calendar fields and Format are in the process's
// time zone (TZ, read again on every conversion as mktime does), FormatGmt and GetGmtTm in UTC. Texts are
// formatted in the "C" locale whatever locale the process runs in. Values are plain copies; every function
// may be called from any thread.
#pragma once

#include <compare>
#include <ctime>

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

// Milliseconds since an arbitrary start on the monotonic clock; the 32-bit count wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// The current date and time, to the millisecond, in the local time zone and in UTC.
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);

// A signed length of time in seconds. The component getters (hours, minutes, seconds) take the sign of the span.
class CTimeSpan {
 public:
  CTimeSpan() = default;
  CTimeSpan(time_t seconds) : span_(seconds) {}  // NOLINT: implicit as in MFC
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : span_(((static_cast<time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  LONGLONG GetDays() const { return span_ / (24 * 3600); }
  LONGLONG GetTotalHours() const { return span_ / 3600; }
  LONGLONG GetTotalMinutes() const { return span_ / 60; }
  LONGLONG GetTotalSeconds() const { return span_; }
  LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  time_t GetTimeSpan() const { return span_; }

  CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(span_ + other.span_); }
  CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(span_ - other.span_); }
  CTimeSpan& operator+=(CTimeSpan other) { span_ += other.span_; return *this; }
  CTimeSpan& operator-=(CTimeSpan other) { span_ -= other.span_; return *this; }
  friend auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;

 private:
  time_t span_ = 0;
};

// A point in time, to the second. The calendar constructors take local time; components out of their
// ranges are normalised as mktime does (the 32nd of January is the 1st of February). nDST: 1 summer time,
// 0 standard time, -1 let the library decide.
class CTime {
 public:
  CTime() = default;
  CTime(time_t time) : time_(time) {}  // NOLINT: implicit as in MFC
  CTime(int year, int month, int day, int hour, int minute, int second, int nDST = -1);
  explicit CTime(const SYSTEMTIME& time, int nDST = -1);

  static CTime GetCurrentTime();

  time_t GetTime() const { return time_; }
  int GetYear() const { return GetLocalTm().tm_year + 1900; }
  int GetMonth() const { return GetLocalTm().tm_mon + 1; }
  int GetDay() const { return GetLocalTm().tm_mday; }
  int GetHour() const { return GetLocalTm().tm_hour; }
  int GetMinute() const { return GetLocalTm().tm_min; }
  int GetSecond() const { return GetLocalTm().tm_sec; }
  // 1 = Sunday ... 7 = Saturday.
  int GetDayOfWeek() const { return GetLocalTm().tm_wday + 1; }
  // The broken-down local or UTC time; all zero when time_t cannot be converted.
  struct tm GetLocalTm() const;
  struct tm GetGmtTm() const;
  // The local time as a SYSTEMTIME (milliseconds 0).
  bool GetAsSystemTime(SYSTEMTIME& time) const;

  // strftime's conversions in the "C" locale, of the local time or of UTC.
  CString Format(const char* format) const;
  CString FormatGmt(const char* format) const;

  CTime operator+(CTimeSpan span) const { return CTime(time_ + span.GetTimeSpan()); }
  CTime operator-(CTimeSpan span) const { return CTime(time_ - span.GetTimeSpan()); }
  CTimeSpan operator-(CTime other) const { return CTimeSpan(time_ - other.time_); }
  CTime& operator+=(CTimeSpan span) { time_ += span.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan span) { time_ -= span.GetTimeSpan(); return *this; }
  friend auto operator<=>(const CTime&, const CTime&) = default;

 private:
  time_t time_ = 0;
};
