// The report room's side of the dialog base's report operations (brimla/dialog/dialogreports.h): printing
// and preview (reportprinting.h) and the output destinations (destinations.h). installReportHooks installs
// it. Window thread only.
#pragma once

#include "brimla/dialog/dialogreports.h"

class ReportDialogs final : public DialogReports {
 public:
  BOOL preparePrinting(jexDialog& dialog, CPrintInfo* info) override;
  void print(jexDialog& dialog, CDC* dc, CPrintInfo* info) override;
  void endPrinting(jexDialog& dialog, CDC* dc, CPrintInfo* info) override;
  void printReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages) override;
  void previewReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages) override;
  void outputReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                    const char* destinationName, const char* mailAddress) override;
  void filePrint(jexDialog& dialog) override;
  void filePrintPreview(jexDialog& dialog) override;
  void menuSelect(jexDialog& dialog, UINT id, UINT flags, HMENU menu) override;
  void destinationCommand(jexDialog& dialog, UINT id) override;
  void showPrintMenu(jexDialog& dialog) override;
  void releasePrinting(jexDialog& dialog) override;
  void continueModal(jexDialog& dialog) override;
};

ReportDialogs& reportDialogs();
