/*
 * Checks the conversions between day numbers, date texts and month, day and year, and the
 * completion of typed dates. Two process-wide options choose the order and the century marks of
 * the display form, while the stored form is month first whatever they say; the last argument of
 * most calls picks between the two. A conversion works through active settings that have to be
 * back at rest when it ends. Expected texts come from the standard calendar or from tables, so the
 * code is not measured against itself.
 */
#include "brimla/data/datetext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct CivilDate {
  int year;
  int month;
  int day;
};

// The calendar date of a day number from the standard calendar: days after 31 December 1899, except that the suite
// counts a 29 February 1900 as day 60, so from day 61 on the date is that of one day earlier.
CivilDate civilDate(std::int32_t dayNumber) {
  using namespace std::chrono;
  // The standard calendar has no such date, since 1900 was not a leap year, so it is given by
  // hand.
  if (dayNumber == 60) return {1900, 2, 29};
  sys_days base{year{1899} / December / day{31}};
  // Day 59 is 28 February 1900, 59 days after the base. Day 61 is 1 March, only 60 days after it,
  // hence the one taken off.
  year_month_day date{base + days{dayNumber <= 59 ? dayNumber : dayNumber - 1}};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Order 2 puts the day first, 1 the month. Separator 2 marks the 2000s with '/', 1 with '.'.
struct DateSettings {
  unsigned char order;
  unsigned char separator;
};

// The text a date should have under the given options, built independently of the code under test.
std::string expectedText(const CivilDate& date, DateSettings settings) {
  char marks2000s = settings.separator == 2 ? '/' : '.';
  char marks1900s = marks2000s == '.' ? '/' : '.';
  // The separator carries the century that a two-digit year lacks: the 1900s get the mark that the
  // 2000s do not use. 31 December 1999 is "12/31/99" under {1, 1} and "31.12.99" under {2, 2}.
  char separator = date.year >= 2000 ? marks2000s : marks1900s;
  int first = settings.order == 2 ? date.day : date.month;
  int second = settings.order == 2 ? date.month : date.day;
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", first, separator, second, separator, date.year % 100);
  return text;
}

// The options and the session date outlive a test, so both are put back to fixed values
// afterwards.
class DateTextTest : public ::testing::Test {
 protected:
  void SetUp() override { useOptions({1, 1}); }
  void TearDown() override {
    useOptions({1, 1});
    setSessionDateText("00/00/00");
  }
  static void useOptions(DateSettings settings) {
    dateOrderOption = settings.order;
    dateSeparatorOption = settings.separator;
  }
  // At rest the active order is 0 and the active separator '.'. A conversion that left other
  // values behind would affect the next one on the same thread.
  static void expectResting() {
    EXPECT_EQ(activeDateOrder, 0);
    EXPECT_EQ(activeDateSeparator, '.');
  }
};

constexpr DateSettings kAllSettings[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};

TEST_F(DateTextTest, EveryDayRoundTripsAndMatchesTheCalendarUnderEverySetting) {
  for (DateSettings settings : kAllSettings) {
    useOptions(settings);
    int failures = 0;
    // 73050 is 31 December 2099, the last day a date text can name. The failure limit keeps one
    // systematic error from filling the log, and applies to each setting separately.
    for (std::int32_t day = 1; day <= 73050 && failures < 5; ++day) {
      CivilDate date = civilDate(day);
      std::string display = expectedText(date, settings);
      // The stored form stays that of {1, 1} under all four settings.
      std::string stored = expectedText(date, {1, 1});
      std::int16_t month = 0, dayOfMonth = 0, year = 0;
      dayToParts(day, &month, &dayOfMonth, &year, 1);
      bool ok = dayToDateText(day, 1) == display && dateTextToDay(display.c_str(), 1) == day &&
                dayToDateText(day, 0) == stored && dateTextToDay(stored.c_str(), 0) == day &&
                month == date.month && dayOfMonth == date.day && year == date.year;
      if (!ok) {
        ++failures;
        ADD_FAILURE() << "day " << day << " order " << int(settings.order) << " separator " << int(settings.separator)
                      << ": expected " << display << " / " << stored << ", got " << dayToDateText(day, 1) << " / "
                      << dayToDateText(day, 0) << ", parts " << month << "-" << dayOfMonth << "-" << year;
      }
    }
  }
  expectResting();
}

// The same digits mean different centuries: "12/31/99" is day 36525, "12.31.99" is day 73050.
TEST_F(DateTextTest, StoredFormLandmarks) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t day;
  } cases[] = {{"first day of 1900", "01/01/00", 1},      {"last day of 1999", "12/31/99", 36525},
               {"first day of 2000", "01.01.00", 36526},  {"last day of 2099", "12.31.99", 73050},
               {"the 1900 leap day", "02/29/00", 60},     {"after the 1900 leap day", "03/01/00", 61}};
  for (const Case& c : cases) {
    EXPECT_EQ(dateTextToDay(c.text, 0), c.day) << c.name << ": " << c.text;
    EXPECT_STREQ(dayToDateText(c.day, 0), c.text) << c.name << ": " << c.day;
  }
  // Numbers below 1 give the empty date, while numbers past the last day give the last day.
  EXPECT_STREQ(dayToDateText(0, 0), "00/00/00");
  EXPECT_STREQ(dayToDateText(-7, 0), "00/00/00");
  EXPECT_STREQ(dayToDateText(80000, 0), "12.31.99");
}

