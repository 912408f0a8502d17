// EW06Dialog: the module's main dialog (template 29014), its only top-level window, made by the module
// object without a parent and shown modeless (maindialog.h: newMainDialog).
//
//  - Its initialisation starts the session (initfio) and checks right 1 of the program, offering the
//    supervisor's override; a failed start or a refused right hides the dialog and closes it at once. Then
//    it holds the two tab pages, generalPage ("General") and listsPage ("Pay/Deduction Lists"), which it
//    owns, and the picture toolbar. The Lists tab opens only while a company is open (else the beep of message 62).
//  - Print and Preview (PrintButton, or the destination menu) call runReport, which ends an edit open in the
//    ranges grid, has the ranges take the grid's texts, copies the run settings from the pages and the check
//    grids' marks into the tables, hands the job its own copy (setJobSettings) and
//    starts the statement run on a worker (w2WorkerThread). The finish (WM_RUN_FINISHED) waits for the
//    worker's end, dispatching messages, at most 20 seconds (the worker posts it after its job has
//    returned), then hands the spool file to outputReport and sets the page offsets back to 0: a direct
//    print has drawn its pages by then, a preview draws them later without the offsets.
//  - Enter does nothing; Escape closes as the close box does. The close releases the company's files, frees
//    the tables, ends the session and deletes the pages; once the window is gone the object deletes itself
//    and the module object tells the launcher (WM_MODULE_CLOSED with "JXEW" and 6). A close that arrives
//    while a handler of the dialog or of its pages is still running is held until it has returned
//    (runninghandler.h).
//
// Threads: the launcher's window thread; the worker runs only w2WorkerThread, which reads the job's copy of
// the settings and the ranges (which the window thread leaves alone while the job runs).
#pragma once

#include "brimla/dialog/ctrltab.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/printbutton.h"

struct RunSettings;

inline constexpr const char* generalPageTitle = "General";
inline constexpr const char* listsPageTitle = "Pay/Deduction Lists";

// The statement run's job: the run over the general page's ranges, the sales set closed after it, then the
// finish. Answers 0.
DWORD w2WorkerThread(LPVOID parameter);

class EW06Dialog : public jexDialog {
  DECLARE_DYNAMIC(EW06Dialog)

 public:
  EW06Dialog();
  ~EW06Dialog() override;

  // See above; false (after the beep, the General page shown) when no company is open.
  bool runReport() override;

  CtrlTab tabs;
  PrintButton printButton;
  PrintButton previewButton;

 protected:
  // Every message but the close's own (WM_CLOSE, WM_PROCESS_ABORT) runs as a RunningHandler.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnClose();
  void OnSelchangeTab(NMHDR* header, LRESULT* result);
  LRESULT OnRunFinished(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // The session and the right; false when the dialog is to close.
  bool startSession();
  void addPages();
  // The General page shown, with the beep that refuses what needs a company.
  void refuseWithoutCompany();
  // tipsEnabled: whether the company's sales company's file set opened for this run.
  void openSalesFiles(RunSettings& settings);
  void copyPageSettings(RunSettings& settings);
  void copyCheckMarks();
};
