/*
 * Draws the toolbar strip as picture controls and turns mouse input on it into five tools and a
 * website link. Mouse points, from the toolbar's own messages or handed over by the dialog, go
 * through pressAt, releaseAt and hoverAt, which find the button by rectangle and swap its picture.
 * A tool runs on release, if the press was on the same button, and works on the focused field: the
 * calculator, calendar and lookup may write a value back and then return the focus to it. The
 * pressed, hovered and lookup-running states are globals, so all toolbar objects share them.
 */
#include "brimla/ranges/ctoolbarex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/data/datetext.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/data/fields.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/omnictrl.h"
#include "brimla/grid/gridcell.h"
#include "brimla/ranges/ccalcdlg.h"
#include "brimla/ranges/ccalendar.h"
#include "platform/shell/desktopopener.h"
#include "platform/win/afxmessagebox.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

BYTE toolbarMouseDown = 0;
// Set by releaseAt around doLookup; while it is not 0, hoverAt changes no button pictures except
// to reset them when the mouse leaves the strip.
BYTE toolbarLookupRunning = 0;
// Set by pressAt for a usable button only, and cleared at the end of releaseAt, which runs the
// tool if the release is on this same button.
short toolbarPressed = toolbarNoButton;
// The button whose hover picture is showing; hoverAt compares it with the button under the mouse
// so that moves within one button redraw nothing.
short toolbarHovered = toolbarNoButton;
// Not an owner: it points at the dialog held by runCalculator and is null again before that dialog
// is deleted. calendarDialog follows the same rule in runCalendar.
CCalcDlg* calculatorDialog = nullptr;
CCalendar* calendarDialog = nullptr;

namespace {

// A grid cell takes a tool's answer through its normalising store, which an open editor shows too; either way
// the field counts as changed.
void writeInto(OmniCtrl& field, const char* text) {
  if (auto* cell = dynamic_cast<CGridCell*>(field.GetCell())) {
    cell->SetFieldText(text);
    cell->MarkChanged();
  } else {
    field.SetText(text);
  }
}

std::int16_t noLookupRunner(const char*, const char*, std::int16_t, std::int16_t, std::int16_t, char*, std::size_t,
                            CWnd*) {
  // Any status but 0 makes doLookup leave the field as it is, so a lookup without an installed
  // runner changes no text.
  return -1;
}

ToolbarLookupRunner lookupRunner = noLookupRunner;

// Button i of the five tools: 32 x 32 pixels, 33 apart, 2 in and 4 down from the client's corner.
constexpr int toolStep = 33;
constexpr int toolInset = 2;
constexpr int toolTop = 4;
constexpr int toolSize = 32;
// The website link: from 48 to 18 pixels in from the right edge.
constexpr int websiteLeftInset = 48;
constexpr int websiteRightInset = 18;
// Leaving the strip: a point left of or above this margin, or below the strip's bottom.
constexpr int stripMargin = 2;

constexpr DWORD pictureStyle = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY;
// WS_CLIPSIBLINGS keeps the background from painting over the button pictures that lie on top of
// it. SS_NOTIFY makes a static control take mouse input, which it would otherwise let through to
// the window below.
constexpr DWORD backgroundStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_BITMAP | SS_NOTIFY;

// The calculator writes back to these numeric types only; the bytes and integer cells only show their value.
bool takesCalculatorResult(std::int16_t type) {
  return type == CT_INT || type == CT_LONG || type == CT_DECIMAL || type == CT_FLOAT || type == CT_CELL_DECIMAL;
}

// The types whose text can start a lookup and take its key.
bool takesLookupKey(std::int16_t type) {
  return (type >= CT_TEXT && type <= CT_DECIMAL) || (type >= CT_CELL_TEXT && type <= CT_CELL_LONG);
}

// An inventory item key, which the session window fills itself.
bool isInventoryItemLink(const OmniCtrl& field) {
  return std::strcmp(field.filePrefix, "JXIN") == 0 && field.fileNumber == 6 && field.linkField == 24;
}

bool isReceivablesInvoicing() { return std::strcmp(modulePrefix, "JXAR") == 0 && programNumber == 9; }

constexpr std::size_t lookupKeySize = 56;
constexpr std::size_t calculatorResultLength = 15;
constexpr DWORD helpContextBase = 0x20000;

}  // namespace

