// jexDialog: the base of every dialog of the framework and of the modules.
//
// On top of CDialog it gives each dialog:
//  - Enter on a focused, enabled, visible button (a CButton object) clicks it, and OnOK does nothing, so Enter
//    never ends a dialog by itself;
//  - tool tips for the toolbar pictures, on unless the user's UseTooltips value starts with another letter
//    than 'Y' (tooltipsEnabled);
//  - the picture toolbar (dialogtoolbar.h), made with the dialog and created as a window only by
//    createToolbar, and the glue that keeps its lookup and notes pictures in step with the focused field;
//  - the note windows (notewindow.h) opened from it, one per owner key, in opening order;
//  - control containment (controlcontainer.h), switched on for the process by the first dialog made, and the
//    barcode control's event 1003 (setSkipBarcodes);
//  - the handlers of the job messages WM_PROCESS_ENABLE and WM_PROCESS_ABORT;
//  - context help from the help file the configuration value HELPFILE names;
//  - the report operations, forwarded to the report room (dialogreports.h).
// A page of a CtrlTab has hostedInTab set: its toolbar glue, enabling and help act on the dialog that holds
// the tab control (its parent window), when that is a jexDialog.
//
// Ownership: the dialog owns its toolbar object. Note windows own themselves (notewindow.h); the destructor
// forgets them without closing them. printJob belongs to the report room.
//
// Threads: the dialog's window thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brimla/dialog/jobs.h"
#include "platform/core/cstring.h"
#include "platform/win/controlcontainer.h"
#include "platform/win/dialog.h"

class CDC;
class CPrintInfo;
class DialogToolbar;
class NoteWindow;
class OmniCtrl;
struct PrintJobState;

#ifndef ID_FILE_PRINT
#define ID_FILE_PRINT 0xE107
#endif
#ifndef ID_FILE_PRINT_PREVIEW
#define ID_FILE_PRINT_PREVIEW 0xE109
#endif

// The destination menu's commands.
inline constexpr UINT firstDestinationCommand = 33156;
inline constexpr UINT lastDestinationCommand = 33311;

// The toolbar pictures' control ids, which the tool tips name.
inline constexpr UINT calculatorPictureId = 33368;
inline constexpr UINT calendarPictureId = 33369;
inline constexpr UINT lookupPictureId = 33370;
inline constexpr UINT notesPictureId = 33371;
inline constexpr UINT helpPictureId = 33372;
inline constexpr UINT backgroundPictureId = 33373;
inline constexpr UINT websitePictureId = 33374;

// The barcode control's id among the children of sessionWindow (or of the dialog).
inline constexpr int barcodeControlId = 20505;

// Sizes of the texts the dialog keeps.
inline constexpr std::size_t initDataSize = 256;
inline constexpr std::size_t destinationSize = 256;
inline constexpr std::size_t spoolFileSize = 256;
// The buffer getToolTipText fills.
inline constexpr std::size_t toolTipTextSize = 253;

class jexDialog : public CDialog {
  DECLARE_DYNAMIC(jexDialog)

 public:
  jexDialog(UINT templateId, CWnd* parent);
  jexDialog(const char* templateName, CWnd* parent);
  ~jexDialog() override;

  // Whether tool tips are on: HKEY_CURRENT_USER "Software\Halvertone Software\WinJex", value UseTooltips read
  // into two bytes; on unless it reads and its first character is not 'Y'.
  static bool tooltipsEnabled();

  // Copies 255 bytes of text into initData (which keeps its final zero); null does nothing.
  void storeInitData(const char* text);

  // The toolbar window, as a visible child at the top with the standard toolbar id; not for a tab page.
  void createToolbar();
  // Toolbar glue: for a tab page the parent dialog's; nothing (FALSE) without a present toolbar window.
  void setupToolbar(OmniCtrl* control);
  void refreshToolbar();
  void updateToolbar();
  void hideToolbar();
  void showToolbar();
  bool canEditFocusedControl();
  void setToolbarOrigin(short x, short y);
  void runLookup();
  jexDialog* getTopDialog();
  void bringToFront();

