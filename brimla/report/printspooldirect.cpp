#include "brimla/report/printspooldirect.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "brimla/data/errordisplay.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/report/pagerender.h"
#include "brimla/report/printersettings.h"
#include "platform/core/globalmem.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/print/printdialog.h"
#include "platform/print/printerdc.h"
#include "platform/print/printinfo.h"
#include "platform/win/filedialog.h"

namespace {

// The print dialog of the job, its blocks and its DC freed when it goes. The DC comes from the printer-DC
// maker (printinfo.h), as a view's print job's does.
class SpoolPrintDialog : public CPrintDialog {
 public:
  SpoolPrintDialog() : CPrintDialog(FALSE, PD_ALLPAGES | PD_NOSELECTION) {}
  ~SpoolPrintDialog() override {
    if (m_pd.hDC != nullptr) DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode != nullptr) GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != nullptr) GlobalFree(m_pd.hDevNames);
  }
  SpoolPrintDialog(const SpoolPrintDialog&) = delete;
  SpoolPrintDialog& operator=(const SpoolPrintDialog&) = delete;
};

bool isEmptyFile(const char* path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error || size == 0;
}

void askTextFileName() {
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "CText Files (*.txt)|*.txt||");
  dialog.DoModal();
}

// A printer DC lent to a CDC for the job.
class SpoolDC : public CDC {
 public:
  explicit SpoolDC(HDC dc) {
    Attach(dc);
    m_bPrinting = TRUE;
  }
  ~SpoolDC() override { Detach(); }
  SpoolDC(const SpoolDC&) = delete;
  SpoolDC& operator=(const SpoolDC&) = delete;
};

struct SpoolJob {
  const char* spoolFile;
  short linesPerPage;
  short lineWidth;
  PrinterSettings settings;
  PageSetup setup;
};

bool printOnePage(SpoolDC& dc, const SpoolJob& job, int page) {
  if (StartPage(dc.m_hDC) <= 0) return false;
  CFont font;
  const int saved = dc.SaveDC();
  dc.SetMapMode(MM_HIENGLISH);
  // No page-length rule here: the font is selected unless it is the printer's own.
  const ReportFont chosen = reportFont(job.settings, false, 1);
  LOGFONT description{};
  if (chosen.selected) selectReportFont(&dc, chosen, font, description);
  printPage(page, &dc, job.spoolFile, job.linesPerPage, job.lineWidth, job.settings.leftMargin(),
            job.settings.topMargin(), nullptr, false, job.setup);
  if (job.settings.insertPageBreak != 0) dc.TextOut(0, 0, "\r\n\f", 3);
  dc.RestoreDC(saved);
  return EndPage(dc.m_hDC) > 0;
}

void printCopies(SpoolDC& dc, const SpoolJob& job, int first, int last, int copies, bool collate) {
  if (collate) {
    for (int copy = 0; copy < copies; ++copy) {
      for (int page = first; page <= last; ++page) {
        if (!printOnePage(dc, job, page)) return;
      }
    }
    return;
  }
  for (int page = first; page <= last; ++page) {
    for (int copy = 0; copy < copies; ++copy) {
      if (!printOnePage(dc, job, page)) return;
    }
  }
}

}  // namespace

short printSpoolDirect(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                       bool direct, int fromPage, int toPage) {
  if (spoolFile == nullptr || std::strlen(spoolFile) <= 1) return 1;
  if (isEmptyFile(spoolFile)) {
    showError(0, 790, spoolFile, 0, 0);
    std::remove(spoolFile);
    return 1;
  }
  SpoolPrintDialog printDialog;
  PRINTDLG& blocks = printDialog.m_pd;
  blocks.nMinPage = 1;
  blocks.nMaxPage = static_cast<WORD>(pages);
  blocks.nFromPage = static_cast<WORD>(fromPage == -1 ? 1 : fromPage);
  blocks.nToPage = static_cast<WORD>(toPage == -1 ? pages : toPage);
  int first = blocks.nFromPage;
  int last = blocks.nToPage;
  if (direct) {
    if (printDialog.GetDefaults() && blocks.hDC == nullptr) blocks.hDC = platform::print::makePrinterDC(blocks);
  } else {
    if (printDialog.DoModal() != IDOK) {
      std::remove(spoolFile);
      return 0;
    }
    if (printDialog.PrintToFile()) {
      askTextFileName();
      return 0;
    }
    first = printDialog.PrintRange() ? printDialog.GetFromPage() : 1;
    last = printDialog.PrintRange() ? printDialog.GetToPage() : pages;
    if (blocks.hDC == nullptr) blocks.hDC = platform::print::makePrinterDC(blocks);
  }
  if (blocks.hDC == nullptr) {
    showMessageBox("No Printer Found", "Error", MB_OK, nullptr);
    return 1;
  }
  SpoolJob job{spoolFile, linesPerPage, lineWidth, readPrinterSettings(), PageSetup::capture(&dialog)};
  SpoolDC dc(blocks.hDC);
  DOCINFO document;
  document.lpszDocName = "HVT Report";
  if (StartDoc(dc.m_hDC, &document) <= 0) {
    showMessageBox("Printer Did Not Initalize", "Error", MB_OK, nullptr);
    return 1;
  }
  const int copies = direct ? 1 : std::max(1, printDialog.GetCopies());
  printCopies(dc, job, first, last, copies, !direct && printDialog.PrintCollate());
  EndDoc(dc.m_hDC);
  std::remove(spoolFile);
  return 0;
}