// Null puts the default runner back, so lookupRunner is never null and doLookup calls it untested.
// The answer is the runner before, which a caller can pass in again to restore it.
ToolbarLookupRunner setToolbarLookupRunner(ToolbarLookupRunner runner) {
  const ToolbarLookupRunner before = lookupRunner;
  lookupRunner = runner != nullptr ? runner : noLookupRunner;
  return before;
}

std::unique_ptr<DialogToolbar> makePictureToolbar() { return std::make_unique<CToolBarEx>(); }

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
ON_WM_WINDOWPOSCHANGED()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
ON_WM_CREATE()
END_MESSAGE_MAP()

CToolBarEx::CToolBarEx() {
  toolbarMouseDown = 0;
  toolbarLookupRunning = 0;
  toolbarPressed = toolbarNoButton;
  toolbarHovered = toolbarNoButton;
}

// The pictures are children of the toolbar's parent, not of the toolbar, so destroying the toolbar
// window would not take them along. The handle tests skip pictures that were never created or are
// already gone.
CToolBarEx::~CToolBarEx() {
  for (CtrlStatic* holder : {&lookup, &notes, &help, &website, &calculator, &calendar, &background}) {
    if (holder->m_hWnd != nullptr) holder->DestroyWindow();
  }
  if (m_hWnd != nullptr) DestroyWindow();
}

// DialogToolbar

bool CToolBarEx::create(CWnd* parent, UINT id) {
  if (!Create(parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, id)) return false;
  SetHeight(stripHeight);
  return true;
}

CWnd* CToolBarEx::window() { return m_hWnd != nullptr ? this : nullptr; }

// With a field only the pointer is stored; the lookup and notes pictures follow through
// showLookupPicture, showNotesPicture or a later mouse move. Null also resets all five buttons,
// provided the pictures exist.
void CToolBarEx::setFocusedControl(OmniCtrl* field) {
  focused = field;
  if (field != nullptr) return;
  if (calculator.m_hWnd == nullptr || calendar.m_hWnd == nullptr || lookup.m_hWnd == nullptr ||
      notes.m_hWnd == nullptr) {
    return;
  }
  show(calculator, calculatorNormal);
  show(calendar, calendarNormal);
  show(lookup, lookupDisabled);
  show(notes, notesDisabled);
  show(help, helpNormal);
}

void CToolBarEx::showLookupPicture(bool enabled) {
  if (lookup.m_hWnd != nullptr) show(lookup, enabled ? lookupNormal : lookupDisabled);
}

void CToolBarEx::showNotesPicture(bool enabled) {
  if (notes.m_hWnd != nullptr) show(notes, enabled ? notesNormal : notesDisabled);
}

// These three serve mouse input passed on by the dialog; the toolbar's own message handlers use
// the same functions but hand unhandled input to CToolBar.
void CToolBarEx::onLButtonDown(UINT, CPoint point) { pressAt(point); }
void CToolBarEx::onLButtonUp(UINT, CPoint point) { releaseAt(point); }
void CToolBarEx::onMouseMove(UINT, CPoint point) { hoverAt(point); }

// The offset is added to each mouse point before the hit test, because layOut computes the
// rectangles in the parent's client coordinates.
void CToolBarEx::setOrigin(short x, short y) {
  originX = x;
  originY = y;
}

