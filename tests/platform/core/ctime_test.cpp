#include "platform/core/ctime.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/thread.h"
#include "tests/support/tempdir.h"

namespace {

// Runs a test in a fixed time zone given as a POSIX TZ rule, so no zone files are needed.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* rule) {
    // The old value is copied into a string because the setenv below may invalidate the pointer
    // getenv returned. An unset TZ leaves previous_ without a value, which the destructor tells
    // apart from a TZ set to empty text.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", rule, 1);
    // The C library caches the zone rules, so a change to TZ is applied explicitly here and again
    // after the restore.
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Compiles the German locale into `folder` with the system's localedef; answers whether it could.
bool compileGermanLocale(const std::string& folder) {
  // The name is appended directly, so `folder` has to end in '/'. The slash in the result also
  // makes localedef write a folder there instead of adding to the system's locale archive.
  std::string output = folder + "de_DE.UTF-8";
  const char* arguments[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", output.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // posix_spawnp returns an error number instead of setting errno; non-zero means there is no
  // child to wait for.
  int failed = posix_spawnp(&child, "localedef", &actions, nullptr, const_cast<char**>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (failed != 0 || waitpid(child, &status, 0) != child) return false;
  // The child's exit status is collected but not judged, since localedef can report warnings
  // through it and still write a usable locale. A readable LC_TIME is what counts.
  return access((output + "/LC_TIME").c_str(), R_OK) == 0;
}

// Switches the process to a locale whose names and numbers differ from "C": an installed one, or else one
// compiled for the test; stays in "C" when neither is possible.
class ScopedForeignLocale {
 public:
  // setlocale with a null name only queries. Its answer is copied at once because later setlocale
  // calls may overwrite that buffer.
  ScopedForeignLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "es_ES.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        active_ = name;
        return;
      }
    }
    if (!compileGermanLocale(folder_.path())) return;
    // LOCPATH redirects the search for locales, so it is set only after the installed names have
    // failed.
    setenv("LOCPATH", folder_.path().c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) active_ = "de_DE.UTF-8 (compiled)";
  }
  ~ScopedForeignLocale() {
    // This runs before folder_ is destroyed, so the process has left the compiled locale by the
    // time its files are removed.
    std::setlocale(LC_ALL, previous_.c_str());
    unsetenv("LOCPATH");
  }
  ScopedForeignLocale(const ScopedForeignLocale&) = delete;
  ScopedForeignLocale& operator=(const ScopedForeignLocale&) = delete;
  std::string active() const { return active_.empty() ? "C" : active_; }

 private:
  testsupport::TempDir folder_;
  std::string previous_;
  std::string active_;
};

// Five hours behind UTC, with summer time from the second Sunday in March to the first Sunday in
// November. Noon on 4 July is thus 16:00 UTC, while noon in February is 17:00 UTC.
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";

struct CalendarCase {
  const char* name;
  int year, month, day, hour, minute, second;
  time_t epoch;
  int dayOfWeek;
};

TEST(CTimeTest, LocalComponentsRoundTripThroughTheEpoch) {
  ScopedTimeZone zone(kEastern);
  const CalendarCase cases[] = {
      {"standard time, leap day, Thursday", 2024, 2, 29, 13, 45, 30, 1709232330, 5},
      {"summer time", 2024, 7, 4, 12, 0, 0, 1720108800, 5},
      {"already 2025 in UTC", 2024, 12, 31, 23, 59, 59, 1735707599, 3},
      {"new year 1999", 1999, 1, 1, 0, 0, 0, 915166800, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << c.epoch);
    CTime time(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(time.GetTime(), c.epoch);
    CTime back(c.epoch);
    EXPECT_EQ(back.GetYear(), c.year);
    EXPECT_EQ(back.GetMonth(), c.month);
    EXPECT_EQ(back.GetDay(), c.day);
    EXPECT_EQ(back.GetHour(), c.hour);
    EXPECT_EQ(back.GetMinute(), c.minute);
    EXPECT_EQ(back.GetSecond(), c.second);
    EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek);
    SYSTEMTIME fields{};
    ASSERT_TRUE(back.GetAsSystemTime(fields));
    EXPECT_EQ(fields.wDayOfWeek, c.dayOfWeek - 1);
    EXPECT_EQ(CTime(fields), back);
  }
  EXPECT_EQ(CTime(2024, 1, 32, 0, 0, 0), CTime(2024, 2, 1, 0, 0, 0));
}

