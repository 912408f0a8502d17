// What the print loop and preview tests share: a view over a document of a given number of pages that
// logs every print call and draws a numbered block on each page, a hidden frame holding it, printer DCs
// that record their pages, and the preview toolbar's template.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/pagedc.h"
#include "platform/gdi/printdoc.h"
#include "platform/print/doctemplate.h"
#include "platform/print/framewnd.h"
#include "platform/print/previewview.h"
#include "platform/print/printerdc.h"
#include "platform/print/printers.h"
#include "platform/print/view.h"

namespace docviewtest {

// A Letter page at 600 dpi with a quarter-inch unprintable edge.
inline platform::DeviceDescription letterAt600() {
  platform::DeviceDescription device;
  device.technology = 2;
  device.dpiX = device.dpiY = 600;
  device.physicalWidth = 5100;
  device.physicalHeight = 6600;
  device.offsetX = device.offsetY = 150;
  device.width = 5100 - 300;
  device.height = 6600 - 300;
  return device;
}

// What the view saw of one job.
struct JobLog {
  std::vector<std::string> calls;                   // "prepare", "begin", "dc 1", "print 1", "end", ...
  std::vector<platform::RecordedPage> pages;        // the printer DC's pages, read at OnEndPrinting
  platform::PrintDocumentState document;            // the printer DC's document at OnEndPrinting
  bool previewSeen = false;                         // a call came with m_bPreview
};

// The document's pages; each page draws its number (Arial 24 points) and a black inch square at one inch from the
// printable area's corner, in MM_HIENGLISH.
class PagesView : public CView {
  DECLARE_DYNCREATE(PagesView)

 public:
  static inline JobLog* log = nullptr;
  static inline UINT pageCount = 3;  // 0: not said (the view stops after page 1)
  static inline BOOL direct = TRUE;
  // Called in OnPrint of each page (the test's hand on the job).
  static inline void (*onPage)(UINT page) = nullptr;

  void OnDraw(CDC*) override {}
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    note("prepare", info);
    if (pageCount != 0) info->SetMaxPage(pageCount);
    info->m_nNumPreviewPages = pageCount > 1 ? 2 : 1;
    info->m_bDirect = direct;
    return DoPreparePrinting(info);
  }
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
    note("begin", info);
    CView::OnBeginPrinting(dc, info);
  }
  void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
    if (info != nullptr) note("dc " + std::to_string(info->m_nCurPage), info);
    CView::OnPrepareDC(dc, info);
  }
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    note("print " + std::to_string(info->m_nCurPage), info);
    dc->SetMapMode(MM_HIENGLISH);
    dc->SetBkMode(TRANSPARENT);
    CFont font;
    font.CreatePointFont(240, "Arial", dc);
    CFont* previous = dc->SelectObject(&font);
    dc->TextOut(1000, -500, ("Page " + std::to_string(info->m_nCurPage)).c_str());
    dc->SelectObject(previous);
    CRect square(1000, -1000, 2000, -2000);
    dc->FillSolidRect(&square, RGB(0, 0, 0));
    if (onPage != nullptr) onPage(info->m_nCurPage);
  }
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override {
    note("end", info);
    if (log != nullptr && !info->m_bPreview) {
      log->pages = platform::recordedPages(dc->m_hDC);
      log->document = platform::printDocumentState(dc->m_hDC);
    }
  }

 private:
  static void note(const std::string& call, const CPrintInfo* info) {
    if (log == nullptr) return;
    log->calls.push_back(call);
    if (info != nullptr && info->m_bPreview) log->previewSeen = true;
  }
};

// A print view that closes its frame when its preview ends, as a hidden print frame is closed.
class FrameClosingView : public PagesView {
  DECLARE_DYNCREATE(FrameClosingView)

 public:
  void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) override {
    CView::OnEndPrintPreview(dc, info, point, preview);
    GetParentFrame()->DestroyWindow();  // the frame and this view are gone
  }
};

inline HDC recordingPrinter(const PRINTDLG&) { return platform::createRecordingDC(letterAt600()); }

// A hidden frame with a PagesView from a single-document template, recording printer DCs and a fixed
// printer list; the frame goes with the fixture.
class DocViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::print::useFixedPrinters({{"Front Desk", true, {{"printer-make-and-model", "HP LaserJet 4250"},
                                                             {"device-uri", "socket://10.0.0.9:9100"}}}});
    previousMaker = platform::print::setPrinterDCMaker(&recordingPrinter);
    PagesView::log = &log;
    PagesView::pageCount = 3;
    PagesView::direct = TRUE;
    PagesView::onPage = nullptr;
    frame = docTemplate.CreateNewFrame(nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    docTemplate.InitialUpdateFrame(frame, nullptr, FALSE);
    frameWindow = frame->m_hWnd;
    frame->SetWindowText("Quarterly report");
    view = dynamic_cast<PagesView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
    PagesView::log = nullptr;
    PagesView::onPage = nullptr;
    platform::print::setPrinterDCMaker(previousMaker);
    platform::print::useSystemPrinters();
  }

  JobLog log;
  CSingleDocTemplate docTemplate{128, nullptr, RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(PagesView)};
  CFrameWnd* frame = nullptr;
  HWND frameWindow = nullptr;
  PagesView* view = nullptr;
  platform::print::PrinterDCMaker previousMaker = nullptr;
};

// Registers the preview toolbar template (AFX_IDD_PREVIEW_TOOLBAR) once for the process.
void addPreviewToolbar();

}  // namespace docviewtest
