// The month calendar: paging by the arrows and Page Up/Down, day moves by keys, clicks on days (also of
// the neighbouring months) and on the today line with MCN_SELCHANGE before MCN_SELECT, silent
// MCM_SETCURSEL, the selectable range, and today's circle.
#include "platform/win/monthcal.h"

#include "platform/core/cformat.h"
#include "tests/platform/win/commctrltesting.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace commctrltest;

namespace {

constexpr int kCalendarId = 1051;

// Only the three date fields are filled in; the day of the week and the time stay zero. Nothing is
// checked here, so a test can also build a date that does not exist, such as 2001-02-29, to see
// the control refuse it.
SYSTEMTIME date(int year, int month, int day) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  return time;
}

std::string text(const SYSTEMTIME& time) {
  return platform::format("%04d-%02d-%02d", time.wYear, time.wMonth, time.wDay);
}

// MCN_SELCHANGE and MCN_SELECT both carry an NMSELCHANGE, which begins with the NMHDR, so the cast
// holds for them. The result, for example "change 2001-04-03", is the form in which the tests
// compare parent.details().
std::string describeCalendar(const NMHDR* header) {
  const auto* notice = reinterpret_cast<const NMSELCHANGE*>(header);
  const char* kind = header->code == MCN_SELCHANGE ? "change" : header->code == MCN_SELECT ? "select" : "other";
  return std::string(kind) + " " + text(notice->stSelStart);
}

class Calendars : public ControlTest {
 public:
  // The calendar is created without a size, because the size it needs can only be asked of an
  // existing window. Clearing the received notices comes last, so that a test starts from
  // 2001-03-03 with an empty list.
  void SetUp() override {
    ControlTest::SetUp();
    parent.describe = &describeCalendar;
    ASSERT_TRUE(calendar.Create(WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 10, 10}, &parent, kCalendarId));
    RECT needed{};
    ASSERT_TRUE(calendar.GetMinReqRect(&needed));
    calendar.MoveWindow(10, 10, needed.right, needed.bottom);
    // A fixed today keeps the today line and the circle independent of the day on which the tests
    // run.
    const SYSTEMTIME today = date(2001, 3, 14);
    calendar.SetToday(&today);
    const SYSTEMTIME start = date(2001, 3, 3);
    ASSERT_TRUE(calendar.SetCurSel(&start));
    ASSERT_TRUE(input::waitUntilIdle());
    parent.received.clear();
  }
  std::string selection() const {
    SYSTEMTIME time{};
    calendar.GetCurSel(&time);
    return text(time);
  }
  // The client point of a part of the calendar that hit testing names (a date or a code).
  POINT find(std::function<bool(const MCHITTESTINFO&)> wanted) {
    RECT client;
    calendar.GetClientRect(&client);
    // Scans from the top left in steps of 3 pixels and takes the first hit, so the point lies near
    // the upper left of the part. The added pixel moves it inwards: a hit at (30, 60) gives (31,
    // 61). If nothing matches, the test is marked as failed but goes on with (0, 0).
    for (int y = 0; y < client.bottom; y += 3) {
      for (int x = 0; x < client.right; x += 3) {
        MCHITTESTINFO info{};
        info.cbSize = sizeof info;
        info.pt = POINT{x, y};
        calendar.HitTest(&info);
        if (wanted(info)) return POINT{x + 1, y + 1};
      }
    }
    ADD_FAILURE() << "no such place";
    return POINT{0, 0};
  }
  POINT dayPoint(const std::string& day) {
    return find([&](const MCHITTESTINFO& info) {
      // The mask drops the MCHT_NEXT and MCHT_PREV flags, so greyed days of the neighbouring
      // months match as well. The low word stays in the comparison to keep weekday names and week
      // numbers out.
      return (info.uHit & (MCHT_CALENDAR | 0xFFFF)) == MCHT_CALENDARDATE && text(info.st) == day;
    });
  }
  POINT partPoint(UINT hit) {
    // The whole code is compared here, since the two title arrows differ only in the MCHT_NEXT and
    // MCHT_PREV flags that dayPoint masks away.
    return find([&](const MCHITTESTINFO& info) { return info.uHit == hit; });
  }
  CMonthCalCtrl calendar;
};