TEST(CTimeTest, SpansAddSubtractAndSplitIntoComponents) {
  ScopedTimeZone zone(kEastern);
  CTime start(2024, 2, 28, 23, 0, 0);
  CTimeSpan span(1, 2, 3, 4);
  CTime end = start + span;
  EXPECT_EQ(end, CTime(2024, 3, 1, 1, 3, 4));
  EXPECT_EQ(end - start, span);
  EXPECT_EQ(end - span, start);
  EXPECT_LT(start, end);
  EXPECT_GT(end, start);
  EXPECT_NE(start, end);
  CTime moved = start;
  moved += span;
  moved -= CTimeSpan(0, 0, 0, 4);
  EXPECT_EQ(moved, CTime(2024, 3, 1, 1, 3, 0));

  struct {
    const char* name;
    CTimeSpan span;
    LONGLONG days, totalHours, totalMinutes, totalSeconds;
    LONG hours, minutes, seconds;
  } const cases[] = {
      {"a day and some", span, 1, 26, 1563, 93784, 2, 3, 4},
      {"negative", start - end, -1, -26, -1563, -93784, -2, -3, -4},
      {"under a minute", CTimeSpan(0, 0, 0, 59), 0, 0, 0, 59, 0, 0, 59},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << c.totalSeconds);
    EXPECT_EQ(c.span.GetDays(), c.days);
    EXPECT_EQ(c.span.GetTotalHours(), c.totalHours);
    EXPECT_EQ(c.span.GetTotalMinutes(), c.totalMinutes);
    EXPECT_EQ(c.span.GetTotalSeconds(), c.totalSeconds);
    EXPECT_EQ(c.span.GetHours(), c.hours);
    EXPECT_EQ(c.span.GetMinutes(), c.minutes);
    EXPECT_EQ(c.span.GetSeconds(), c.seconds);
  }
  EXPECT_EQ(CTimeSpan(10) + CTimeSpan(5), CTimeSpan(15));
  EXPECT_EQ(CTimeSpan(10) - CTimeSpan(15), CTimeSpan(-5));
}

TEST(CTimeTest, FormatUsesTheCLocaleWhateverTheProcessLocale) {
  ScopedTimeZone zone(kEastern);
  ScopedForeignLocale locale;
  CTime time(2024, 2, 29, 13, 45, 30);
  struct tm fields = time.GetLocalTm();
  char processText[64];
  // Shows in a failure message what plain strftime gives under the process locale, for comparison
  // with the fixed English text expected below.
  strftime(processText, sizeof processText, "%A %x", &fields);
  SCOPED_TRACE(locale.active() + ": " + processText);
  struct {
    const char* format;
    const char* expected;
  } const cases[] = {
      {"%Y-%m-%d %H:%M:%S", "2024-02-29 13:45:30"},
      {"%A, %B %d", "Thursday, February 29"},
      {"%a %b %p %j", "Thu Feb PM 060"},
      {"%c", "Thu Feb 29 13:45:30 2024"},
      {"%x %X", "02/29/24 13:45:30"},
      {"100%%", "100%"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(time.Format(c.format), c.expected) << c.format;

  // 13:45 in the winter zone is five hours behind, hence 18:45.
  EXPECT_EQ(time.FormatGmt("%H:%M %Z"), "18:45 GMT");
  // The 200-character format expands to 400 characters, so the result must be able to outgrow its
  // format.
  std::string longFormat;
  for (int i = 0; i < 100; ++i) longFormat += "%Y";
  EXPECT_EQ(time.Format(longFormat.c_str()).GetLength(), 400);
}

TEST(ClockTest, TickCountsAdvanceWithSleepAndAgree) {
  ULONGLONG before = GetTickCount64();
  Sleep(30);
  ULONGLONG after = GetTickCount64();
  // One millisecond of slack is left below the requested 30.
  EXPECT_GE(after - before, 29u);
  // Unsigned 32-bit subtraction wraps, so the difference stays small even when the short counter
  // has rolled over and the 64-bit one has not.
  EXPECT_LT(static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(after)), 1000u);
}

TEST(ClockTest, LocalAndSystemTimeAreNowInTheirZones) {
  ScopedTimeZone zone("ABC-3");  // three hours east of UTC
  // The two time() readings bracket both clock calls, so each converted result must fall between
  // them, inclusive, however slowly the test runs.
  time_t before = time(nullptr);
  SYSTEMTIME local{};
  SYSTEMTIME utc{};
  GetLocalTime(&local);
  GetSystemTime(&utc);
  time_t after = time(nullptr);

  time_t localEpoch = CTime(local).GetTime();
  EXPECT_GE(localEpoch, before);
  EXPECT_LE(localEpoch, after);
  EXPECT_EQ(local.wDayOfWeek, CTime(localEpoch).GetDayOfWeek() - 1);
  EXPECT_LT(local.wMilliseconds, 1000);

  struct tm fields{};
  fields.tm_year = utc.wYear - 1900;
  fields.tm_mon = utc.wMonth - 1;
  fields.tm_mday = utc.wDay;
  fields.tm_hour = utc.wHour;
  fields.tm_min = utc.wMinute;
  fields.tm_sec = utc.wSecond;
  // timegm reads the fields as UTC; mktime would apply the three-hour zone and miss the bracket.
  time_t utcEpoch = timegm(&fields);
  EXPECT_GE(utcEpoch, before);
  EXPECT_LE(utcEpoch, after);
  EXPECT_LE(CTime::GetCurrentTime().GetTime() - after, 1);
}

}  // namespace
