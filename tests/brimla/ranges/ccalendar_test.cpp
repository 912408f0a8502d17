// The calendar dialog: its limits (1900 to 2099, which neither a selection nor paging passes), the initial
// date it opens on, the OK marker and the selected date it leaves, closing as Cancel, and its OK caption.
#include "brimla/ranges/ccalendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/virtualkeys.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/calendarday.h"

namespace {

namespace input = platform::testinput;

using rangestest::calendarDay;

// Numbers are not padded, so 3 March 2001 reads "2001-3-3", and an unfilled SYSTEMTIME reads
// "0-0-0". Expected strings in the cases must follow that form.
std::string text(const SYSTEMTIME& date) {
  return std::to_string(date.wYear) + "-" + std::to_string(date.wMonth) + "-" + std::to_string(date.wDay);
}

class CalendarTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (calendar_ && calendar_->m_hWnd != nullptr) calendar_->DestroyWindow();
    input::waitUntilIdle();
  }

  // Creates the dialog modeless, so that a test can query it while it is up. The initial date has
  // to be set before Create, as the dialog opens on it; a later assignment would come too late. A
  // second call replaces the previous object, and so the loops destroy their window at the end of
  // a round.
  CCalendar& open(BOOL save, const SYSTEMTIME& initial = {}) {
    calendar_ = std::make_unique<CCalendar>(nullptr, save);
    calendar_->initialDate = initial;
    EXPECT_TRUE(calendar_->Create(CCalendar::templateId, nullptr));
    calendar_->ShowWindow(SW_SHOW);
    calendar_->SetActiveWindow();
    EXPECT_TRUE(input::waitUntilIdle());
    return *calendar_;
  }

  SYSTEMTIME selection() const {
    SYSTEMTIME date{};
    EXPECT_TRUE(calendar_->calendar.GetCurSel(&date));
    return date;
  }

  std::unique_ptr<CCalendar> calendar_;
};

TEST_F(CalendarTest, OnlyTheYears1900To2099CanBeChosen) {
  open(TRUE);
  SYSTEMTIME first{};
  SYSTEMTIME last{};
  // The returned flags tell which of the two limits are set; both must be, or one of the dates
  // read here would mean nothing.
  EXPECT_EQ(calendar_->calendar.GetRange(&first, &last), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(text(first), "1900-1-1");
  EXPECT_EQ(text(last), "2099-12-31");
  const struct {
    SYSTEMTIME date;
    bool taken;
  } cases[] = {
      {calendarDay(1899, 12, 31), false},
      {calendarDay(1900, 1, 1), true},
      {calendarDay(2099, 12, 31), true},
      {calendarDay(2100, 1, 1), false},
  };
  // The cases are the two limits and the day just outside each: 31 December 1899 is refused and 1
  // January 1900 taken.
  for (const auto& c : cases) {
    EXPECT_EQ(calendar_->calendar.SetCurSel(&c.date) != FALSE, c.taken) << text(c.date);
  }
}

TEST_F(CalendarTest, PagingStopsAtTheLimits) {
  const struct {
    SYSTEMTIME start;
    UINT key;
    const char* reached;
  } cases[] = {
      {calendarDay(1900, 1, 5), VK_PRIOR, "1900-1-5"},  // no month before January 1900
      {calendarDay(1900, 3, 5), VK_PRIOR, "1900-2-5"},
      {calendarDay(2099, 12, 5), VK_NEXT, "2099-12-5"},  // none after December 2099
      {calendarDay(1900, 1, 1), VK_LEFT, "1900-1-1"},
      {calendarDay(2099, 12, 31), VK_RIGHT, "2099-12-31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text(c.start));
    // A fresh dialog per case puts the selection at its start. The focus then moves to the
    // calendar, or the key would go to another control.
    open(TRUE, c.start);
    ::SetFocus(calendar_->calendar.m_hWnd);
    input::pressKey(c.key);
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_EQ(text(selection()), c.reached);
    calendar_->DestroyWindow();
  }
}

TEST_F(CalendarTest, OpensOnTheInitialDateAndOkLeavesTheMarkerAndTheSelection) {
  open(TRUE, calendarDay(2001, 3, 3));
  EXPECT_EQ(text(selection()), "2001-3-3");
  EXPECT_EQ(input::controlText(calendar_->GetDlgItem(IDOK)->m_hWnd), "&Save");
  EXPECT_TRUE(calendar_->okMarker.IsEmpty());
  ::SetFocus(calendar_->calendar.m_hWnd);
  // One day to the right: 3 March becomes 4 March, which tells the date chosen by the user apart
  // from the initial one.
  input::pressKey(VK_RIGHT);
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_TRUE(input::clickWindow(calendar_->GetDlgItem(IDOK)->m_hWnd));
  ASSERT_TRUE(input::waitUntilIdle());
  // The marker is this literal text, not the date in that format; the date itself is in
  // selectedDate.
  EXPECT_EQ(std::string(calendar_->okMarker.GetString()), "MM-DD-YY");
  EXPECT_EQ(text(calendar_->selectedDate), "2001-3-4");
}

TEST_F(CalendarTest, ClosingOrCancelLeavesTheMarkerEmpty) {
  const struct {
    const char* what;
    UINT message;
    WPARAM wParam;
  } cases[] = {{"close", WM_CLOSE, 0}, {"cancel", WM_COMMAND, IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(FALSE, calendarDay(1999, 12, 31));
    EXPECT_EQ(input::controlText(calendar_->GetDlgItem(IDOK)->m_hWnd), "OK");
    calendar_->SendMessage(c.message, c.wParam);
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_TRUE(calendar_->okMarker.IsEmpty());
    // A year of 0 shows that selectedDate was never filled, although the dialog had opened on a
    // valid date.
    EXPECT_EQ(calendar_->selectedDate.wYear, 0);
    calendar_->DestroyWindow();
  }
}

TEST_F(CalendarTest, DoModalWithDateOpensOnTheStoredSelection) {
  calendar_ = std::make_unique<CCalendar>(nullptr, FALSE);
  calendar_->SetDate(calendarDay(1950, 6, 15));
  SYSTEMTIME shown{};
  // The user has to be ready before DoModalWithDate, which returns only once the dialog has ended.
  // It writes to shown by reference, so shown is read after the join.
  modaltest::User user({{modaltest::captioned("Calendar"), [&](HWND dialog) {
                           ::SendMessage(::GetDlgItem(dialog, CCalendar::calendarId), MCM_GETCURSEL, 0,
                                         reinterpret_cast<LPARAM>(&shown));
                           modaltest::press(VK_ESCAPE);
                         }}});
  EXPECT_EQ(calendar_->DoModalWithDate(), IDCANCEL);
  user.join();
  EXPECT_EQ(text(shown), "1950-6-15");
  EXPECT_TRUE(calendar_->okMarker.IsEmpty());
}

}  // namespace
