// CToolBarEx: the picture toolbar of a top-level jexDialog (dialogtoolbar.h), the platform's CToolBar strip with
// seven CtrlStatic pictures over it, children of the dialog: calculator, calendar, lookup, notes and help, each
// 32 x 32 and 33 apart from the left, the website link at the right and the background across the strip.
//
//   - The dialog forwards its mouse messages (its own and the pictures', which forward theirs to it) to the
//     toolbar, which hit-tests the button rectangles. They act only while sessionWindow is the active window.
//   - A button shows its hover picture under the mouse, its pressed one while pressed, and acts when the
//     press is released over it: the calculator and calendar (ccalcdlg.h, ccalendar.h) open modally on the
//     focused field and, when left by OK (Save), write their answer back where its type takes one (a number
//     to an int, long, decimal, float or decimal cell; a date to a date field); closed or cancelled, they
//     leave the field as it was. Lookup runs the field's lookup (setToolbarLookupRunner)
//     and writes the chosen key back, notes opens sessionWindow's note window for the field, help opens the
//     help file HELPFILE names as the dialog base's context help does. The website link acts on the press:
//     it opens the address the configuration value WEBSITE holds with the desktop (an argument vector, no
//     shell); a blank value opens nothing.
//   - Lookup and notes show their disabled picture while the focused field has no lookup or no notes; with no
//     focused field both are disabled.
//   - Help that cannot be started shows the message AFX_IDP_FAILED_TO_LAUNCH_HELP (the host's string).
//
// The process-wide state below is shared by every toolbar; each constructor resets the four flags.
//
// Ownership: the toolbar owns its pictures and static objects; their windows are the dialog's children and go
// with it (or with the toolbar object). Threads: the dialog's window thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brimla/dialog/ctrlstatic.h"
#include "brimla/dialog/dialogtoolbar.h"
#include "platform/core/cstring.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/win/toolbar.h"

class CCalcDlg;
class CCalendar;
class jexDialog;

// Sent to sessionWindow after a lookup from the toolbar chose a row (posted), and instead of writing an
// inventory item's key into its field (sent; wParam the OmniCtrl*, lParam the key text).
inline constexpr UINT WM_LOOKUP_DONE = 0x80CA;
inline constexpr UINT WM_LOOKUP_ITEM = 0x80D3;

// The button numbering of toolbarPressed and toolbarHovered.
enum ToolbarButton : short {
  toolbarNoButton = 0,
  toolbarCalculator = 1,
  toolbarCalendar = 2,
  toolbarLookup = 3,
  toolbarNotes = 4,
  toolbarHelp = 5,
};

extern BYTE toolbarMouseDown;
extern BYTE toolbarLookupRunning;
extern short toolbarPressed;
extern short toolbarHovered;
// The tool dialog the toolbar has open, null otherwise.
extern CCalcDlg* calculatorDialog;
extern CCalendar* calendarDialog;

// The lookup the toolbar runs in show mode: the field's file link, the starting key in result (resultSize
// bytes, NUL-terminated) which receives the chosen key, the parent window; answers 0 when a row was chosen.
// The default answers -1 (nothing chosen) without showing anything; installRangesHooks installs runLookup in
// show mode (runlookup.h). Answers the runner in force before; null selects the default. Window thread only.
using ToolbarLookupRunner = std::int16_t (*)(const char* filePrefix, const char* company, std::int16_t fileNumber,
                                             std::int16_t keyNumber, std::int16_t linkField, char* result,
                                             std::size_t resultSize, CWnd* parent);
ToolbarLookupRunner setToolbarLookupRunner(ToolbarLookupRunner runner);

// The toolbar factory that setDialogToolbarFactory takes.
std::unique_ptr<DialogToolbar> makePictureToolbar();

class CToolBarEx : public CToolBar, public DialogToolbar {
  DECLARE_DYNAMIC(CToolBarEx)