TEST_F(Calendars, PagingAndKeysMoveTheSelectionWithMcnSelChange) {
  struct Step {
    const char* name;
    std::function<void(Calendars&)> act;
    std::string expected;
  };
  // Builds an action to be run later, so the key and modifiers are captured by value. The focus is
  // set first because keys go to the focused window.
  auto key = [](UINT vk, UINT modifiers = input::kNone) {
    return [vk, modifiers](Calendars& c) {
      c.calendar.SetFocus();
      c.press(vk, modifiers);
    };
  };
  auto arrow = [](UINT hit) { return [hit](Calendars& c) { c.clickAt(c.calendar.m_hWnd, c.partPoint(hit)); }; };
  // The steps form a chain: each starts from the date the one before it left, so their order
  // matters. For instance, up from 2001-03-03 goes back seven days to 2001-02-24, and a month on
  // from 2001-03-31 is held at 2001-04-30.
  const std::vector<Step> steps = {
      {"next arrow", arrow(MCHT_TITLEBTNNEXT), "2001-04-03"},
      {"previous arrow", arrow(MCHT_TITLEBTNPREV), "2001-03-03"},
      {"page down", key(VK_NEXT), "2001-04-03"},
      {"page up", key(VK_PRIOR), "2001-03-03"},
      {"ctrl+page down", key(VK_NEXT, input::kControl), "2002-03-03"},
      {"ctrl+page up", key(VK_PRIOR, input::kControl), "2001-03-03"},
      {"right", key(VK_RIGHT), "2001-03-04"},
      {"left", key(VK_LEFT), "2001-03-03"},
      {"up into February", key(VK_UP), "2001-02-24"},
      {"down", key(VK_DOWN), "2001-03-03"},
      {"end", key(VK_END), "2001-03-31"},
      {"a month on keeps the month's last day", key(VK_NEXT), "2001-04-30"},
      {"home", key(VK_HOME), "2001-04-01"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    parent.received.clear();
    step.act(*this);
    EXPECT_EQ(selection(), step.expected);
    // Comparing the whole list shows that a step sends exactly one change and no select.
    EXPECT_EQ(parent.details(), std::vector<std::string>{"change " + step.expected});
  }
  parent.received.clear();
  // Return confirms the date already selected, so only a select arrives. The focus is still on the
  // calendar from the last key step.
  press(VK_RETURN);
  EXPECT_EQ(parent.details(), std::vector<std::string>{"select 2001-04-01"});
}

TEST_F(Calendars, AClickChoosesTheDayAndTellsSelChangeThenSelect) {
  struct Case {
    const char* name;
    std::string day;
    std::vector<std::string> details;
  };
  // The order matters here too: the second case repeats the first one's day and so must bring no
  // change notice, and the third leaves April on display for the checks below.
  const std::vector<Case> cases = {
      {"a day of the month", "2001-03-21", {"change 2001-03-21", "select 2001-03-21"}},
      {"the same day again", "2001-03-21", {"select 2001-03-21"}},
      {"a day of the next month", "2001-04-02", {"change 2001-04-02", "select 2001-04-02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parent.received.clear();
    clickAt(calendar.m_hWnd, dayPoint(c.day));
    EXPECT_EQ(parent.details(), c.details);
    EXPECT_EQ(selection(), c.day);
  }
  SYSTEMTIME range[2]{};
  // GMR_VISIBLE asks only for months shown in full, and the answer is their number: one, although
  // days of the neighbouring months are visible around it.
  EXPECT_EQ(SendMessage(calendar.m_hWnd, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(range)), 1);
  EXPECT_EQ(text(range[0]), "2001-04-01");  // the click showed April
  EXPECT_EQ(text(range[1]), "2001-04-30");
  parent.received.clear();
  clickAt(calendar.m_hWnd, partPoint(MCHT_TODAYLINK));
  EXPECT_EQ(parent.details(), (std::vector<std::string>{"change 2001-03-14", "select 2001-03-14"}));
}

TEST_F(Calendars, SetCurSelIsSilentAndTheRangeBoundsEveryChoice) {
  const SYSTEMTIME first = date(1900, 1, 1);
  const SYSTEMTIME last = date(2099, 12, 31);
  ASSERT_TRUE(calendar.SetRange(&first, &last));
  SYSTEMTIME got[2]{};
  EXPECT_EQ(calendar.GetRange(&got[0], &got[1]), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(text(got[1]), "2099-12-31");
  struct Case {
    const char* name;
    SYSTEMTIME date;
    BOOL accepted;
  };
  // 2001-02-29 lies within the range but 2001 is no leap year, so it is refused for a reason other
  // than the bounds. The accepted date comes last because the steps below need December 2099 on
  // display.
  for (const Case& c : std::vector<Case>{{"before the range", date(1899, 12, 31), FALSE},
                                        {"after the range", date(2100, 1, 1), FALSE},
                                        {"no such day", date(2001, 2, 29), FALSE},
                                        {"inside the range", date(2099, 12, 15), TRUE}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(calendar.SetCurSel(&c.date), c.accepted);
  }
  EXPECT_EQ(selection(), "2099-12-15");
  // Neither the refused dates nor the accepted one sent a notice.
  EXPECT_TRUE(parent.received.empty());
  calendar.SetFocus();
  // A month on would be 2100-01-15. The selection stays on the 15th and is not moved to the last
  // permitted day.
  press(VK_NEXT);  // no month after the range
  EXPECT_EQ(selection(), "2099-12-15");
  clickAt(calendar.m_hWnd, dayPoint("2100-01-02"));  // shown greyed, not chosen
  EXPECT_EQ(selection(), "2099-12-15");
  EXPECT_TRUE(parent.received.empty());
  // Starts on the last permitted day, so that a single step to the right would already leave the
  // range.
  const SYSTEMTIME late = date(2099, 12, 31);
  calendar.SetCurSel(&late);
  press(VK_RIGHT);
  EXPECT_EQ(selection(), "2099-12-31");
  EXPECT_TRUE(parent.received.empty());
}

TEST_F(Calendars, TheRangeMayBeGivenByTimeValues) {
  const CTime first(1900, 1, 1, 0, 0, 0);
  const CTime last(2099, 12, 31, 0, 0, 0);
  ASSERT_TRUE(calendar.SetRange(&first, &last));
  SYSTEMTIME got[2]{};
  EXPECT_EQ(calendar.GetRange(&got[0], &got[1]), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(text(got[0]), "1900-01-01");
  EXPECT_EQ(text(got[1]), "2099-12-31");
  // Reads the same bounds back through the CTime overload. The returned flags say which of the two
  // bounds are set.
  CTime low;
  CTime high;
  EXPECT_EQ(calendar.GetRange(&low, &high), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(low.GetYear(), 1900);
  EXPECT_EQ(high.GetDay(), 31);
  // From the first permitted day, both a day back and a month back would leave the range.
  const SYSTEMTIME start = date(1900, 1, 1);
  calendar.SetCurSel(&start);
  calendar.SetFocus();
  press(VK_LEFT);  // no day before the range
  press(VK_PRIOR);
  EXPECT_EQ(selection(), "1900-01-01");
  // A null pointer removes the lower bound. The flags then name GDTR_MAX alone, and the same key
  // that was ignored above now reaches 1899-12-31.
  ASSERT_TRUE(calendar.SetRange(nullptr, &last));
  EXPECT_EQ(calendar.GetRange(&low, &high), static_cast<DWORD>(GDTR_MAX));
  press(VK_LEFT);
  EXPECT_EQ(selection(), "1899-12-31");
}

TEST_F(Calendars, TodayIsCircledInRed) {
  // The window must have painted before its image is taken.
  UpdateWindow(parent.m_hWnd);
  ASSERT_TRUE(input::waitUntilIdle());
  dialogtest::WindowImage image(calendar.m_hWnd);
  ASSERT_TRUE(image.valid());
  RECT needed{};
  calendar.GetMinReqRect(&needed);
  const POINT today = dayPoint("2001-03-14");
  MCHITTESTINFO cell{};
  cell.cbSize = sizeof cell;
  // The red pixels of the grid lie around today's cell (the today line has its own mark below the grid).
  const RECT grid{0, 0, needed.right, today.y + 12};
  const RECT red = image.boxOf(grid, [](COLORREF c) { return c == RGB(255, 0, 0); });
  ASSERT_FALSE(IsRectEmpty(&red));
  // The middle of the box around the red pixels must hit the cell of the 14th, which ties the
  // circle to the right day without fixing its exact shape.
  cell.pt = POINT{(red.left + red.right) / 2, (red.top + red.bottom) / 2};
  calendar.HitTest(&cell);
  EXPECT_EQ(text(cell.st), "2001-03-14");
  const SYSTEMTIME other = date(2001, 3, 20);
  calendar.SetToday(&other);
  SYSTEMTIME answered{};
  calendar.GetToday(&answered);
  EXPECT_EQ(text(answered), "2001-03-20");
  // date() left the day of the week at zero, so the 2 was worked out from the date; SYSTEMTIME
  // counts from Sunday as 0.
  EXPECT_EQ(answered.wDayOfWeek, 2);  // a Tuesday
}

}  // namespace
