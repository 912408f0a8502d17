/*
 * Prints and previews a finished spool file for a dialog. Each job is a PrintJobState at the head
 * of the dialog's printJob list, with outer leading to the job below, so a print started from a
 * preview sits above it. A print runs to its end within runPrint, whereas a preview is started and
 * ends later. Ending takes three steps in order: endPrintJob restores the windows and deletes the
 * spool files, closeJobFrame closes the hidden frame, and finishPrintJob unlinks and deletes the
 * state.
 */
#include "brimla/report/reportprinting.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/report/dummyview.h"
#include "brimla/report/printerdevice.h"
#include "brimla/report/printersettings.h"
#include "brimla/report/spoolfiles.h"
#include "platform/core/globalmem.h"
#include "platform/core/trace.h"
#include "platform/gdi/cdc.h"
#include "platform/print/framewnd.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printinfo.h"
#include "platform/print/view.h"
#include "platform/win/afxmessagebox.h"
#include "platform/win/msgqueue.h"

namespace {

// The window a job disables, hides and shows: the dialog, or for a tab page the dialog holding the tab.
CWnd* jobWindow(jexDialog& dialog) {
  if (dialog.hostedInTab != 0) {
    if (CWnd* parent = dialog.GetParent()) return parent;
  }
  return &dialog;
}

void enableMainWindow(BOOL enable) {
  CWnd* main = AfxGetMainWnd();
  // The main window may be missing or already destroyed, in which case there is nothing to enable
  // or disable.
  if (main == nullptr || !::IsWindow(main->m_hWnd)) return;
  main->EnableWindow(enable);
}

void storeJob(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages) {
  // A print from the preview stores the job it already holds.
  char name[spoolFileSize];
  // spoolFile may point at dialog.jobSpoolFile itself, and snprintf must not read from the buffer
  // it is writing, so the text passes through name.
  std::snprintf(name, sizeof name, "%s", spoolFile != nullptr ? spoolFile : "");
  std::memcpy(dialog.jobSpoolFile, name, sizeof name);
  dialog.jobLinesPerPage = linesPerPage;
  dialog.jobLineWidth = lineWidth;
  dialog.jobPages = pages;
}

// What a new job draws its pages with: a print from a preview keeps the preview's, every other job takes the
// globals as they are now.
PageSetup newJobSetup(jexDialog& dialog) {
  // Walks from the newest job outward. It has to run before beginJob, so that the list does not
  // yet hold the job being set up.
  for (const PrintJobState* job = dialog.printJob; job != nullptr; job = job->outer) {
    if (job->inPreview != 0) return job->setup;
  }
  return PageSetup::capture(&dialog);
}

bool insidePreview(const PrintJobState& job) { return job.outer != nullptr && job.outer->inPreview != 0; }

// The virtual PDF printer writes into PDFDIR, else AUSER.
void setPdfFolderFromConfiguration() {
  std::string folder = getConfigValue("PDFDIR");
  if (isBlank(folder.c_str())) folder = getConfigValue("AUSER");
  platform::print::setPdfFolder(isBlank(folder.c_str()) ? std::string() : folder);
}

// The list owns the new state until finishPrintJob deletes it.
PrintJobState* beginJob(jexDialog& dialog, const PageSetup& setup) {
  auto* job = new PrintJobState;
  job->setup = setup;
  job->outer = dialog.printJob;
  dialog.printJob = job;
  return job;
}

// The job's template, hidden frame and view; false when the frame or its view cannot be made.
bool makeJobFrame(jexDialog& dialog, PrintJobState& job, bool preview) {
  job.printTemplate = std::make_unique<CSingleDocTemplate>(printTemplateId, nullptr, RUNTIME_CLASS(CFrameWnd),
                                                           RUNTIME_CLASS(CDummyView));
  CFrameWnd* frame = job.printTemplate->CreateNewFrame(nullptr, nullptr);
  if (frame == nullptr) return false;
  job.printTemplate->InitialUpdateFrame(frame, nullptr, FALSE);
  // Stored before the view is checked, so that closeJobFrame can still close the frame when no
  // view was made.
  job.printFrame = frame;
  job.frameWindow = frame->m_hWnd;
  job.previewState = std::make_unique<CPrintPreviewState>();
  job.inPreview = preview ? 1 : 0;
  job.printView = dynamic_cast<CDummyView*>(frame->GetActiveView());
  if (job.printView == nullptr) return false;
  frame->SetWindowText(programName);
  frame->ShowWindow(SW_HIDE);
  job.printView->setOwner(&dialog);
  job.printView->setJob(&job);
  return true;
}

void closeJobFrame(PrintJobState& job) {
  // The window handle is tested, not the frame pointer, because a handle can be checked even after
  // the frame has gone. The pointers are then cleared so that nothing reaches the closed frame or
  // its view.
  if (job.frameWindow != nullptr && ::IsWindow(job.frameWindow)) ::SendMessage(job.frameWindow, WM_CLOSE, 0, 0);
  job.printFrame = nullptr;
  job.printView = nullptr;
  job.frameWindow = nullptr;
}

void runPrint(jexDialog& dialog, const PageSetup& setup) {
  setPdfFolderFromConfiguration();
  PrintJobState* job = beginJob(dialog, setup);
  if (makeJobFrame(dialog, *job, false)) job->printView->OnFilePrint();
  // A print inside a preview must not end the job: that would delete the spool file the preview
  // still shows. Otherwise this runs even when no frame could be made, since the windows were
  // disabled beforehand.
  if (!insidePreview(*job)) endPrintJob(dialog);
  closeJobFrame(*job);
  finishPrintJob(dialog, job);
}

void runPreview(jexDialog& dialog, const PageSetup& setup) {
  PrintJobState* job = beginJob(dialog, setup);
  if (!makeJobFrame(dialog, *job, true)) {
    TRACE0("Error: DoPrintPreview failed.\n");
    AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    // startPreviewJob has already hidden and disabled the window, so a failure here has to bring
    // it back.
    endPrintJob(dialog);
    closeJobFrame(*job);
    finishPrintJob(dialog, job);
    return;
  }
  job->printView->startPreview();  // it ends the job when the preview cannot start
}

CDummyView* currentView(jexDialog& dialog) { return dialog.printJob != nullptr ? dialog.printJob->printView : nullptr; }

// A named printer that is not there or could not take the job.
void showPrinterFailure(jexDialog& dialog, const char* format, const char* printer) {
  char text[400];
  std::snprintf(text, sizeof text, format, printer);
  showMessageBox(text, programName, MB_OK, &dialog);
}

// The printer the destination names, without the print dialog; false when it cannot print.
bool useNamedPrinter(CPrintInfo* info, const char* printer) {
  HGLOBAL devNames = nullptr;
  HGLOBAL devMode = nullptr;
  // A failure at this point leaves the print dialog's own blocks untouched.
  if (!GetPrinterDevice(printer, &devNames, &devMode)) return false;
  PRINTDLG& blocks = info->m_pPD->m_pd;
  // The old blocks are freed because the new ones take their place, and info's print dialog holds
  // the new ones from here on.
  if (blocks.hDevMode != nullptr) GlobalFree(blocks.hDevMode);
  if (blocks.hDevNames != nullptr) GlobalFree(blocks.hDevNames);
  blocks.hDevMode = devMode;
  blocks.hDevNames = devNames;
  // Direct printing makes the framework's preparation skip the print dialog.
  info->m_bDirect = TRUE;
  if (blocks.hDC == nullptr) blocks.hDC = platform::print::makePrinterDC(blocks);
  return blocks.hDC != nullptr;
}

}  // namespace