 public:
  // The picture slots, in member order, and their bitmap ids (0: none loaded).
  enum Picture : int {
    websitePicture,
    unusedPicture,
    backgroundPicture,
    calculatorNormal,
    calculatorPressed,
    calculatorHover,
    calendarNormal,
    calendarPressed,
    calendarHover,
    lookupNormal,
    lookupPressed,
    lookupHover,
    lookupDisabled,
    notesNormal,
    notesPressed,
    notesHover,
    notesDisabled,
    helpNormal,
    helpPressed,
    helpHover,
    helpSpare,
    pictureCount
  };
  static constexpr UINT pictureIds[pictureCount] = {401, 0,   384, 386, 387, 388, 390, 391, 392, 394, 395,
                                                    396, 393, 398, 399, 400, 397, 462, 460, 463, 464};
  // buttonRects order.
  enum Place : int {
    calculatorPlace,
    calendarPlace,
    lookupPlace,
    notesPlace,
    helpPlace,
    websitePlace,
    backgroundPlace
  };
  // The strip's height below the dialog's top.
  static constexpr int stripHeight = 36;

  CToolBarEx();
  ~CToolBarEx() override;

  // DialogToolbar
  bool create(CWnd* parent, UINT id) override;
  CWnd* window() override;
  void setFocusedControl(OmniCtrl* field) override;
  OmniCtrl* focusedControl() override { return focused; }
  void showLookupPicture(bool enabled) override;
  void showNotesPicture(bool enabled) override;
  void onLButtonDown(UINT flags, CPoint point) override;
  void onLButtonUp(UINT flags, CPoint point) override;
  void onMouseMove(UINT flags, CPoint point) override;
  void setOrigin(short x, short y) override;
  void doLookup() override;
  void placeWebsitePicture(const CRect& rect) override;

  // A focused field exists and is not read-only.
  bool canEditFocused() const;
  // Every picture normal (lookup and notes by the focused field), the pictures on top of the z-order.
  void resetButtons();
  void runCalculator();
  void runCalendar();
  void doNotes();
  void doHelp();
  // The bitmap of a slot (null when it was not in the resources).
  HBITMAP picture(Picture slot) const { return static_cast<HBITMAP>(pictures[slot].GetSafeHandle()); }

  BOOL floatingFixed = FALSE;
  CString unusedText1;
  CString unusedText2;
  CtrlStatic background;
  CtrlStatic calculator;
  CtrlStatic calendar;
  CtrlStatic lookup;
  CtrlStatic notes;
  CtrlStatic help;
  CtrlStatic website;
  OmniCtrl* focused = nullptr;
  CRect buttonRects[7];
  CBitmap pictures[pictureCount];
  short originX = 0;
  short originY = 0;

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnWindowPosChanged(WINDOWPOS* pos);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKillFocus(CWnd* newWindow);

  DECLARE_MESSAGE_MAP()

 private:
  // The handlers' work; false where the base handler is to run (a move: only over none of the five buttons
  // while sessionWindow is active and no press or lookup is under way).
  bool pressAt(CPoint point);
  bool releaseAt(CPoint point);
  bool hoverAt(CPoint point);
  // A tool button's static and pictures (disabled: the normal one for the buttons that have none).
  struct ButtonFace {
    CtrlStatic* holder;
    Picture normal;
    Picture pressed;
    Picture disabled;
  };
  ButtonFace faceOf(short button);
  // Whether the button can act for the focused field (lookup and notes only where the field has them).
  bool usable(short button) const;
  // The button (toolbarButton numbering) whose rectangle holds the point.
  short buttonAt(CPoint point) const;
  bool sessionWindowActive() const;
  jexDialog* dialog() const;
  bool dialogCanEdit() const;
  void layOut(const CRect& client);
  void loadPictures();
  bool createPicture(CtrlStatic& holder, Place place, UINT id, DWORD style);
  // Shows the slot's bitmap in the holder; only when it differs unless `always`.
  void show(CtrlStatic& holder, Picture slot, bool always = false);
  void showLookupByField();
  void showNotesByField();
  void leaveButtons();
  void openWebsite();
};
