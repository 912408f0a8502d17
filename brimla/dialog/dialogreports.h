// Printing, preview and the output destinations as the dialog base forwards them.
//
// jexDialog's report operations (its print and preview virtual operations, outputReport, the print and preview
// commands, the destination menu, releasePrinting and the preview's part of the modal loop) call the
// DialogReports object in force with the dialog they belong to. The report room installs its own with
// setDialogReports; the default (also after installDialogHooks) does nothing and answers FALSE. The report room
// keeps a job's print and preview state in its own per-job object (PrintJobState), which the dialog holds as
// jexDialog::printJob; the default never makes one.
//
// Threads: the dialog's window thread. setDialogReports: while no dialog uses it. The object installed is not
// owned and must outlive its use.
#pragma once

#include "platform/core/wintypes.h"

class CDC;
class CPrintInfo;
class jexDialog;

class DialogReports {
 public:
  virtual ~DialogReports() = default;

  virtual BOOL preparePrinting(jexDialog&, CPrintInfo*) { return FALSE; }
  virtual void beginPrinting(jexDialog&, CDC*, CPrintInfo*) {}
  virtual void prepareDC(jexDialog&, CDC*, CPrintInfo*) {}
  virtual void print(jexDialog&, CDC*, CPrintInfo*) {}
  virtual void endPrinting(jexDialog&, CDC*, CPrintInfo*) {}
  virtual void printReport(jexDialog&, const char* /*spoolFile*/, short /*linesPerPage*/, short /*lineWidth*/,
                           int /*pages*/) {}
  virtual void previewReport(jexDialog&, const char* /*spoolFile*/, short /*linesPerPage*/, short /*lineWidth*/,
                             int /*pages*/) {}
  virtual void reportDone(jexDialog&, bool /*preview*/) {}
  virtual void outputReport(jexDialog&, const char* /*spoolFile*/, short /*linesPerPage*/, short /*lineWidth*/,
                            int /*pages*/, const char* /*destinationName*/, const char* /*mailAddress*/) {}

  // The ID_FILE_PRINT and ID_FILE_PRINT_PREVIEW commands.
  virtual void filePrint(jexDialog&) {}
  virtual void filePrintPreview(jexDialog&) {}
  // WM_MENUSELECT and the destination commands (33156 to 33311).
  virtual void menuSelect(jexDialog&, UINT /*id*/, UINT /*flags*/, HMENU /*menu*/) {}
  virtual void destinationCommand(jexDialog&, UINT /*id*/) {}
  // The destination menu at the cursor (the print button's arrow).
  virtual void showPrintMenu(jexDialog&) {}
  // Frees the dialog's job template and closes an open preview.
  virtual void releasePrinting(jexDialog&) {}
  // Once per round of the dialog's modal loop: the open preview's command updates.
  virtual void continueModal(jexDialog&) {}
};

// Null selects the default. Answers the object in force before.
DialogReports* setDialogReports(DialogReports* reports);
DialogReports& dialogReports();