void finishPrintJob(jexDialog& dialog, PrintJobState* job) {
  if (job == nullptr) return;
  if (dialog.printJob == job) {
    dialog.printJob = job->outer;
  } else {
    // The job may lie below others. With A above B above C, removing B sets A's outer to C, so the
    // chain stays whole.
    for (PrintJobState* inner = dialog.printJob; inner != nullptr; inner = inner->outer) {
      if (inner->outer == job) inner->outer = job->outer;
    }
  }
  delete job;
}

void startPrintJob(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages) {
  dialog.jobIsPreview = 0;
  jobWindow(dialog)->EnableWindow(FALSE);
  enableMainWindow(FALSE);
  storeJob(dialog, spoolFile, linesPerPage, lineWidth, pages);
  // Zeroed before the run and read after it; runPrint returns once printing is over, so the count
  // belongs to this job and one message covers all its errors.
  dialog.barcodeErrors = 0;
  runPrint(dialog, newJobSetup(dialog));
  if (dialog.barcodeErrors != 0) showError(0, 805, "", 0, 0);
}

void startPreviewJob(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages) {
  dialog.jobIsPreview = 1;
  // Tested before the window is hidden, as no job would follow to show it again.
  if (pages < 1) {
    showError(0, 790, "", 0, 0);
    return;
  }
  CWnd* window = jobWindow(dialog);
  window->ShowWindow(SW_HIDE);
  window->EnableWindow(FALSE);
  storeJob(dialog, spoolFile, linesPerPage, lineWidth, pages);
  runPreview(dialog, newJobSetup(dialog));
}

// Uses the spool file and page measures that an earlier start stored in the dialog; it takes none
// of its own.
void filePrint(jexDialog& dialog) { runPrint(dialog, newJobSetup(dialog)); }

void filePrintPreview(jexDialog& dialog) { runPreview(dialog, newJobSetup(dialog)); }

BOOL prepareReportPrinting(jexDialog& dialog, CPrintInfo* info) {
  info->SetMaxPage(static_cast<UINT>(dialog.jobPages));
  info->m_nNumPreviewPages = dialog.jobPages > 1 ? 2 : 1;
  if (!isBlank(dialog.destination)) {
    // Copied because the dialog's field is zeroed before the failure message names the printer.
    char printer[destinationSize];
    std::snprintf(printer, sizeof printer, "%s", dialog.destination);
    if (!useNamedPrinter(info, printer)) {
      std::memset(dialog.destination, 0, sizeof dialog.destination);
      TRACE0("GetPrinterDevice for printer failed. Printing Cancelled\n");
      showPrinterFailure(dialog, "The printer \"%s\" could not be found or opened.\nThe report was not printed.",
                         printer);
      return FALSE;
    }
    if (dialog.printJob != nullptr) dialog.printJob->namedPrinter = true;
  }
  // The destination serves one job. Left in place, it would send the next print to the same
  // printer without a dialog.
  std::memset(dialog.destination, 0, sizeof dialog.destination);
  CDummyView* view = currentView(dialog);
  return view != nullptr ? view->DoPreparePrinting(info) : FALSE;
}