void CToolBarEx::placeWebsitePicture(const CRect& rect) {
  // The rectangle is stored even without a window, since pressAt tests the link by rectangle and
  // not by control.
  buttonRects[websitePlace] = rect;
  if (website.m_hWnd != nullptr) {
    website.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Queries

bool CToolBarEx::canEditFocused() const { return focused != nullptr && focused->readOnly == 0; }

jexDialog* CToolBarEx::dialog() const { return dynamic_cast<jexDialog*>(GetParent()); }

bool CToolBarEx::dialogCanEdit() const {
  jexDialog* owner = dialog();
  return owner != nullptr && owner->canEditFocusedControl();
}

// Presses, releases and moves do nothing unless the session window is the active one, so the
// buttons rest while a tool's modal dialog is active.
bool CToolBarEx::sessionWindowActive() const {
  return sessionWindow != nullptr && sessionWindow->m_hWnd != nullptr && ::GetActiveWindow() == sessionWindow->m_hWnd;
}

short CToolBarEx::buttonAt(CPoint point) const {
  constexpr short buttons[] = {toolbarCalculator, toolbarCalendar, toolbarLookup, toolbarNotes, toolbarHelp};
  for (int place = calculatorPlace; place <= helpPlace; ++place) {
    // The place is also the index into buttons, so the places from calculatorPlace to helpPlace
    // must run from 0 to 4 in the order of that array.
    if (buttonRects[place].PtInRect(point)) return buttons[place];
  }
  return toolbarNoButton;
}

// Pictures

CToolBarEx::ButtonFace CToolBarEx::faceOf(short button) {
  switch (button) {
    case toolbarCalculator:
      return {&calculator, calculatorNormal, calculatorPressed, calculatorNormal};
    case toolbarCalendar:
      return {&calendar, calendarNormal, calendarPressed, calendarNormal};
    case toolbarLookup:
      return {&lookup, lookupNormal, lookupPressed, lookupDisabled};
    case toolbarNotes:
      return {&notes, notesNormal, notesPressed, notesDisabled};
    default:
      return {&help, helpNormal, helpPressed, helpNormal};
  }
}

// Lookup and notes need a focused field that offers them; the calculator, calendar and help work
// without any field.
bool CToolBarEx::usable(short button) const {
  if (button == toolbarLookup) return focused != nullptr && focused->hasLookup != 0;
  if (button == toolbarNotes) return focused != nullptr && focused->hasNotes != 0;
  return true;
}

void CToolBarEx::show(CtrlStatic& holder, Picture slot, bool always) {
  if (holder.m_hWnd == nullptr) return;
  HBITMAP bitmap = picture(slot);
  // Setting the bitmap already shown would only repaint the control; always forces it.
  if (!always && holder.GetBitmap() == bitmap) return;
  holder.SetBitmap(bitmap);
}

void CToolBarEx::showLookupByField() {
  show(lookup, focused != nullptr && focused->hasLookup != 0 ? lookupNormal : lookupDisabled);
}

void CToolBarEx::showNotesByField() {
  show(notes, focused != nullptr && focused->hasNotes != 0 ? notesNormal : notesDisabled);
}

void CToolBarEx::resetButtons() {
  if (calculator.m_hWnd == nullptr) return;
  show(calculator, calculatorNormal);
  show(calendar, calendarNormal);
  showLookupByField();
  showNotesByField();
  show(help, helpNormal);
  for (CtrlStatic* holder : {&lookup, &notes, &calculator, &calendar, &help, &website}) {
    // Null without SWP_NOZORDER means the top of the Z order, so this lifts each picture above the
    // background without moving, sizing or activating it. Adding SWP_NOZORDER would make the loop
    // do nothing.
    holder->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void CToolBarEx::leaveButtons() {
  resetButtons();
  showNotesByField();
  toolbarHovered = toolbarNoButton;
}

// Creation

int CToolBarEx::OnCreate(LPCREATESTRUCT create) {
  if (CToolBar::OnCreate(create) == -1) return -1;
  CWnd* parent = GetParent();
  if (parent == nullptr) return -1;
  CRect client;
  parent->GetClientRect(&client);
  // The order matters: createPicture takes its rectangle from layOut, and show needs both the
  // loaded bitmap and the created control.
  layOut(client);
  loadPictures();
  createPicture(lookup, lookupPlace, lookupPictureId, pictureStyle);
  createPicture(notes, notesPlace, notesPictureId, pictureStyle);
  createPicture(help, helpPlace, helpPictureId, pictureStyle);
  createPicture(website, websitePlace, websitePictureId, pictureStyle);
  createPicture(calculator, calculatorPlace, calculatorPictureId, pictureStyle);
  createPicture(calendar, calendarPlace, calendarPictureId, pictureStyle);
  createPicture(background, backgroundPlace, backgroundPictureId, backgroundStyle);
  show(background, backgroundPicture, true);
  show(calculator, calculatorNormal, true);
  show(calendar, calendarNormal, true);
  show(lookup, lookupNormal, true);
  show(notes, notesNormal, true);
  show(help, helpNormal, true);
  show(website, websitePicture, true);
  return 0;
}

// With client.left 0, place 2 runs from 33 * 2 + 2 = 68 to 100. With client.right 400, the website
// link runs from 352 to 382.
void CToolBarEx::layOut(const CRect& client) {
  for (int place = calculatorPlace; place <= helpPlace; ++place) {
    const int left = client.left + toolStep * place + toolInset;
    buttonRects[place] = CRect(left, client.top + toolTop, left + toolSize, client.top + toolTop + toolSize);
  }
  buttonRects[websitePlace] = CRect(client.right - websiteLeftInset, client.top + toolTop,
                                    client.right - websiteRightInset, client.top + toolTop + toolSize);
  buttonRects[backgroundPlace] = CRect(client.left, client.top, client.right, client.top + stripHeight);
}

void CToolBarEx::loadPictures() {
  for (int slot = 0; slot < pictureCount; ++slot) {
    // A slot with identifier 0 has no bitmap resource and stays empty.
    if (pictureIds[slot] != 0) pictures[slot].LoadBitmap(pictureIds[slot]);
  }
}

bool CToolBarEx::createPicture(CtrlStatic& holder, Place place, UINT id, DWORD style) {
  return holder.Create("", style, buttonRects[place], GetParent(), id) != FALSE;
}

// Mouse

void CToolBarEx::OnLButtonDown(UINT flags, CPoint point) {
  if (!pressAt(point)) CToolBar::OnLButtonDown(flags, point);
}

void CToolBarEx::OnLButtonUp(UINT flags, CPoint point) {
  if (!releaseAt(point)) CToolBar::OnLButtonUp(flags, point);
}

void CToolBarEx::OnMouseMove(UINT flags, CPoint point) {
  if (!hoverAt(point)) CToolBar::OnMouseMove(flags, point);
}

// Answers whether the press was used; if not, the toolbar's own handler passes it to CToolBar.
// Calling order: the offset first, then the active-window test, then the hit test.
bool CToolBarEx::pressAt(CPoint point) {
  point.Offset(originX, originY);
  if (!sessionWindowActive()) return false;
  // Holds back hover pictures until releaseAt clears it, so the pressed picture stays while the
  // mouse moves within the strip.
  toolbarMouseDown = 1;
  const short over = buttonAt(point);
  if (over != toolbarNoButton) {
    const ButtonFace face = faceOf(over);
    if (usable(over)) {
      show(*face.holder, face.pressed);
      toolbarPressed = over;
    } else {
      // The press counts as handled, but toolbarPressed is not set, so this press does not make
      // the release run the tool.
      show(*face.holder, face.disabled);
    }
    return true;
  }
  // The link opens on the press itself; it never becomes toolbarPressed and releaseAt has no case
  // for it.
  if (buttonRects[websitePlace].PtInRect(point)) {
    openWebsite();
    return true;
  }
  return false;
}

bool CToolBarEx::releaseAt(CPoint point) {
  point.Offset(originX, originY);
  if (!sessionWindowActive()) return false;
  toolbarMouseDown = 0;
  const short pressed = toolbarPressed;
  // The pressed button gets its normal picture back before any tool runs, and also when the mouse
  // was released elsewhere, which cancels the tool.
  if (pressed != toolbarNoButton) show(*faceOf(pressed).holder, faceOf(pressed).normal);
  const short over = buttonAt(point);
  bool handled = true;
  if (over != toolbarNoButton && over == pressed) {
    switch (over) {
      case toolbarCalculator:
        runCalculator();
        show(calculator, calculatorNormal);
        break;
      case toolbarCalendar:
        runCalendar();
        show(calendar, calendarNormal);
        break;
      case toolbarLookup:
        if (focused != nullptr) {
          // The lookup can take mouse messages while it is open; the flag has to be set before it
          // starts and cleared after it returns, or hover pictures would stay frozen.
          toolbarLookupRunning = 1;
          doLookup();
          toolbarLookupRunning = 0;
          show(lookup, lookupNormal);
        }
        break;
      case toolbarNotes:
        if (focused != nullptr) doNotes();
        break;
      case toolbarHelp:
        doHelp();
        // The mouse is still over the button after the release, so help goes to its hover picture
        // and not to the normal one.
        show(help, helpHover, true);
        break;
      default:
        break;
    }
  } else if (over == toolbarHelp) {
    show(help, helpHover, true);
  } else if (over == toolbarNoButton) {
    resetButtons();
    if (focused != nullptr) focused->Reformat();  // shown formatted again, its changed mark kept
    // A release off the buttons resets the strip and still goes on to CToolBar.
    handled = false;
  }
  toolbarPressed = toolbarNoButton;
  return handled;
}

bool CToolBarEx::hoverAt(CPoint point) {
  point.Offset(originX, originY);
  if (!sessionWindowActive()) return true;
  // This test comes before the mouse-down and lookup tests, so leaving the strip resets the
  // pictures even while one of those states holds. A point with y equal to stripHeight still
  // counts as inside.
  if (toolbarHovered != toolbarNoButton && (point.x < stripMargin || point.y < stripMargin || point.y > stripHeight)) {
    leaveButtons();
  }
  if (toolbarMouseDown != 0 || toolbarLookupRunning != 0) return true;
  const short over = buttonAt(point);
  if (over == toolbarHovered && over != toolbarNoButton) return true;
  switch (over) {
    case toolbarCalculator:
      show(calendar, calendarNormal);
      showLookupByField();
      show(calculator, calculatorHover, true);
      break;
    case toolbarCalendar:
      show(calculator, calculatorNormal);
      showLookupByField();
      show(calendar, calendarHover, true);
      break;
    case toolbarLookup:
      show(calendar, calendarNormal);
      if (focused != nullptr) {
        show(lookup, focused->hasLookup != 0 ? lookupHover : lookupDisabled, true);
        showNotesByField();
      }
      break;
    case toolbarNotes:
      showLookupByField();
      show(notes, focused != nullptr && focused->hasNotes != 0 ? notesHover : notesDisabled, true);
      break;
    case toolbarHelp:
      show(help, helpHover, true);
      break;
    default:
      // Off the buttons the pictures are reset once; after that toolbarHovered is toolbarNoButton
      // and further moves go straight to CToolBar.
      if (toolbarHovered != toolbarNoButton) leaveButtons();
      return false;
  }
  toolbarHovered = over;
  return true;
}

void CToolBarEx::OnKillFocus(CWnd* newWindow) {
  CToolBar::OnKillFocus(newWindow);
  resetButtons();
  toolbarHovered = toolbarNoButton;
}

void CToolBarEx::OnWindowPosChanged(WINDOWPOS* pos) {
  CToolBar::OnWindowPosChanged(pos);
  CWnd* frame = GetParent();
  if (IsFloating()) {
    // The message arrives on each move or resize, so floatingFixed limits the style change to once
    // per floating spell. Docking clears it, and the next floating frame, a new parent, loses its
    // system menu again.
    if (floatingFixed == FALSE && frame != nullptr) {
      frame->ModifyStyle(WS_SYSMENU, 0);
      floatingFixed = TRUE;
    }
  } else {
    floatingFixed = FALSE;
  }
}

// Actions

void CToolBarEx::runCalculator() {
  // Kept in a local because focus changes during the modal run can reach setFocusedControl;
  // focused is put back from it afterwards.
  OmniCtrl* field = focused;
  const bool showsValue = field != nullptr && field->isNumeric != 0 && dialogCanEdit();
  std::unique_ptr<CCalcDlg> dialogBox =
      showsValue ? std::make_unique<CCalcDlg>(this, TRUE, static_cast<short>(field->decimals), field->length,
                                              field->GetValue())
                 : std::make_unique<CCalcDlg>(this, FALSE, -1, -1, -1.0);
  calculatorDialog = dialogBox.get();
  const bool saved = dialogBox->DoModal() == IDOK;
  CString result;
  dialogBox->GetResult(&result);
  std::string answer = result.GetString();
  // Only the first 15 characters are written back; a longer text loses its end.
  if (answer.size() > calculatorResultLength) answer.resize(calculatorResultLength);
  calculatorDialog = nullptr;
  dialogBox.reset();
  focused = field;
  if (field == nullptr) return;
  // The right to edit is asked again after the run, and the type test keeps numeric fields outside
  // the accepted types as they were. An empty result never overwrites the field.
  if (saved && field->isNumeric != 0 && !answer.empty() && dialogCanEdit() && takesCalculatorResult(field->type)) {
    writeInto(*field, answer.c_str());
  }
  field->SetFocus();
}

namespace {

// The calendar's start date from a stored-form date text, or none for "00/00/00" and "12.31.99".
SYSTEMTIME startDateOf(const char* stored) {
  SYSTEMTIME date{};
  if (std::strcmp(stored, "00/00/00") == 0 || std::strcmp(stored, "12.31.99") == 0) return date;
  // Reads two digits at a fixed position: month at 0, day at 3, year at 6, so the text must
  // already be in the eight-character stored form. "03/15/98" gives 15 March 1998 and "03.15.04"
  // gives 15 March 2004, the separator alone choosing the century.
  auto number = [&](int at) { return static_cast<WORD>((stored[at] - '0') * 10 + (stored[at + 1] - '0')); };
  date.wYear = static_cast<WORD>(number(6) + (stored[2] == '/' ? 1900 : 2000));
  date.wMonth = number(0);
  date.wDay = number(3);
  return date;
}

// The chosen date in stored form: '.' joins a 2000-2099 date, '/' a 1900-1999 one.
std::string storedDateOf(const SYSTEMTIME& date) {
  // 7 March 2004 becomes "03.07.04" and 15 January 1998 becomes "01/15/98", the reverse of
  // startDateOf. The year must be 1900 to 2099, which runCalendar tests before the call.
  const bool secondCentury = date.wYear >= 2000;
  const char separator = secondCentury ? '.' : '/';
  const int year = date.wYear - (secondCentury ? 2000 : 1900);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", date.wMonth % 100, separator, date.wDay % 100, separator,
                year % 100);
  return text;
}

}  // namespace

void CToolBarEx::runCalendar() {
  OmniCtrl* field = focused;
  const bool takesDate = field != nullptr && field->isDate != 0 && dialogCanEdit();
  // A field with a lookup opens the calendar without save mode; the chosen date is still written
  // back, as that depends on takesDate and okMarker.
  auto dialogBox = std::make_unique<CCalendar>(this, takesDate && field->hasLookup == 0 ? TRUE : FALSE);
  calendarDialog = dialogBox.get();
  if (takesDate) {
    char text[OmniCtrl::textSize];
    // The conversions change the text in place, so they work on a copy and the field keeps its own
    // text if the dialog is cancelled.
    std::snprintf(text, sizeof text, "%s", field->GetText());
    normalizeDateText(text, 1);
    dateTextToStored(text);
    dialogBox->initialDate = startDateOf(text);
  }
  dialogBox->DoModal();
  focused = field;
  if (takesDate && !dialogBox->okMarker.IsEmpty()) {
    const SYSTEMTIME chosen = dialogBox->selectedDate;
    // Two year digits and one separator can express only these two centuries; any other year
    // leaves the field unchanged.
    if (chosen.wYear >= 1900 && chosen.wYear <= 2099) {
      char text[OmniCtrl::textSize];
      std::snprintf(text, sizeof text, "%s", storedDateOf(chosen).c_str());
      writeInto(*field, dateTextToDisplay(text));
    }
  }
  // The dialog's window has to be gone before the object is deleted, and the selected date has
  // been read by now.
  dialogBox->FinishDialog();
  calendarDialog = nullptr;
  dialogBox.reset();
  if (field != nullptr) field->SetFocus();
}

void CToolBarEx::doLookup() {
  OmniCtrl* field = focused;
  if (field == nullptr || field->hasLookup == 0) return;
  if (takesLookupKey(field->type)) {
    char key[lookupKeySize] = {};
    // The buffer goes both ways: it starts the lookup with the field's text, cut to 55 characters,
    // and holds the chosen key when the status is 0.
    std::snprintf(key, sizeof key, "%s", field->GetText());
    const std::int16_t status = lookupRunner(field->filePrefix, field->fileCompany, field->fileNumber,
                                             field->keyFileNumber, field->linkField, key, sizeof key, sessionWindow);
    if (status == 0) {
      if (field->readOnly == 0 && isInventoryItemLink(*field) && !isReceivablesInvoicing()) {
        if (sessionWindow != nullptr) {
          // Sent and not posted, because key is a local buffer that must still exist while the
          // session window reads it.
          sessionWindow->SendMessage(WM_LOOKUP_ITEM, reinterpret_cast<WPARAM>(field), reinterpret_cast<LPARAM>(key));
        }
      } else if (field->readOnly == 0) {
        writeInto(*field, key);
      }
      // Posted, so the session window handles it only after control returns to a message loop,
      // with the field already filled.
      if (sessionWindow != nullptr) sessionWindow->PostMessage(WM_LOOKUP_DONE, 0, 0);
    }
  }
  if (sessionWindow != nullptr) {
    // The focus moves on to the next control and is then set back below, so the field loses and
    // regains it. focused is restored first because that move can change it.
    if (auto* session = dynamic_cast<CDialog*>(sessionWindow)) session->NextDlgCtrl();
  }
  focused = field;
  field->SetFocus();
}

void CToolBarEx::doNotes() {
  if (focused == nullptr) {
    show(notes, notesDisabled);
    return;
  }
  // -1 marks a field without a notes file, and nothing opens.
  if (focused->notesFileNumber == -1) return;
  if (jexDialog* session = dynamic_cast<jexDialog*>(sessionWindow)) session->openNoteForControl(focused, false, true);
}

void CToolBarEx::doHelp() {
  jexDialog* owner = dialog();
  if (owner == nullptr) return;
  CWaitCursor wait;
  // A dialog with m_nIDHelp 171 asks for context 0x20000 + 0xAB = 0x200AB. The wait cursor lasts
  // until the function returns.
  const DWORD contextId = helpContextBase + owner->m_nIDHelp;
  // FALSE means that no help was started, and only then does the message box appear.
  if (owner->SendMessage(WM_COMMANDHELP, 0, static_cast<LPARAM>(contextId)) == FALSE) {
    AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
  }
}

void CToolBarEx::openWebsite() {
  const std::string address = getConfigValue("WEBSITE");
  // A blank setting turns the link into a press without effect.
  if (isBlank(address.c_str()) != 0) return;
  platform::shell::openWithDesktop(address);
}
