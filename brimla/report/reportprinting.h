// Printing and previewing a finished report through the document/view print architecture. A jexDialog has no
// view, so each job makes a hidden frame from a single-document template (resource 128) holding a CDummyView,
// whose print callbacks come back to the dialog's print operations; a preview shows CMyPreviewView in that
// frame, whose Print and Close hand the job back to the dialog.
//
// A job (PrintJobState) belongs to the dialog from printReport or previewReport until it ends; the dialog's
// printJob is the innermost running job. Print from a preview starts a print job inside the preview job: it has
// its own template, frame, view and preview state, so it never frees or overwrites what the open preview uses,
// and it keeps the preview's PageSetup. The spool files are deleted once, when the outermost job ends
// (endPrintJob).
//
// The flow of a print job: printReport (dialog and main window disabled, the job stored, barcodeErrors 0) ->
// filePrint (the print loop: prepareReportPrinting, per page printReportPage, endReportPrinting) -> endPrintJob
// (dialog enabled and shown, spool files deleted, OnReportDone) -> message 805 when barcodes were left out.
// A preview job: previewReport (790 without pages; dialog hidden and disabled) -> filePrintPreview ->
// CDummyView::startPreview -> ... -> Close or Print -> CDummyView::OnEndPrintPreview -> endPrintJob.
//
// A job to a named printer (the dialog's destination) prints without the print dialog; a printer that is not
// there or cannot print shows a message box naming it, clears the destination (the next job asks again) and
// leaves reportPending set: the report counts as printed only once its document has been sent (a print job
// clears it then; a preview never does). A job the user cancels in the printing dialog shows nothing and
// leaves reportPending set too. A preview whose frame or view cannot be made shows AFX_IDP_COMMAND_FAILURE.
//
// Threads: the dialog's window thread; the print loop and the preview run inside it.
#pragma once

#include <memory>

#include "brimla/report/pagerender.h"
#include "brimla/report/reportpending.h"
#include "platform/core/wintypes.h"
#include "platform/print/doctemplate.h"
#include "platform/print/previewview.h"

class CDC;
class CDummyView;
class CFrameWnd;
class CPrintInfo;
class jexDialog;

// Posted to sessionWindow (0, 0) when a preview has ended.
inline constexpr UINT WM_PREVIEW_DONE = 0x80D4;
// The job frame's template resource.
inline constexpr UINT printTemplateId = 128;


struct PrintJobState {
  std::unique_ptr<CSingleDocTemplate> printTemplate;
  CFrameWnd* printFrame = nullptr;  // destroys itself (and printView) with its window
  HWND frameWindow = nullptr;       // printFrame's window, to know whether it is still there
  CDummyView* printView = nullptr;
  std::unique_ptr<CPrintPreviewState> previewState;
  BYTE inPreview = 0;              // the job is a preview that is showing
  BYTE previewClosed = 0;          // the user ended the preview with Print or Close
  bool starting = false;           // the preview is still starting (CDummyView::startPreview runs)
  bool namedPrinter = false;       // the job prints on the dialog's destination, without the print dialog
  PageSetup setup;                 // what its pages are drawn with
  PrintJobState* outer = nullptr;  // the job this one runs inside (a print from a preview)

  PrintJobState() = default;
  PrintJobState(const PrintJobState&) = delete;
  PrintJobState& operator=(const PrintJobState&) = delete;
};

// The dialog's print operations (jexDialog's virtual operations forward here).
BOOL prepareReportPrinting(jexDialog& dialog, CPrintInfo* info);
void printReportPage(jexDialog& dialog, CDC* dc, CPrintInfo* info);
void endReportPrinting(jexDialog& dialog, CDC* dc, CPrintInfo* info);
// printReport and previewReport.
void startPrintJob(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages);
void startPreviewJob(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages);
// The ID_FILE_PRINT and ID_FILE_PRINT_PREVIEW commands: run the stored job.
void filePrint(jexDialog& dialog);
void filePrintPreview(jexDialog& dialog);
// Ends the current job: the dialog enabled and shown, the spool files deleted, OnReportDone(jobIsPreview).
void endPrintJob(jexDialog& dialog);
// Closes an open preview and frees what is left of the dialog's jobs (the dialog closes).
void releasePrinting(jexDialog& dialog);
// A round of the dialog's modal loop: the open preview's toolbar is updated.
void continuePreviewModal(jexDialog& dialog);
// Frees a job that has ended; the dialog's current job becomes the one it ran inside.
void finishPrintJob(jexDialog& dialog, PrintJobState* job);
