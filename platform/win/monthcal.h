// The month calendar ("SysMonthCal32") and MFC's CMonthCalCtrl: one month at a time, in the classic look (a
// title with the month and year between two paging arrows, a row of day-of-week letters, six week rows with the
// neighbouring months' days greyed, and unless MCS_NOTODAY the "Today: m/d/yyyy" line), one selected day.
//
//   - Dates are the Gregorian calendar's; SYSTEMTIME records are read by year, month and day (the time fields are
//     ignored and answered as 0, the day of the week is answered).
//   - The selectable range is 1753-01-01 to 9999-12-31 unless MCM_SETRANGE narrows it (GDTR_MIN, GDTR_MAX); days
//     outside are drawn greyed and cannot be chosen, and paging stops at its ends.
//   - MCM_SETCURSEL moves the selection (and the month shown) without notifications; FALSE for an invalid date or
//     one outside the range.
//   - Today is the local date unless MCM_SETTODAY sets one (a null record returns to the local date); it is
//     circled unless MCS_NOTODAYCIRCLE.
//   - A left press takes the focus; on a day it selects it (a neighbouring month's day also shows that month), on
//     an arrow it pages by the month delta (MCM_SETMONTHDELTA, 1 by default), on the today line it selects
//     today.
//   - Keys: Left and Right a day, Up and Down a week, Home and End the month's first and last day, Page Up and
//     Page Down a month, with Ctrl a year; Return chooses the selected day.
//   - Every change of the selection sends MCN_SELCHANGE (NMSELCHANGE, start and end the selected day) through
//     WM_NOTIFY; a choice (a click on a day or on the today line, Return) then sends MCN_SELECT, also when the
//     day was selected already.
//   - Paging keeps the day of the month where the month has it, else its last day.
//   - Not provided: MCS_MULTISELECT, MCS_DAYSTATE, MCS_WEEKNUMBERS and the title's month menu and year spinner
//     (MCM_SETSELRANGE and MCM_SETMAXSELCOUNT answer FALSE).
//   - WM_GETDLGCODE: DLGC_WANTARROWS.
//   - The class is registered for the process when the library loads; a calendar is used on its window's thread.
#pragma once

#include "platform/core/ctime.h"
#include "platform/win/cwnd.h"

#define MONTHCAL_CLASS "SysMonthCal32"

#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010

#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_GETMAXSELCOUNT (MCM_FIRST + 3)
#define MCM_SETMAXSELCOUNT (MCM_FIRST + 4)
#define MCM_GETSELRANGE (MCM_FIRST + 5)
#define MCM_SETSELRANGE (MCM_FIRST + 6)
#define MCM_GETMONTHRANGE (MCM_FIRST + 7)
#define MCM_GETMINREQRECT (MCM_FIRST + 9)
#define MCM_SETCOLOR (MCM_FIRST + 10)
#define MCM_GETCOLOR (MCM_FIRST + 11)
#define MCM_SETTODAY (MCM_FIRST + 12)
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_HITTEST (MCM_FIRST + 14)
#define MCM_SETFIRSTDAYOFWEEK (MCM_FIRST + 15)
#define MCM_GETFIRSTDAYOFWEEK (MCM_FIRST + 16)
#define MCM_GETRANGE (MCM_FIRST + 17)
#define MCM_SETRANGE (MCM_FIRST + 18)
#define MCM_GETMONTHDELTA (MCM_FIRST + 19)
#define MCM_SETMONTHDELTA (MCM_FIRST + 20)

// MCM_SETCOLOR / MCM_GETCOLOR parts.
#define MCSC_BACKGROUND 0
#define MCSC_TEXT 1
#define MCSC_TITLEBK 2
#define MCSC_TITLETEXT 3
#define MCSC_MONTHBK 4
#define MCSC_TRAILINGTEXT 5

// MCM_SETRANGE / MCM_GETRANGE.
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002
// MCM_GETMONTHRANGE.
#define GMR_VISIBLE 0
#define GMR_DAYSTATE 1

#define MCHT_TITLE 0x00010000
#define MCHT_CALENDAR 0x00020000
#define MCHT_TODAYLINK 0x00030000
#define MCHT_NEXT 0x01000000
#define MCHT_PREV 0x02000000
#define MCHT_NOWHERE 0x00000000
#define MCHT_TITLEBK MCHT_TITLE
#define MCHT_TITLEMONTH (MCHT_TITLE | 0x0001)
#define MCHT_TITLEYEAR (MCHT_TITLE | 0x0002)
#define MCHT_TITLEBTNNEXT (MCHT_TITLE | MCHT_NEXT | 0x0003)
#define MCHT_TITLEBTNPREV (MCHT_TITLE | MCHT_PREV | 0x0003)
#define MCHT_CALENDARBK MCHT_CALENDAR
#define MCHT_CALENDARDATE (MCHT_CALENDAR | 0x0001)
#define MCHT_CALENDARDATENEXT (MCHT_CALENDARDATE | MCHT_NEXT)
#define MCHT_CALENDARDATEPREV (MCHT_CALENDARDATE | MCHT_PREV)
#define MCHT_CALENDARDAY (MCHT_CALENDAR | 0x0002)
#define MCHT_CALENDARWEEKNUM (MCHT_CALENDAR | 0x0003)

struct MCHITTESTINFO {
  UINT cbSize;
  POINT pt;
  UINT uHit;
  SYSTEMTIME st;
};
using PMCHITTESTINFO = MCHITTESTINFO*;

#define MCN_FIRST (0U - 746U)
#define MCN_LAST (0U - 752U)
#define MCN_SELECT (MCN_FIRST)
#define MCN_GETDAYSTATE (MCN_FIRST - 1)
#define MCN_SELCHANGE (MCN_FIRST - 3)

struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;
using NMSELECT = NMSELCHANGE;
using LPNMSELECT = NMSELCHANGE*;

class CMonthCalCtrl : public CWnd {
  DECLARE_DYNAMIC(CMonthCalCtrl)

 public:
  CMonthCalCtrl() = default;
  ~CMonthCalCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  BOOL GetCurSel(SYSTEMTIME* date) const;
  BOOL GetCurSel(CTime& date) const;
  BOOL SetCurSel(const SYSTEMTIME* date);
  BOOL SetCurSel(const CTime& date);
  BOOL GetToday(SYSTEMTIME* date) const;
  void SetToday(const SYSTEMTIME* date);
  BOOL GetMinReqRect(RECT* rect) const;
  // Either bound may be null (that end is left open).
  BOOL SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum);
  DWORD GetRange(SYSTEMTIME* minimum, SYSTEMTIME* maximum) const;
  // The same by the bounds' local dates; a bound that does not convert fails the call.
  BOOL SetRange(const CTime* minimum, const CTime* maximum);
  DWORD GetRange(CTime* minimum, CTime* maximum) const;
  DWORD HitTest(MCHITTESTINFO* info);
  int GetFirstDayOfWeek(BOOL* localeDefault = nullptr) const;
  BOOL SetFirstDayOfWeek(int day, int* previous = nullptr);
  int GetMonthDelta() const;
  int SetMonthDelta(int delta);
  COLORREF GetColor(int part) const;
  COLORREF SetColor(int part, COLORREF colour);
};
