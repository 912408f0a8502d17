/*
 * Runs the modal month calendar: OnInitDialog limits the range and selects initialDate, OnOK
 * copies the control's selection into selectedDate, and okMarker, filled on OK only, tells the
 * caller how the run ended.
 */
#include "brimla/ranges/ccalendar.h"

#include "brimla/ranges/toolokbutton.h"

IMPLEMENT_DYNAMIC(CCalendar, jexDialog)

BEGIN_MESSAGE_MAP(CCalendar, jexDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CCalendar::CCalendar(CWnd* parent, BOOL save) : jexDialog(templateId, parent), saveMode(save) {}

CCalendar::~CCalendar() = default;

void CCalendar::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, calendarId, calendar);
  DDX_Control(dx, IDOK, okButton);
}

BOOL CCalendar::OnInitDialog() {
  jexDialog::OnInitDialog();
  setUpToolOkButton(okButton, saveMode);
  SYSTEMTIME first{};
  first.wYear = firstYear;
  first.wMonth = 1;
  first.wDay = 1;
  SYSTEMTIME last{};
  last.wYear = lastYear;
  last.wMonth = 12;
  last.wDay = 31;
  calendar.SetRange(&first, &last);
  if (initialDate.wYear != 0) calendar.SetCurSel(&initialDate);
  return TRUE;
}

void CCalendar::OnOK() {
  okMarker = "MM-DD-YY";
  // The selection has to be read while the control's window exists; callers read selectedDate
  // after the modal run.
  calendar.GetCurSel(&selectedDate);
  EndDialog(IDOK);
}

void CCalendar::OnClose() {
  okMarker = "";
  EndDialog(IDCANCEL);
}

CTime CCalendar::GetDate() {
  // Without a window the last time read is answered again.
  if (calendar.m_hWnd != nullptr) calendar.GetCurSel(chosenTime);
  return chosenTime;
}

void CCalendar::SetDate(const SYSTEMTIME& date) { selectedDate = date; }

INT_PTR CCalendar::DoModalWithDate() {
  initialDate = selectedDate;
  return DoModal();
}

void CCalendar::FinishDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}
