// MFC's CPrintInfo: what a view's print or preview job knows (its print dialog, the page range, the page
// being printed, the drawing rectangle), and the printer DC a job prints on.
//
// The constructor makes the print dialog MFC's printing uses (PD_ALLPAGES | PD_USEDEVMODECOPIES |
// PD_NOSELECTION, pages 1 to 0xFFFF: "unknown"); the destructor deletes the dialog and the printer DC in
// m_pPD->m_pd.hDC, and frees the DEVMODE and DEVNAMES blocks the job put in it. A CPrintInfo belongs to
// the job (the view's thread) that made it.
//
// Printer DCs: DoPreparePrinting asks makePrinterDC for the DC of the printer the dialog chose. The
// maker is a hook: by default it answers the DC the print dialog returned (m_pd.hDC, PD_RETURNDC), else
// CreateDC for the printer its DEVNAMES and DEVMODE name (null when that fails); tests install one
// handing out recording or PDF page DCs. The caller of makePrinterDC owns the DC it answers.
#pragma once

#include "platform/core/geometry.h"
#include "platform/print/printdialog.h"

class CPrintInfo {
 public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
  void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  // The pages to print: the dialog's range when it chose one, else the minimum and maximum pages.
  UINT GetFromPage() const;
  UINT GetToPage() const;
  // Pages before the first one numbered here (always 0: no document objects).
  UINT GetOffsetPage() const { return 0; }

  CPrintDialog* m_pPD;
  BOOL m_bDocObject = FALSE;
  BOOL m_bDirect = FALSE;            // print without the dialog, on the printer m_pPD names (or the default)
  BOOL m_bPreview = FALSE;           // a preview job
  BOOL m_bContinuePrinting = TRUE;   // OnPrepareDC clears it to end the job before the current page
  UINT m_nCurPage = 1;               // the page being printed or previewed
  UINT m_nNumPreviewPages = 1;       // pages the preview shows side by side (1 or 2)
  CString m_strPageDesc = "Page %u\nPages %u-%u\n";
  LPVOID m_lpUserData = nullptr;     // the application's
  CRect m_rectDraw;                  // the page's printable area, in logical units, for OnPrint
  UINT m_nJobNumber = 0;             // StartDoc's answer
  BOOL m_bDocumentSent = FALSE;      // the print loop's EndDoc sent the whole document
};

namespace platform::print {

// Makes the DC of the printer the blocks name; `dialog` is the print dialog of the job.
using PrinterDCMaker = HDC (*)(const PRINTDLG& dialog);
// Installs a maker (null: the default one); answers the one it replaces.
PrinterDCMaker setPrinterDCMaker(PrinterDCMaker maker);
HDC makePrinterDC(const PRINTDLG& dialog);

}  // namespace platform::print