void printReportPage(jexDialog& dialog, CDC* dc, CPrintInfo* info) {
  const int page = static_cast<int>(info->m_nCurPage);
  CFont font;
  const int saved = dc->SaveDC();
  const PrinterSettings settings = readPrinterSettings();
  dc->SetMapMode(MM_HIENGLISH);
  // Pages follow the setup captured when the job began, so later changes to the globals do not
  // alter them. The globals are read here just when there is no job.
  const PageSetup setup = dialog.printJob != nullptr ? dialog.printJob->setup : PageSetup::capture(&dialog);
  const ReportFont chosen = reportFont(settings, info->m_bPreview != FALSE, setup.pageLength);
  LOGFONT description{};
  LOGFONT* labelFont = nullptr;
  // labelFont stays null unless a font was both chosen and selected, which tells printPage that it
  // has no font description.
  if (chosen.selected && selectReportFont(dc, chosen, font, description)) labelFont = &description;
  printPage(page, dc, dialog.jobSpoolFile, static_cast<short>(dialog.jobLinesPerPage),
            static_cast<short>(dialog.jobLineWidth), settings.leftMargin(), settings.topMargin(), labelFont,
            settings.usePhysicalMargins != 0, setup);
  // Restoring puts the earlier font back before `font` is destroyed, so the font is no longer
  // selected when it goes.
  dc->RestoreDC(saved);
}

void endReportPrinting(jexDialog& dialog, CDC*, CPrintInfo* info) {
  // Showing pages is not delivery, so reportPending is left as it was after a preview.
  if (info->m_bPreview) return;
  if (info->m_bDocumentSent) {
    reportPending = 0;
    return;
  }
  // Started but not sent: a named printer that refused it says so; the user's Cancel, which stops the job
  // before its last page, says nothing (a start that failed was shown).
  const bool namedPrinter = dialog.printJob != nullptr && dialog.printJob->namedPrinter;
  // With pages up to 5 chosen out of 10, lastPage is 5. A current page of 6 means that every page
  // was gone through and the printer is reported; a current page of 3 means a cancelled job and
  // stays silent.
  const UINT lastPage = std::min(info->GetToPage(), info->GetMaxPage());
  if (namedPrinter && info->m_nJobNumber != 0 && info->m_nCurPage > lastPage) {
    const CString printer = info->m_pPD->GetDeviceName();
    showPrinterFailure(dialog, "The report was not printed on \"%s\".", printer);
  }
}

// Works on the newest job, so it has to run before finishPrintJob unlinks that job.
void endPrintJob(jexDialog& dialog) {
  PrintJobState* job = dialog.printJob;
  // Cleared first, so that code reached from the calls below no longer takes this job for a
  // running preview.
  if (job != nullptr) job->inPreview = 0;
  CWnd* window = jobWindow(dialog);
  // Enabled before SetFocus, because a disabled window cannot take the focus.
  window->EnableWindow(TRUE);
  enableMainWindow(TRUE);
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && ::IsWindow(main->m_hWnd)) {
    main->Invalidate();
    main->UpdateWindow();
  }
  deleteSpoolFiles(dialog.jobSpoolFile);
  if (job != nullptr) job->previewState.reset();
  window->ShowWindow(SW_SHOW);
  window->SetFocus();
  dialog.parkWindow(dialog.getBarcodeControl());
  // Called last, so the dialog's handler finds the windows restored and the spool files deleted.
  dialog.OnReportDone(dialog.jobIsPreview != 0);
}

void releasePrinting(jexDialog& dialog) {
  // Takes the newest job each time until the list is empty.
  while (PrintJobState* job = dialog.printJob) {
    if (job->inPreview != 0 && !job->starting && ::IsWindow(job->frameWindow)) {
      ::SendMessage(job->frameWindow, WM_CLOSE, 0, 0);  // ends the preview; its job goes with it
      // The job may have been deleted by the close, so its pointer is compared and not followed.
      // If it is still at the head, the steps below remove it directly.
      if (dialog.printJob != job) continue;
    }
    job->previewState.reset();
    closeJobFrame(*job);
    finishPrintJob(dialog, job);
  }
}

void continuePreviewModal(jexDialog& dialog) {
  for (PrintJobState* job = dialog.printJob; job != nullptr; job = job->outer) {
    // Skips prints and previews whose frame has already closed.
    if (job->inPreview == 0 || job->printFrame == nullptr || !::IsWindow(job->frameWindow)) continue;
    // The framework normally sends this message when its own message loop is idle; sending it here
    // keeps the preview's buttons up to date while a modal dialog runs its loop.
    job->printFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    job->printFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
}
