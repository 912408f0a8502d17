// CCalendar: the toolbar's date picker, a modal jexDialog on the host's template 163 with one month calendar
// (1051) limited to 1 January 1900 .. 31 December 2099, the years the suite's day numbers cover.
//
// The opener writes initialDate (a zero year: none, the calendar shows today), runs it modally, tests okMarker
// (not empty: OK was pressed) and reads selectedDate, then calls FinishDialog and deletes it. In save mode OK
// reads "&Save". Closing the window or Cancel leaves okMarker empty.
//
// SetDate stores a date as the selected date; DoModalWithDate makes the stored selected date the one the
// calendar opens on and runs the dialog.
//
// Threads: the window thread of its parent.
#pragma once

#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/core/ctime.h"
#include "platform/win/monthcal.h"

class CCalendar : public jexDialog {
  DECLARE_DYNAMIC(CCalendar)

 public:
  static constexpr UINT templateId = 163;
  static constexpr int calendarId = 1051;
  static constexpr WORD firstYear = 1900;
  static constexpr WORD lastYear = 2099;

  CCalendar(CWnd* parent, BOOL save);
  ~CCalendar() override;

  // The control's current selection (also kept in chosenTime); a zero time without a window.
  virtual CTime GetDate();
  virtual void SetDate(const SYSTEMTIME& date);
  virtual INT_PTR DoModalWithDate();
  // Destroys a window the run left behind.
  void FinishDialog();

  CTime chosenTime;
  CString okMarker;
  SYSTEMTIME selectedDate{};
  SYSTEMTIME initialDate{};
  BOOL saveMode = FALSE;

  CMonthCalCtrl calendar;
  CtrlButton okButton;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnClose();

  DECLARE_MESSAGE_MAP()
};
