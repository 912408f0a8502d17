// The month calendar and CMonthCalCtrl.
#include "platform/win/monthcal.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/cformat.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/input.h"

namespace platform::controls {
namespace {

// Dates as day numbers (days since 1970-01-01)

using Day = long;

// A calendar date with month and day counted from 1. The arithmetic is done on Day numbers, and
// this form is used only where a year, month or day is needed by itself.
struct Date {
  int year;
  int month;
  int day;
};

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, because it indexes the table unchecked.
int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Counts years from March, so that the leap day falls at the end of a year and shifts no month
// after it. For 1970-01-01, y is 1969, era 4, yearOfEra 369 and dayOfYear 306; dayOfEra is 135080,
// and 4 * 146097 + 135080 - 719468 gives 0.
Day dayNumber(Date date) {
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are moved down by 399 to make the era round
  // down and yearOfEra stay within 0 to 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  // Months from March run in groups of five with 153 days, and the formula gives the days before a
  // month: 0 for March, 31 for April, 61 for May.
  const long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of dayNumber: it splits the number into 400-year eras of 146097 days, then into a
// year and a month that both count from March.
Date dateOf(Day day) {
  day += 719468;
  const long era = (day >= 0 ? day : day - 146096) / 146097;
  const long dayOfEra = day - era * 146097;
  // The added and subtracted terms take out leap days before dividing by 365. Day 1460 of an era,
  // a 29 February, gives 1459 / 365 = 3; without the correction it would fall into year 4.
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // mp counts months from March, 0 to 11. Values 10 and 11 are January and February, which belong
  // to the next calendar year, hence the added 1 in the result.
  const long mp = (5 * dayOfYear + 2) / 153;
  const int d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Date{static_cast<int>(yearOfEra + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// 0 Sunday .. 6 Saturday.
int weekdayOf(Day day) { return static_cast<int>(day >= -4 ? (day + 4) % 7 : (day + 5) % 7 + 6); }

// The month is checked before daysInMonth uses it as an index. The weekday and the time of day are
// ignored.
bool validDate(const SYSTEMTIME& time) {
  return time.wYear >= 1601 && time.wMonth >= 1 && time.wMonth <= 12 && time.wDay >= 1 &&
         time.wDay <= daysInMonth(time.wYear, time.wMonth);
}

// Expects a date that validDate accepts or one from the system clock; a month of 0 would give a
// meaningless number.
Day dayOf(const SYSTEMTIME& time) { return dayNumber(Date{time.wYear, time.wMonth, time.wDay}); }

// The time of day stays zero, and the weekday is worked out from the day number, so callers get a
// consistent date.
SYSTEMTIME systemTimeOf(Day day) {
  const Date date = dateOf(day);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(date.year);
  time.wMonth = static_cast<WORD>(date.month);
  time.wDay = static_cast<WORD>(date.day);
  time.wDayOfWeek = static_cast<WORD>(weekdayOf(day));
  return time;
}

// The same day of the month `months` on (the month's last day where it has fewer).
Day addMonths(Day from, int months) {
  const Date date = dateOf(from);
  // Months are counted in one running index, so that year changes need no special case. 31 January
  // 2024 plus 1 gives 24289, which splits into 2024 and February, and the day drops to 29; minus 1
  // gives 24287, December 2023.
  const int index = date.year * 12 + (date.month - 1) + months;
  const int year = index / 12;
  const int month = index % 12 + 1;
  return dayNumber(Date{year, month, std::min(date.day, daysInMonth(year, month))});
}

Day firstOfMonth(Day day) {
  const Date date = dateOf(day);
  return dayNumber(Date{date.year, date.month, 1});
}

Day lastOfMonth(Day day) {
  const Date date = dateOf(day);
  return dayNumber(Date{date.year, date.month, daysInMonth(date.year, date.month)});
}

Day localToday() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return dayOf(now);
}

// The limits in force while no bound is set; setRange starts from them again at each call.
const Day kEarliest = dayNumber(Date{1753, 1, 1});
const Day kLatest = dayNumber(Date{9999, 12, 31});

// The control

constexpr int kMargin = 4;
// Six weeks hold any month: firstCell puts at most 7 days before the 1st, and 7 + 31 = 38 fits
// into 42 cells.
constexpr int kRows = 6;
constexpr int kColourCount = 6;
constexpr COLORREF kTodayColour = RGB(255, 0, 0);
constexpr int kDefaultFirstDay = 6;  // LOCALE_IFIRSTDAYOFWEEK's Sunday

// The state of one calendar. shown is kept as the first day of the month of selected: code that
// moves the selection sets both, and turning the page means moving the selection. firstCell,
// hitTest and monthRange rely on shown being a 1st.
struct CalendarState {
  Day selected = localToday();
  Day shown = firstOfMonth(localToday());  // first day of the month shown
  Day today = localToday();
  bool todaySet = false;
  Day earliest = kEarliest;
  Day latest = kLatest;
  DWORD rangeFlags = 0;
  int firstDay = kDefaultFirstDay;
  bool firstDaySet = false;
  // Zero or less stands for a step of one month; see monthStep.
  int monthDelta = 0;
  HFONT font = nullptr;
  std::array<COLORREF, kColourCount> colours{CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT,
                                             CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
  int pressedArrow = 0;  // -1 previous, 1 next, while pressed
};

// The system colours stand in the order of the MCSC_* indices. part must be 0 to 5, as it isn't
// checked here; the colour messages check it before they call.
COLORREF colourOf(const CalendarState& state, int part) {
  static constexpr std::array<int, kColourCount> kSystem{COLOR_WINDOW,      COLOR_WINDOWTEXT, COLOR_ACTIVECAPTION,
                                                         COLOR_CAPTIONTEXT, COLOR_WINDOW,     COLOR_GRAYTEXT};
  return colourOr(state.colours[static_cast<std::size_t>(part)], kSystem[static_cast<std::size_t>(part)]);
}

// Where the parts are, in client coordinates.
struct Layout {
  int cellWidth;
  int cellHeight;
  RECT whole;
  RECT title;
  RECT previous;
  RECT next;
  RECT dayNames;
  RECT grid;
  RECT today;  // empty with MCS_NOTODAY
};

// Works out the layout afresh from font, style and client size, so painting and hit testing agree
// with nothing to keep up to date. With a text height of 13 and "00" 12 wide, cells are 20 by 15,
// the width is 8 + 140 = 148, the grid runs from 40 to 130 and the height with the today line is
// 153.
Layout layoutOf(HWND calendar, const CalendarState& state, bool atOrigin) {
  const TEXTMETRIC metrics = fontMetrics(state.font);
  Layout layout{};
  layout.cellWidth = static_cast<int>(textExtent(state.font, "00").cx) + 8;
  layout.cellHeight = metrics.tmHeight + 2;
  const int width = 2 * kMargin + 7 * layout.cellWidth;
  const int titleHeight = metrics.tmHeight + 8;
  const int gridTop = titleHeight + 2 + layout.cellHeight + 2;
  const int gridBottom = gridTop + kRows * layout.cellHeight;
  const bool today = (styleOf(calendar) & MCS_NOTODAY) == 0;
  const int height = gridBottom + (today ? layout.cellHeight + 4 : 0) + kMargin;
  POINT origin{0, 0};
  // MCM_GETMINREQRECT wants only the size, so it leaves out the centring, which depends on the
  // present client area.
  if (!atOrigin) {
    RECT client;
    GetClientRect(calendar, &client);
    // In a client area smaller than the calendar the origin stays at 0, so the title and the left
    // columns remain visible and the rest is cut off.
    origin = POINT{std::max(0, (static_cast<int>(client.right) - width) / 2),
                   std::max(0, (static_cast<int>(client.bottom) - height) / 2)};
  }
  auto at = [&](int left, int top, int right, int bottom) {
    return RECT{origin.x + left, origin.y + top, origin.x + right, origin.y + bottom};
  };
  layout.whole = at(0, 0, width, height);
  layout.title = at(0, 0, width, titleHeight);
  // The arrows are squares of titleHeight - 4, lying inside the title rectangle.
  layout.previous = at(kMargin, 2, kMargin + titleHeight - 4, titleHeight - 2);
  layout.next = at(width - kMargin - (titleHeight - 4), 2, width - kMargin, titleHeight - 2);
  layout.dayNames = at(kMargin, titleHeight + 2, width - kMargin, titleHeight + 2 + layout.cellHeight);
  layout.grid = at(kMargin, gridTop, width - kMargin, gridBottom);
  // An empty rectangle holds no point, so hitTest passes over it, and drawToday returns at once.
  layout.today = today ? at(kMargin, gridBottom + 2, width - kMargin, gridBottom + 2 + layout.cellHeight) : RECT{};
  return layout;
}

// The day in the first cell of the grid: the week holding the 1st, a whole week earlier when the month
// starts the week.
Day firstCell(const CalendarState& state) {
  // Turns the locale's count (Monday 0, Sunday 6) into weekdayOf's count (Sunday 0): 6 becomes 0,
  // and 0 becomes 1.
  const int weekStart = (state.firstDay + 1) % 7;  // 0 = Monday in the locale's count
  // The added 7 keeps the remainder from going negative. With weeks from Sunday, 1 May 2024 is a
  // Wednesday, so lead is 3 and the grid starts on 28 April; 1 September 2024 is a Sunday, so lead
  // turns from 0 to 7 and the grid starts on 25 August.
  int lead = (weekdayOf(state.shown) - weekStart + 7) % 7;
  if (lead == 0) lead = 7;
  return state.shown - lead;
}

// Cells are numbered row by row from 0 to 41: index 10 is column 3 of row 1.
RECT cellRect(const Layout& layout, int index) {
  const int left = layout.grid.left + (index % 7) * layout.cellWidth;
  const int top = layout.grid.top + (index / 7) * layout.cellHeight;
  return RECT{left, top, left + layout.cellWidth, top + layout.cellHeight};
}

bool inRange(const CalendarState& state, Day day) { return day >= state.earliest && day <= state.latest; }

// Hit testing

UINT hitTest(HWND calendar, const CalendarState& state, POINT point, Day* day) {
  // day is written only for a hit in the grid, so callers must look at the returned code first.
  // The arrows are tested before the title and the today line before the whole, because the larger
  // rectangle contains the smaller.
  const Layout layout = layoutOf(calendar, state, false);
  if (PtInRect(&layout.previous, point)) return MCHT_TITLEBTNPREV;
  if (PtInRect(&layout.next, point)) return MCHT_TITLEBTNNEXT;
  if (PtInRect(&layout.title, point)) return MCHT_TITLEBK;
  if (PtInRect(&layout.dayNames, point)) return MCHT_CALENDARDAY;
  if (PtInRect(&layout.grid, point)) {
    // The grid is exactly 7 cells wide and 6 high, and PtInRect leaves out the right and bottom
    // edges, so column stays within 0 to 6 and row within 0 to 5.
    const int column = (point.x - layout.grid.left) / layout.cellWidth;
    const int row = (point.y - layout.grid.top) / layout.cellHeight;
    const Day found = firstCell(state) + row * 7 + column;
    *day = found;
    if (found < state.shown) return MCHT_CALENDARDATEPREV;
    if (found > lastOfMonth(state.shown)) return MCHT_CALENDARDATENEXT;
    return MCHT_CALENDARDATE;
  }
  if (PtInRect(&layout.today, point)) return MCHT_TODAYLINK;
  if (PtInRect(&layout.whole, point)) return MCHT_CALENDARBK;
  return MCHT_NOWHERE;
}

// A day of the grid, of this month or a neighbouring one.
bool isDateHit(UINT hit) { return (hit & (MCHT_CALENDAR | 0xFFFF)) == MCHT_CALENDARDATE; }

// Selection

void redraw(HWND calendar) { InvalidateRect(calendar, nullptr, TRUE); }

// One day is selected at a time, so the start and the end of the reported selection are the same.
void notify(HWND calendar, const CalendarState& state, UINT code) {
  NMSELCHANGE notice{};
  notice.stSelStart = systemTimeOf(state.selected);
  notice.stSelEnd = notice.stSelStart;
  notifyToParent(calendar, code, &notice.nmhdr);
}

// The user's move of the selection: MCN_SELCHANGE when it changed, then MCN_SELECT for a choice.
void userSelect(HWND calendar, CalendarState& state, Day day, bool choice) {
  // A day out of range changes nothing and sends nothing, so the arrow keys stop at the bounds.
  if (!inRange(state, day)) return;
  const bool changed = day != state.selected;
  state.selected = day;
  // Selecting a trailing day of a neighbouring month turns the calendar to that month.
  state.shown = firstOfMonth(day);
  redraw(calendar);
  if (changed) notify(calendar, state, MCN_SELCHANGE);
  // The parent may destroy the calendar while it handles MCN_SELCHANGE, so the window is checked
  // before state is read again.
  if (choice && IsWindow(calendar)) notify(calendar, state, MCN_SELECT);
}

// Turns the page by moving the selection to the same day of another month, held within the range.
void page(HWND calendar, CalendarState& state, int months) {
  Day target = addMonths(state.selected, months);
  target = std::clamp(target, state.earliest, state.latest);
  // When the clamp leads back to the month shown, nothing moves: from 10 May with 20 May as the
  // latest day, one month on gives 10 June, clamped to 20 May, and the selection stays on the
  // 10th.
  if (firstOfMonth(target) == state.shown) return;
  userSelect(calendar, state, target, false);
}

int monthStep(const CalendarState& state) { return state.monthDelta > 0 ? state.monthDelta : 1; }

BOOL setSelection(HWND calendar, CalendarState& state, const SYSTEMTIME* time) {
  // The tests run in this order because dayOf needs a valid date. A selection set by the program
  // sends no notice to the parent, unlike userSelect.
  if (time == nullptr || !validDate(*time) || !inRange(state, dayOf(*time))) return FALSE;
  state.selected = dayOf(*time);
  state.shown = firstOfMonth(state.selected);
  redraw(calendar);
  return TRUE;
}

void setRange(HWND calendar, CalendarState& state, WPARAM flags, const SYSTEMTIME* bounds) {
  // Both bounds are reset first, so a flag left out removes its old bound. A bound whose date
  // isn't valid counts as left out.
  state.rangeFlags = 0;
  state.earliest = kEarliest;
  state.latest = kLatest;
  if ((flags & GDTR_MIN) != 0 && bounds != nullptr && validDate(bounds[0])) {
    state.earliest = dayOf(bounds[0]);
    state.rangeFlags |= GDTR_MIN;
  }
  if ((flags & GDTR_MAX) != 0 && bounds != nullptr && validDate(bounds[1])) {
    state.latest = dayOf(bounds[1]);
    state.rangeFlags |= GDTR_MAX;
  }
  // std::clamp needs its low limit not to exceed its high one, so the upper limit is raised to
  // earliest when the bounds come in reverse. The selection may move here without a notice.
  state.selected = std::clamp(state.selected, state.earliest, std::max(state.earliest, state.latest));
  state.shown = firstOfMonth(state.selected);
  redraw(calendar);
}

LRESULT getRange(const CalendarState& state, SYSTEMTIME* bounds) {
  if (bounds == nullptr) return 0;
  // A bound that isn't set comes back as an all-zero date, and the returned flags say which ones
  // are set.
  bounds[0] = (state.rangeFlags & GDTR_MIN) != 0 ? systemTimeOf(state.earliest) : SYSTEMTIME{};
  bounds[1] = (state.rangeFlags & GDTR_MAX) != 0 ? systemTimeOf(state.latest) : SYSTEMTIME{};
  return state.rangeFlags;
}

LRESULT monthRange(const CalendarState& state, WPARAM which, SYSTEMTIME* bounds) {
  Day first = state.shown;
  Day last = lastOfMonth(state.shown);
  // GMR_DAYSTATE covers the whole grid of 42 days, including those of the neighbouring months;
  // other values cover just the month shown.
  if (which == GMR_DAYSTATE) {
    first = firstCell(state);
    last = first + 7 * kRows - 1;
  }
  if (bounds != nullptr) {
    bounds[0] = systemTimeOf(first);
    bounds[1] = systemTimeOf(last);
  }
  const Date a = dateOf(first);
  const Date b = dateOf(last);
  // Counts the months touched, both ends included. For May 2024 with weeks from Sunday the grid
  // runs from 28 April to 8 June, so 6 - 4 + 1 = 3; the month by itself gives 1.
  return (b.year * 12 + b.month) - (a.year * 12 + a.month) + 1;
}

// Input

void keyDown(HWND calendar, CalendarState& state, WPARAM key) {
  // GetKeyState sets the high bit for a key that is down, which makes the SHORT negative.
  const bool control = GetKeyState(VK_CONTROL) < 0;
  switch (key) {
    // Keys move the selection without MCN_SELECT, since moving is not yet a choice; Enter sends
    // it. Moves by day or week may cross into another month, and userSelect then turns the page.
    case VK_LEFT: userSelect(calendar, state, state.selected - 1, false); break;
    case VK_RIGHT: userSelect(calendar, state, state.selected + 1, false); break;
    case VK_UP: userSelect(calendar, state, state.selected - 7, false); break;
    case VK_DOWN: userSelect(calendar, state, state.selected + 7, false); break;
    case VK_HOME: userSelect(calendar, state, firstOfMonth(state.selected), false); break;
    case VK_END: userSelect(calendar, state, lastOfMonth(state.selected), false); break;
    case VK_PRIOR: page(calendar, state, control ? -12 : -monthStep(state)); break;
    case VK_NEXT: page(calendar, state, control ? 12 : monthStep(state)); break;
    case VK_RETURN: notify(calendar, state, MCN_SELECT); break;
    default: break;
  }
}

void buttonDown(HWND calendar, CalendarState& state, LPARAM lParam) {
  if (GetFocus() != calendar) SetFocus(calendar);
  // The focus change sends messages whose handlers may destroy the calendar, so state is used only
  // after this check.
  if (!IsWindow(calendar)) return;
  Day day = 0;
  const UINT hit = hitTest(calendar, state, pointOf(lParam), &day);
  if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT) {
    // Set before paging, so the arrow is drawn pushed even where the range allows no move. page
    // comes last because its notice may end in the window being destroyed.
    state.pressedArrow = hit == MCHT_TITLEBTNPREV ? -1 : 1;
    redraw(calendar);
    page(calendar, state, state.pressedArrow * monthStep(state));
  } else if (isDateHit(hit)) {
    userSelect(calendar, state, day, true);
  } else if (hit == MCHT_TODAYLINK) {
    userSelect(calendar, state, state.today, true);
  }
}

// Drawing

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

void drawText(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF colour) {
  SetTextColor(dc, colour);
  // DT_VCENTER works only together with DT_SINGLELINE, so both are added for every text. rect is a
  // copy, because DrawText takes a pointer it may write through.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void circle(HDC dc, const RECT& rect) {
  HPEN pen = CreatePen(PS_SOLID, 1, kTodayColour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The null brush leaves the inside unpainted, so a selection fill under the circle stays
  // visible.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, oldBrush);
  // GDI can't delete an object while it is selected into a device context, so the old pen goes
  // back before the new one is deleted. The stock brush needs no deleting.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void drawTitle(HDC dc, const CalendarState& state, const Layout& layout) {
  fill(dc, layout.title, colourOf(state, MCSC_TITLEBK));
  const Date shown = dateOf(state.shown);
  drawText(dc, format("%s %d", kMonthNames[shown.month - 1], shown.year), layout.title, DT_CENTER,
           colourOf(state, MCSC_TITLETEXT));
  // DrawFrameControl takes a non-const rectangle, so it gets copies of the layout's.
  RECT previous = layout.previous;
  RECT next = layout.next;
  DrawFrameControl(dc, &previous, DFC_SCROLL, DFCS_SCROLLLEFT | (state.pressedArrow < 0 ? DFCS_PUSHED : 0u));
  DrawFrameControl(dc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT | (state.pressedArrow > 0 ? DFCS_PUSHED : 0u));
}

void drawDayNames(HDC dc, const CalendarState& state, const Layout& layout) {
  static constexpr char kLetters[] = "SMTWTFS";
  // The letters start at Sunday, so the locale's day is turned round as in firstCell: a first day
  // of 0 starts at index 1 and gives M T W T F S S.
  const int first = (state.firstDay + 1) % 7;
  for (int i = 0; i < 7; ++i) {
    RECT cell{layout.dayNames.left + i * layout.cellWidth, layout.dayNames.top,
              layout.dayNames.left + (i + 1) * layout.cellWidth, layout.dayNames.bottom};
    drawText(dc, std::string(1, kLetters[(first + i) % 7]), cell, DT_CENTER, colourOf(state, MCSC_TITLEBK));
  }
  // A line one pixel high, drawn in the gap of two pixels between the day names and the grid.
  RECT line{layout.dayNames.left, layout.dayNames.bottom, layout.dayNames.right, layout.dayNames.bottom + 1};
  fill(dc, line, colourOf(state, MCSC_TEXT));
}

void drawDays(HWND calendar, HDC dc, const CalendarState& state, const Layout& layout) {
  // The focus decides the selection's colours, which is why WM_SETFOCUS and WM_KILLFOCUS redraw
  // the calendar.
  const bool focused = GetFocus() == calendar;
  const Day first = firstCell(state);
  const Day last = lastOfMonth(state.shown);
  for (int i = 0; i < 7 * kRows; ++i) {
    const Day day = first + i;
    const RECT cell = cellRect(layout, i);
    // Marks the days before the 1st and after the month's last day, which fill up the first and
    // last rows.
    const bool trailing = day < state.shown || day > last;
    COLORREF colour =
        trailing || !inRange(state, day) ? colourOf(state, MCSC_TRAILINGTEXT) : colourOf(state, MCSC_TEXT);
    // The fill comes first, then the circle, then the number; in another order the fill would
    // cover them.
    if (day == state.selected && !trailing) {
      fill(dc, cell, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      colour = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
      if (focused) DrawFocusRect(dc, &cell);
    }
    if (day == state.today && (styleOf(calendar) & MCS_NOTODAYCIRCLE) == 0) circle(dc, cell);
    drawText(dc, format("%d", dateOf(day).day), cell, DT_CENTER, colour);
  }
}

void drawToday(HWND calendar, HDC dc, const CalendarState& state, const Layout& layout) {
  if (IsRectEmpty(&layout.today)) return;
  RECT text = layout.today;
  if ((styleOf(calendar) & MCS_NOTODAYCIRCLE) == 0) {
    RECT mark{text.left + 2, text.top + 1, text.left + layout.cellWidth - 2, text.bottom - 1};
    circle(dc, mark);
  }
  // The text is moved past the circle's place whether or not the circle is drawn, so it starts at
  // the same spot in both styles.
  text.left += layout.cellWidth + 2;
  const Date today = dateOf(state.today);
  drawText(dc, format("Today: %d/%d/%d", today.month, today.day, today.year), text, DT_LEFT,
           colourOf(state, MCSC_TEXT));
}

void paintCalendar(HWND calendar, const CalendarState& state, HDC dc) {
  RECT client;
  GetClientRect(calendar, &client);
  // Paints the whole client area, since WM_ERASEBKGND erases nothing; the area around a centred
  // calendar would otherwise keep old pixels.
  fill(dc, client, colourOf(state, MCSC_BACKGROUND));
  const Layout layout = layoutOf(calendar, state, false);
  fill(dc, layout.whole, colourOf(state, MCSC_MONTHBK));
  // Without this, text would be drawn on boxes of the background colour, over the title and
  // selection fills.
  SetBkMode(dc, TRANSPARENT);
  drawTitle(dc, state, layout);
  drawDayNames(dc, state, layout);
  drawDays(calendar, dc, state, layout);
  drawToday(calendar, dc, state, layout);
}

// Messages

LRESULT hitTestMessage(HWND calendar, const CalendarState& state, MCHITTESTINFO* info) {
  if (info == nullptr) return MCHT_NOWHERE;
  Day day = 0;
  info->uHit = hitTest(calendar, state, info->pt, &day);
  // The date is filled in for days of the grid, trailing ones included, and is zero for other
  // hits.
  info->st = isDateHit(info->uHit) ? systemTimeOf(day) : SYSTEMTIME{};
  return info->uHit;
}

LRESULT calendarProcedure(HWND calendar, CalendarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: paintControl(calendar, state.font, [&](HDC dc) { paintCalendar(calendar, state, dc); }); return 0;
    // TRUE tells Windows the background is done, which avoids a flash before WM_PAINT fills it.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
      // The font is only referred to: nothing here deletes it, so it must outlive its use by the
      // control.
      state.font = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0) redraw(calendar);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    // Keeps a dialog from taking the arrow keys to move the focus among its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: redraw(calendar); return 0;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click; handled as a press, it turns the
    // page again.
    case WM_LBUTTONDBLCLK: buttonDown(calendar, state, lParam); return 0;
    case WM_LBUTTONUP:
      if (state.pressedArrow != 0) {
        state.pressedArrow = 0;
        redraw(calendar);
      }
      return 0;
    case WM_KEYDOWN: keyDown(calendar, state, wParam); return 0;
    case MCM_GETCURSEL:
      if (lParam == 0) return FALSE;
      *reinterpret_cast<SYSTEMTIME*>(lParam) = systemTimeOf(state.selected);
      return TRUE;
    case MCM_SETCURSEL: return setSelection(calendar, state, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case MCM_GETTODAY:
      if (lParam == 0) return FALSE;
      *reinterpret_cast<SYSTEMTIME*>(lParam) = systemTimeOf(state.todaySet ? state.today : localToday());
      return TRUE;
    case MCM_SETTODAY: {
      const auto* time = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A null or invalid date gives control back to the clock.
      state.todaySet = time != nullptr && validDate(*time);
      state.today = state.todaySet ? dayOf(*time) : localToday();
      redraw(calendar);
      return 0;
    }
    case MCM_GETMINREQRECT:
      if (lParam == 0) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = layoutOf(calendar, state, true).whole;
      return TRUE;
    case MCM_SETRANGE: setRange(calendar, state, wParam, reinterpret_cast<const SYSTEMTIME*>(lParam)); return TRUE;
    case MCM_GETRANGE: return getRange(state, reinterpret_cast<SYSTEMTIME*>(lParam));
    case MCM_GETMONTHRANGE: return monthRange(state, wParam, reinterpret_cast<SYSTEMTIME*>(lParam));
    case MCM_HITTEST: return hitTestMessage(calendar, state, reinterpret_cast<MCHITTESTINFO*>(lParam));
    // The low word is the first day, and the high word is 1 once the program has set it, which
    // GetFirstDayOfWeek reads as "not the locale's default".
    case MCM_GETFIRSTDAYOFWEEK: return MAKELONG(state.firstDay, state.firstDaySet ? 1 : 0);
    case MCM_SETFIRSTDAYOFWEEK: {
      const LRESULT previous = MAKELONG(state.firstDay, state.firstDaySet ? 1 : 0);
      state.firstDay = std::clamp(static_cast<int>(lParam), 0, 6);
      state.firstDaySet = true;
      redraw(calendar);
      return previous;
    }
    case MCM_GETMONTHDELTA: return state.monthDelta > 0 ? state.monthDelta : 1;
    case MCM_SETMONTHDELTA: {
      // Answers the stored value and not the effective step, so the first call gives 0, although
      // MCM_GETMONTHDELTA answers 1 by then.
      const LRESULT previous = state.monthDelta;
      state.monthDelta = static_cast<int>(wParam);
      return previous;
    }
    case MCM_GETCOLOR:
      return static_cast<int>(wParam) >= 0 && wParam < kColourCount ? colourOf(state, static_cast<int>(wParam))
                                                                    : CLR_INVALID;
    case MCM_SETCOLOR: {
      if (wParam >= kColourCount) return CLR_INVALID;
      // This is the colour in effect, so a part still at its default answers with its system
      // colour. It must be read before the new one is stored.
      const COLORREF previous = colourOf(state, static_cast<int>(wParam));
      state.colours[wParam] = static_cast<COLORREF>(lParam);
      redraw(calendar);
      return previous;
    }
    case MCM_GETMAXSELCOUNT: return 1;
    case MCM_SETMAXSELCOUNT:
    case MCM_SETSELRANGE:
    case MCM_GETSELRANGE: return FALSE;
    default: break;
  }
  return DefWindowProc(calendar, message, wParam, lParam);
}

// The constructor of the one global object registers the window class during static
// initialisation, so no explicit call is needed before a calendar is created.
struct ClassInstaller {
  ClassInstaller() {
    controls::registerControlClass(MONTHCAL_CLASS, &statefulProcedure<CalendarState, &calendarProcedure>, kStateSlots);
  }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CMonthCalCtrl

IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

CMonthCalCtrl::~CMonthCalCtrl() = default;

namespace {

// A null time counts as success and leaves date as it was, so SetRange can convert both bounds
// alike; false means the time has no SYSTEMTIME form.
bool dateOf(const CTime* time, SYSTEMTIME& date) { return time == nullptr || time->GetAsSystemTime(date); }
CTime timeOf(const SYSTEMTIME& date) { return CTime(date.wYear, date.wMonth, date.wDay, 0, 0, 0); }

}  // namespace

BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(MONTHCAL_CLASS, nullptr, style | WS_CHILD, rect, parent, id);
}

BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* date) const {
  return static_cast<BOOL>(SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(date)));
}
BOOL CMonthCalCtrl::GetCurSel(CTime& date) const {
  SYSTEMTIME time{};
  // The pointer picks the SYSTEMTIME overload, which sends the message. On failure the caller's
  // date is left alone.
  if (!GetCurSel(&time)) return FALSE;
  date = timeOf(time);
  return TRUE;
}
BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME* date) {
  return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(date)));
}
BOOL CMonthCalCtrl::SetCurSel(const CTime& date) {
  SYSTEMTIME time{};
  return date.GetAsSystemTime(time) && SetCurSel(&time);
}
BOOL CMonthCalCtrl::GetToday(SYSTEMTIME* date) const {
  return static_cast<BOOL>(SendMessage(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(date)));
}
void CMonthCalCtrl::SetToday(const SYSTEMTIME* date) { SendMessage(MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(date)); }
BOOL CMonthCalCtrl::GetMinReqRect(RECT* rect) const {
  return static_cast<BOOL>(SendMessage(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(rect)));
}
BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum) {
  // The message carries both bounds in one array, and the flags say which count. With both
  // pointers null the flags are 0, which removes the range.
  SYSTEMTIME bounds[2]{};
  WPARAM flags = 0;
  if (minimum != nullptr) {
    bounds[0] = *minimum;
    flags |= GDTR_MIN;
  }
  if (maximum != nullptr) {
    bounds[1] = *maximum;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendMessage(MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(bounds)));
}
DWORD CMonthCalCtrl::GetRange(SYSTEMTIME* minimum, SYSTEMTIME* maximum) const {
  SYSTEMTIME bounds[2]{};
  const auto flags = static_cast<DWORD>(SendMessage(MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(bounds)));
  if (minimum != nullptr) *minimum = bounds[0];
  if (maximum != nullptr) *maximum = bounds[1];
  return flags;
}
BOOL CMonthCalCtrl::SetRange(const CTime* minimum, const CTime* maximum) {
  SYSTEMTIME bounds[2]{};
  // A failed conversion returns before a message is sent, so the present range stays in force.
  if (!dateOf(minimum, bounds[0]) || !dateOf(maximum, bounds[1])) return FALSE;
  return SetRange(minimum != nullptr ? &bounds[0] : nullptr, maximum != nullptr ? &bounds[1] : nullptr);
}
DWORD CMonthCalCtrl::GetRange(CTime* minimum, CTime* maximum) const {
  SYSTEMTIME bounds[2]{};
  const DWORD flags = GetRange(&bounds[0], &bounds[1]);
  // A missing bound comes back as zeros, from which no CTime can be made, so the caller's value is
  // left unchanged; the SYSTEMTIME overload writes the zeros instead.
  if (minimum != nullptr && (flags & GDTR_MIN) != 0) *minimum = timeOf(bounds[0]);
  if (maximum != nullptr && (flags & GDTR_MAX) != 0) *maximum = timeOf(bounds[1]);
  return flags;
}
DWORD CMonthCalCtrl::HitTest(MCHITTESTINFO* info) {
  return static_cast<DWORD>(SendMessage(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
int CMonthCalCtrl::GetFirstDayOfWeek(BOOL* localeDefault) const {
  const auto answer = static_cast<DWORD>(SendMessage(MCM_GETFIRSTDAYOFWEEK));
  if (localeDefault != nullptr) *localeDefault = HIWORD(answer) == 0;
  return LOWORD(answer);
}
BOOL CMonthCalCtrl::SetFirstDayOfWeek(int day, int* previous) {
  // The control clamps day to 0 to 6 and answers with the earlier setting, whose low word is the
  // day.
  const auto answer = static_cast<DWORD>(SendMessage(MCM_SETFIRSTDAYOFWEEK, 0, static_cast<LPARAM>(day)));
  if (previous != nullptr) *previous = LOWORD(answer);
  return TRUE;
}
int CMonthCalCtrl::GetMonthDelta() const { return static_cast<int>(SendMessage(MCM_GETMONTHDELTA)); }
int CMonthCalCtrl::SetMonthDelta(int delta) {
  return static_cast<int>(SendMessage(MCM_SETMONTHDELTA, static_cast<WPARAM>(delta)));
}
COLORREF CMonthCalCtrl::GetColor(int part) const {
  // A part outside 0 to 5 gives CLR_INVALID.
  return static_cast<COLORREF>(SendMessage(MCM_GETCOLOR, static_cast<WPARAM>(part)));
}
COLORREF CMonthCalCtrl::SetColor(int part, COLORREF colour) {
  return static_cast<COLORREF>(SendMessage(MCM_SETCOLOR, static_cast<WPARAM>(part), static_cast<LPARAM>(colour)));
}
