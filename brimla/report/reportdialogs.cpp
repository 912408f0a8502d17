/*
 * Passes the dialog base's printing, preview and destination operations on to the report room's
 * free functions, with the arguments unchanged. The object holds no data: a job's state lives in
 * the dialog that each call receives, so one shared instance serves every dialog.
 */
#include "brimla/report/reportdialogs.h"

#include "brimla/report/destinationmenu.h"
#include "brimla/report/destinations.h"
#include "brimla/report/reportprinting.h"

BOOL ReportDialogs::preparePrinting(jexDialog& dialog, CPrintInfo* info) { return prepareReportPrinting(dialog, info); }

void ReportDialogs::print(jexDialog& dialog, CDC* dc, CPrintInfo* info) { printReportPage(dialog, dc, info); }

void ReportDialogs::endPrinting(jexDialog& dialog, CDC* dc, CPrintInfo* info) { endReportPrinting(dialog, dc, info); }

// The spool file name and page measures are stored in the dialog by startPrintJob, so later calls
// need just the dialog.
void ReportDialogs::printReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth,
                                int pages) {
  startPrintJob(dialog, spoolFile, linesPerPage, lineWidth, pages);
}

void ReportDialogs::previewReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth,
                                  int pages) {
  startPreviewJob(dialog, spoolFile, linesPerPage, lineWidth, pages);
}

void ReportDialogs::outputReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth,
                                 int pages, const char* destinationName, const char* mailAddress) {
  ::outputReport(dialog, spoolFile, linesPerPage, lineWidth, pages, destinationName, mailAddress);
}

// The leading :: is needed wherever method and free function share a name; without it the method
// would call itself without end.
void ReportDialogs::filePrint(jexDialog& dialog) { ::filePrint(dialog); }

void ReportDialogs::filePrintPreview(jexDialog& dialog) { ::filePrintPreview(dialog); }

void ReportDialogs::menuSelect(jexDialog& dialog, UINT id, UINT flags, HMENU menu) {
  selectDestination(dialog, id, flags, menu);
}

void ReportDialogs::destinationCommand(jexDialog& dialog, UINT id) { runDestinationCommand(dialog, id); }

void ReportDialogs::showPrintMenu(jexDialog& dialog) { ::showPrintMenu(dialog); }

void ReportDialogs::releasePrinting(jexDialog& dialog) { ::releasePrinting(dialog); }

void ReportDialogs::continueModal(jexDialog& dialog) { continuePreviewModal(dialog); }

// Built on the first call and kept until the process ends, so the pointer that installReportHooks
// hands out stays valid.
ReportDialogs& reportDialogs() {
  static ReportDialogs theReportDialogs;
  return theReportDialogs;
}