  // Note windows by owner key and key text (notewindow.h). The ...ForControl forms take the control's file
  // link and its text justified to its length (the key text its note window was opened with).
  void openNoteForControl(OmniCtrl* control, bool refresh, bool activate);
  void openNote(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                const char* company, const char* keyText, bool refresh, bool activate);
  bool findNote(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                const char* company);
  void focusNote(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                 const char* company, const char* keyText);
  void closeNotes(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                  const char* company, const char* keyText);
  bool isNoteOpenForControl(OmniCtrl* control);
  void focusNoteForControl(OmniCtrl* control);
  void closeNotesForControl(OmniCtrl* control);
  void closeAllNotes();
  void removeNote(NoteWindow* note);
  // The owner record of a note key: by record number (indexFile 0) or by an exact search of the index with
  // the key file's key length less the record number. FALSE (record 0) for a blank key, a file not open or
  // no record in use.
  bool resolveNoteRecord(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                         const char* company, const char* keyText, long* record);

  // The barcode control: child 20505 of sessionWindow, or of this dialog while sessionWindow is null.
  CWnd* getBarcodeControl();
  // Hides a window and moves it to (3000, 3000), keeping its size and z-order; null does nothing.
  void parkWindow(CWnd* window);
  void showBarcodeControl();
  // The barcode control's event 1003: when nonzero the page renderer counts barcodes instead of drawing them.
  void setSkipBarcodes(short value);
  // Puts window in the place of the dialog's control controlId: its control site and its place in the z-order
  // (and so the tab order). FALSE when the dialog hosts no controls or none has that id.
  bool replaceControl(UINT controlId, CWnd* window);

  // The destination menu at the cursor (report room).
  void showPrintMenu();
  // Frees the print template and closes an open preview (report room).
  void releasePrinting();

  char initData[initDataSize] = {};
  BYTE hostedInTab = 0;
  std::unique_ptr<DialogToolbar> toolbar;
  BYTE toolbarPresent = 0;
  std::vector<NoteWindow*> noteWindows;
  PrintJobState* printJob = nullptr;
  char jobSpoolFile[spoolFileSize] = {};
  std::int32_t jobLinesPerPage = 0;
  std::int32_t jobLineWidth = 0;
  std::int32_t jobPages = 0;
  BYTE jobIsPreview = 0;
  BYTE outputMode = 0;
  char destination[destinationSize] = {};
  CString pressedCaption;
  std::int32_t skipBarcodes = 0;
  std::int32_t barcodeErrors = 0;

 protected:
  BOOL ContinueModal() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 public:
  virtual void reservedHook1(std::int32_t value);
  virtual void reservedHook2();
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  virtual void printReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages);
  virtual void previewReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages);
  virtual void OnReportDone(bool preview);
  // Fills text (toolTipTextSize bytes) with the fixed tip of a toolbar picture; other ids leave it untouched.
  virtual void getToolTipText(UINT id, char* text);
  // Runs the dialog's report; the base does nothing and answers false.
  virtual bool runReport();
  virtual void outputReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                            const char* destinationName, const char* mailAddress);
  // WM_PROCESS_ENABLE: wParam nonzero enables the dialog (or its tab parent) and its system menu's Close and
  // destroys the job's wait dialog; 0 disables them.
  virtual LRESULT OnProcessEnable(WPARAM wParam, LPARAM lParam);
  // WM_PROCESS_ABORT: stops a worker job (jobs.h: stopWorkerJob, returning once it has ended), then closes
  // the dialog.
  virtual LRESULT OnProcessAbort(WPARAM wParam, LPARAM lParam);

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnSetFocus(CWnd* oldWindow);
  void OnWindowPosChanged(WINDOWPOS* pos);
  BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
  void OnMenuSelect(UINT item, UINT flags, HMENU menu);
  void OnDestinationCommand(UINT id);
  // WM_COMMANDHELP: opens the help file HELPFILE names with the desktop, an HTML file at the fragment of the
  // context id 0x20000 + the help id (the tab parent's for a page); FALSE when there is no help file or it
  // does not open.
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  void setUp();
  // The dialog the toolbar glue, enabling and help act on: the tab parent for a page, else this one; null
  // for a page whose parent is not a jexDialog.
  jexDialog* glueTarget();
  // The toolbar when it is present and its window exists, else null.
  DialogToolbar* presentToolbar();
  bool hasToolbarWindow() const;
  NoteWindow* firstNoteWithKey(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                               const char* company);
};