TEST_F(DateTextTest, DisplayFormWithDayFirstAndSlashFor2000s) {
  useOptions({2, 2});
  EXPECT_STREQ(dayToDateText(36526, 1), "01/01/00");
  EXPECT_STREQ(dayToDateText(36526, 0), "01.01.00");
  EXPECT_STREQ(dayToDateText(80000, 1), "31/12/99");
  // The empty date has the 1900s mark, which is '.' under these options and '/' in stored form.
  EXPECT_STREQ(dayToDateText(0, 1), "00.00.00");
  EXPECT_EQ(dateTextToDay("31.12.99", 1), 36525);
  expectResting();
}

TEST_F(DateTextTest, BadMonthOrDayIsNoDateAndSettingsComeBack) {
  struct Case {
    const char* name;
    DateSettings settings;
    const char* text;
  } cases[] = {{"month 13", {1, 1}, "13/01/99"},
               {"month 0", {1, 1}, "00/05/99"},
               {"day 32", {1, 1}, "12/32/99"},
               {"day 0", {1, 1}, "12/00/99"},
               {"all nines", {1, 1}, "99.99.99"},
               {"day first month 13", {2, 2}, "01.13.99"},
               {"day first day 32", {2, 2}, "32/12/99"},
               {"day first day 0", {2, 1}, "00.12.99"},
               {"no separators", {1, 1}, "123199"},
               {"empty text", {1, 1}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useOptions(c.settings);
    // Starts from settings that are not at rest, to show that even a refused text leaves them at
    // rest.
    activeDateOrder = 2;
    activeDateSeparator = '/';
    EXPECT_EQ(dateTextToDay(c.text, 1), 0) << c.text;
    expectResting();
    // Month first, a text that is bad with the day first can be a date: "01.13.99" is 13 January
    // 2099. So those cases are not tried in stored form.
    if (c.settings.order != 2) {
      EXPECT_EQ(dateTextToDay(c.text, 0), 0) << c.text;
    }
  }
}

// Both functions rewrite the caller's nine bytes, and the second call starts from the first one's
// result, so each case is a round trip.
TEST_F(DateTextTest, FormChangesBetweenStoredAndDisplay) {
  useOptions({2, 2});
  struct Case {
    const char* name;
    const char* stored;
    const char* display;
  } cases[] = {{"month first to day first", "12/31/99", "31.12.99"},
               {"day first to month first", "01.01.00", "01/01/00"},
               {"a leap day", "02/29/00", "29.02.00"},
               {"the empty date", "00/00/00", "00.00.00"}};
  for (const Case& c : cases) {
    char text[9];
    std::strcpy(text, c.stored);
    EXPECT_STREQ(dateTextToDisplay(text), c.display) << c.name;
    EXPECT_STREQ(dateTextToStored(text), c.stored) << c.name;
  }
  // Bad in either order, as there is no month 13; the outcome is the empty date of the form asked
  // for.
  char bad[9] = "13.13.13";
  EXPECT_STREQ(dateTextToStored(bad), "00/00/00");
  std::strcpy(bad, "13/45/99");
  EXPECT_STREQ(dateTextToDisplay(bad), "00.00.00");
  expectResting();
}

TEST_F(DateTextTest, TextToPartsFollowsTheUserOptions) {
  struct Case {
    const char* name;
    DateSettings settings;
    const char* text;
    // When set, the century read from the separator is added to the year; otherwise the two digits
    // are returned as they stand, so "01/02/07" gives 7.
    unsigned char fullYear;
    std::int16_t month, day, year;
  } cases[] = {{"day first, dot is 1900s", {2, 2}, "31.12.99", 1, 12, 31, 1999},
               {"day first, slash is 2000s", {2, 2}, "01/02/00", 1, 2, 1, 2000},
               {"two-digit year kept", {2, 2}, "01/02/07", 0, 2, 1, 7},
               {"month first, dot is 2000s", {1, 1}, "12.31.99", 1, 12, 31, 2099},
               {"month first, slash is 1900s", {1, 1}, "12/31/99", 1, 12, 31, 1999},
               {"slash for 2000s", {1, 2}, "12/31/99", 1, 12, 31, 2099}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useOptions(c.settings);
    // None of these values is a valid result, so an output left unwritten shows.
    std::int16_t month = -1, day = -1, year = -1;
    dateTextToParts(c.text, &month, &day, &year, c.fullYear);
    EXPECT_EQ(month, c.month) << c.text;
    EXPECT_EQ(day, c.day) << c.text;
    EXPECT_EQ(year, c.year) << c.text;
  }
}

// Without a full year the number counts from 2000: 99 becomes 2099, day 73050, and 100 or -1 is
// refused. Anything out of range gives the empty text and day 0.
TEST_F(DateTextTest, PartsToTextAndDay) {
  useOptions({2, 2});
  struct Case {
    const char* name;
    std::int16_t month, day, year;
    unsigned char fullYear;
    const char* text;
    std::int32_t dayNumber;
  } cases[] = {
      {"end of 1999", 12, 31, 1999, 1, "31.12.99", 36525},
      {"start of 2000", 1, 1, 2000, 1, "01/01/00", 36526},
      {"two-digit year is 2000s", 12, 31, 99, 0, "31/12/99", 73050},
      {"the 1900 leap day", 2, 29, 1900, 1, "29.02.00", 60},
      {"after the 1900 leap day", 3, 1, 1900, 1, "01.03.00", 61},
      {"two-digit year zero", 1, 1, 0, 0, "01/01/00", 36526},
      {"month 13", 13, 1, 1999, 1, "00.00.00", 0},
      {"month 0", 0, 1, 1999, 1, "00.00.00", 0},
      {"day 0", 1, 0, 1999, 1, "00.00.00", 0},
      {"day 32", 1, 32, 1999, 1, "00.00.00", 0},
      {"before 1900", 1, 1, 1899, 1, "00.00.00", 0},
      {"after 2099", 1, 1, 2100, 1, "00.00.00", 0},
      {"two-digit year 100", 1, 1, 100, 0, "00.00.00", 0},
      {"two-digit year negative", 1, 1, -1, 0, "00.00.00", 0},
      {"negative month", -3, 1, 1999, 1, "00.00.00", 0},
      {"all out of range", 12, 999, 30000, 1, "00.00.00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_STREQ(partsToDateText(c.month, c.day, c.year, buffer, c.fullYear), c.text)
        << c.month << "-" << c.day << "-" << c.year;
    // Eight characters and the terminator take bytes 0 to 8, so the seven fill bytes from 9 on
    // must be untouched.
    EXPECT_EQ(std::string(buffer + 9, 7), "#######") << "wrote past the nine-byte text";
    // The day number is both returned and stored; starting from -1 shows that a 0 is stored for a
    // bad date too.
    std::int32_t dayNumber = -1;
    EXPECT_EQ(partsToDay(c.month, c.day, c.year, &dayNumber, c.fullYear), c.dayNumber);
    EXPECT_EQ(dayNumber, c.dayNumber);
  }
  expectResting();
}

// session is the date that supplies missing parts, in stored form. apply chooses the display form
// for reading and completing the typed text.
struct NormalizeCase {
  const char* name;
  const char* session;
  DateSettings settings;
  unsigned char apply;
  const char* typed;
  const char* completed;
};

// "1231" takes year and mark from the session date 06.15.05 and becomes "12.31.05", while "12/31"
// keeps its typed slash. A lone dot stands for the session date itself, turned into display form
// where apply is set. The day is checked against the completed year: "0229" fails for 2005 and
// passes for 1996.
TEST_F(DateTextTest, NormalizeCompletesTypedDates) {
  const NormalizeCase cases[] = {
      {"four digits", "06.15.05", {1, 1}, 0, "1231", "12.31.05"},
      {"month and day with slash", "06.15.05", {1, 1}, 0, "12/31", "12/31/05"},
      {"month and day with dot", "06.15.05", {1, 1}, 0, "12.31", "12.31.05"},
      {"six digits", "06.15.05", {1, 1}, 0, "123199", "12.31.99"},
      {"full date kept", "06.15.05", {1, 1}, 0, "12/31/99", "12/31/99"},
      {"seven digits", "06.15.05", {1, 1}, 0, "1231999", "00/00/00"},
      {"month 13", "06.15.05", {1, 1}, 0, "13/01/99", "00/00/00"},
      {"dot is today", "06.15.05", {1, 1}, 0, ".", "06.15.05"},
      {"no leap day in 2001", "06.15.05", {1, 1}, 0, "02/29/01", "00/00/00"},
      {"leap day in 2004", "06.15.05", {1, 1}, 0, "02/29/04", "02/29/04"},
      {"no leap day in 2005", "06.15.05", {1, 1}, 0, "0229", "00/00/00"},
      {"dash separator", "06.15.05", {1, 1}, 0, "12-31", "00/00/00"},
      {"mixed separators", "06.15.05", {1, 1}, 0, "12/31-99", "00/00/00"},
      {"empty", "06.15.05", {1, 1}, 0, "", "00/00/00"},
      {"april 31", "06.15.05", {1, 1}, 0, "04/31/05", "00/00/00"},
      {"day 0 in four digits", "06.15.05", {1, 1}, 0, "0100", "00/00/00"},
      {"four digits in 1996", "06/15/96", {1, 1}, 0, "1231", "12/31/96"},
      {"leap day in 1996", "06/15/96", {1, 1}, 0, "0229", "02/29/96"},
      {"six digits in 1996", "06/15/96", {1, 1}, 0, "123199", "12/31/99"},
      {"dot is today in 1996", "06/15/96", {1, 1}, 0, ".", "06/15/96"},
      {"dot form in 1996", "06/15/96", {1, 1}, 0, "12.31", "12.31.96"},
      {"day first dot is today", "06.15.05", {2, 2}, 1, ".", "15/06/05"},
      {"day first four digits", "06.15.05", {2, 2}, 1, "3112", "31/12/05"},
      {"day first with dot", "06.15.05", {2, 2}, 1, "31.12", "31.12.05"},
      {"day first month 13", "06.15.05", {2, 2}, 1, "1231", "00.00.00"},
      {"day first today in 1996", "06/15/96", {2, 2}, 1, ".", "15.06.96"},
      {"day first six digits", "06/15/96", {2, 2}, 1, "311299", "31.12.99"},
      {"day first leap day", "06.15.05", {2, 1}, 1, "29.02.04", "29.02.04"},
  };
  for (const NormalizeCase& c : cases) {
    setSessionDateText(c.session);
    useOptions(c.settings);
    // Completion lengthens the text in place, from one character to eight, so the buffer is larger
    // than what was typed.
    char text[16] = {};
    std::strcpy(text, c.typed);
    normalizeDateText(text, c.apply);
    EXPECT_STREQ(text, c.completed) << c.name << ": session " << c.session << " typed '" << c.typed << "'";
    expectResting();
  }
}

TEST_F(DateTextTest, SessionDateKeepsEightCharacters) {
  // The text is cut after eight characters, so the extra digits do not reach the stored date.
  setSessionDateText("12.31.051234");
  EXPECT_STREQ(sessionDateText(), "12.31.05");
}

// The report worker converts in display form while the window thread converts in stored form: each thread's
// settings and result text are its own.
TEST_F(DateTextTest, ThreadsConvertWithTheirOwnSettings) {
  // Set before the threads start and only read while they run. The stored-form thread has to
  // ignore it, so settings leaking from the other thread would give wrong texts.
  useOptions({2, 2});
  std::atomic<int> ready{0};
  auto convert = [&ready](unsigned char apply, DateSettings settings, int* failures) {
    ++ready;
    // Spins until both threads have arrived, so that the two loops overlap.
    while (ready.load() < 2) {
    }
    for (int i = 0; i < 40000; ++i) {
      // The stride shares no factor with 73050, so the 40000 days are all different and jump
      // between the centuries. The largest product, 39999 * 7919, still fits in an int.
      std::int32_t day = 1 + (i * 7919) % 73050;
      std::string expected = expectedText(civilDate(day), settings);
      if (dayToDateText(day, apply) != expected || dateTextToDay(expected.c_str(), apply) != day) ++*failures;
    }
  };
  int displayFailures = 0;
  int storedFailures = 0;
  std::thread display(convert, static_cast<unsigned char>(1), DateSettings{2, 2}, &displayFailures);
  std::thread stored(convert, static_cast<unsigned char>(0), DateSettings{1, 1}, &storedFailures);
  display.join();
  stored.join();
  // Each thread counts into its own variable, read only after both joins, so plain ints are
  // enough.
  EXPECT_EQ(displayFailures, 0);
  EXPECT_EQ(storedFailures, 0);
}

}  // namespace
