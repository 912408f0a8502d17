// The print preview in a headless frame: the pages drawn scaled onto their sheets, the toolbar's Next,
// Previous, one or two pages and zoom with the buttons enabled as they apply, Close giving the frame its
// print view back, Print closing the preview and printing, and a preview that cannot start or show.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tests/platform/print/docviewfixture.h"

namespace {

using namespace docviewtest;
namespace input = platform::testinput;
using Calls = std::vector<std::string>;

// A PNG read back, for looking at single pixels.
class Picture {
 public:
  // cairo returns a surface in an error state, not a null pointer, when the file cannot be read.
  // The destructor can therefore always destroy it, but ok() has to be asked before at().
  explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  // The object owns the surface, so a copy would destroy it a second time.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  // Rows are stride bytes apart, which may be more than the width times 4. cairo holds a pixel as
  // 0xAARRGGBB, while a COLORREF has red in the lowest byte, so the channels are taken apart and
  // put together again. There is no bounds check: x and y must lie inside the picture.
  COLORREF at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const auto pixel =
        *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface_) + x * 4);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }

 private:
  cairo_surface_t* surface_;
};

// Builds on the frame, print view and job log that DocViewTest provides. A test opens the preview
// with startPreview(), works its buttons through press() and then reads the state from the
// preview, the frame or the log.
class Preview : public DocViewTest {
 protected:
  void SetUp() override {
    // The base has to run first, as it supplies the frame that is resized below.
    DocViewTest::SetUp();
    addPreviewToolbar();
    // A fixed frame size keeps the scaling of the sheets the same from run to run.
    frame->MoveWindow(0, 0, 820, 600);
  }
  CPreviewView* startPreview() {
    ::SendMessage(frameWindow, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    // The command is sent, not posted, so it has been handled by now. Showing the frame and
    // waiting for idle lets the pages be painted before a test looks at the log or the picture.
    frame->ShowWindow(SW_SHOW);
    input::waitUntilIdle();
    // Gives null when the active view is not a preview, so the callers assert on the result before
    // using it.
    return dynamic_cast<CPreviewView*>(frame->GetActiveView());
  }
  // The buttons are children of the preview's toolbar, not of the frame, so they are looked up
  // there.
  static HWND barButton(CPreviewView* preview, int id) { return ::GetDlgItem(preview->GetToolBarWindow(), id); }
  void press(CPreviewView* preview, int id) {
    // A fatal failure here leaves press() but not the calling test, which goes on to its own
    // checks.
    ASSERT_TRUE(input::clickWindow(barButton(preview, id)));
    input::waitUntilIdle();
  }
  std::string savePicture(const std::string& name) {
    const std::string path = std::string(PREVIEW_PNG_DIR) + "/preview-" + name + ".png";
    EXPECT_TRUE(input::saveWindowPng(frameWindow, path));
    return path;
  }
};

TEST_F(Preview, DrawsTwoPagesScaledOntoTheirSheets) {
  CPreviewView* preview = startPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(log.previewSeen);
  // Each page gets its "dc" call before its "print" call. Just the first six calls are compared,
  // because later paints may print pages again.
  EXPECT_EQ(Calls(log.calls.begin(), log.calls.begin() + 6),
            (Calls{"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2"}));
  EXPECT_EQ(preview->GetPagesShown(), 2U);
  ASSERT_EQ(preview->sheetRects().size(), 2U);
  const std::string path = savePicture("two-pages");
  Picture picture(path);
  ASSERT_TRUE(picture.ok());
  // The view's place in the frame's window picture.
  RECT frameRect{};
  RECT viewRect{};
  ::GetWindowRect(frameWindow, &frameRect);
  ::GetWindowRect(preview->m_hWnd, &viewRect);
  RECT client{};
  ::GetClientRect(preview->m_hWnd, &client);
  // The sheets are in the preview's client coordinates, while the picture starts at the frame's
  // outer corner. Adding this origin and taking away the frame's corner converts one into the
  // other.
  POINT clientOrigin{0, 0};
  ::ClientToScreen(preview->m_hWnd, &clientOrigin);
  for (const CRect& sheet : preview->sheetRects()) {
    // The page's inch square lies 1.25 to 2.25 inches from the paper's corner (5100 pixels wide).
    auto onSheet = [&](int printerX, int printerY) {
      // Scales a printer pixel to the sheet: 5100 by 6600 is the whole Letter page at 600 dots per
      // inch. Multiplying before dividing matters, since 1050 / 5100 alone is 0 in integers.
      return POINT{clientOrigin.x - frameRect.left + sheet.left + printerX * sheet.Width() / 5100,
                   clientOrigin.y - frameRect.top + sheet.top + printerY * sheet.Height() / 6600};
    };
    // 1050 pixels are 1.75 inches, the middle of the square, so rounding at its edges cannot
    // disturb the check. The second point is 5 inches down, where the paper must be blank.
    const POINT inSquare = onSheet(1050, 1050);
    const POINT belowSquare = onSheet(1050, 3000);
    EXPECT_EQ(picture.at(inSquare.x, inSquare.y), RGB(0, 0, 0));
    EXPECT_EQ(picture.at(belowSquare.x, belowSquare.y), RGB(255, 255, 255));
  }
}

// The steps share one preview and build on each other: each row starts from the state the row
// before it left. Inserting or reordering rows therefore changes what the later ones must expect.
TEST_F(Preview, ToolbarMovesThroughThePagesAndZooms) {
  struct Step {
    const char* name;
    int button;  // 0: as the preview starts
    UINT page;
    UINT shown;
    CPreviewView::ZoomState zoom;
    // The button names the layout a press would change to, so it reads "One Page" while two pages
    // are shown.
    const char* numPageText;
    bool nextEnabled;
    bool prevEnabled;
  };
  using Z = CPreviewView;
  // The document has three pages. Next moves by one page even with two shown, from 1-2 to 2-3,
  // where Next is disabled because page 3 is already visible. With one page shown, page 2 has a
  // neighbour on both sides, so both buttons are enabled.
  const Step steps[] = {
      {"start", 0, 1, 2, Z::ZOOM_OUT, "One Page", true, false},
      {"next", AFX_ID_PREVIEW_NEXT, 2, 2, Z::ZOOM_OUT, "One Page", false, true},
      {"previous", AFX_ID_PREVIEW_PREV, 1, 2, Z::ZOOM_OUT, "One Page", true, false},
      {"one page", AFX_ID_PREVIEW_NUMPAGE, 1, 1, Z::ZOOM_OUT, "Two Page", true, false},
      {"next single", AFX_ID_PREVIEW_NEXT, 2, 1, Z::ZOOM_OUT, "Two Page", true, true},
      {"zoom middle", AFX_ID_PREVIEW_ZOOMIN, 2, 1, Z::ZOOM_MIDDLE, "Two Page", true, true},
      {"zoom in", AFX_ID_PREVIEW_ZOOMIN, 2, 1, Z::ZOOM_IN, "Two Page", true, true},
      {"zoom back", AFX_ID_PREVIEW_ZOOMOUT, 2, 1, Z::ZOOM_MIDDLE, "Two Page", true, true},
      {"zoom out", AFX_ID_PREVIEW_ZOOMOUT, 2, 1, Z::ZOOM_OUT, "Two Page", true, true},
      {"two pages", AFX_ID_PREVIEW_NUMPAGE, 2, 2, Z::ZOOM_OUT, "One Page", false, true},
  };
  CPreviewView* preview = startPreview();
  ASSERT_NE(preview, nullptr);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.button != 0) press(preview, step.button);
    EXPECT_EQ(preview->GetCurrentPage(), step.page);
    EXPECT_EQ(preview->GetPagesShown(), step.shown);
    EXPECT_EQ(preview->GetZoomState(), step.zoom);
    EXPECT_EQ(input::controlText(barButton(preview, AFX_ID_PREVIEW_NUMPAGE)), step.numPageText);
    EXPECT_EQ(input::controlState(barButton(preview, AFX_ID_PREVIEW_NEXT)).enabled, step.nextEnabled);
    EXPECT_EQ(input::controlState(barButton(preview, AFX_ID_PREVIEW_PREV)).enabled, step.prevEnabled);
    // The zoom buttons follow from the zoom state: each is disabled at its own end and both are
    // enabled in the middle. They need no columns in the table.
    EXPECT_EQ(input::controlState(barButton(preview, AFX_ID_PREVIEW_ZOOMIN)).enabled, step.zoom != Z::ZOOM_IN);
    EXPECT_EQ(input::controlState(barButton(preview, AFX_ID_PREVIEW_ZOOMOUT)).enabled, step.zoom != Z::ZOOM_OUT);
    if (std::string(step.name) == "next" || std::string(step.name) == "zoom in" ||
        std::string(step.name) == "one page") {
      savePicture(step.name);
    }
  }
}

TEST_F(Preview, CloseAndPrintGiveTheFrameItsPrintViewBack) {
  struct Case {
    const char* name;
    int button;
    std::size_t printedPages;
  };
  const Case cases[] = {
      {"close", AFX_ID_PREVIEW_CLOSE, 0},
      {"print", AFX_ID_PREVIEW_PRINT, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rounds use the same fixture, so the log is emptied to keep the first round's calls out
    // of the second round's counts.
    log = JobLog{};
    CPreviewView* preview = startPreview();
    ASSERT_NE(preview, nullptr);
    // The handles are taken now because the press destroys both windows. The preview pointer is
    // not used after that; IsWindow needs nothing but the handle value.
    const HWND previewWindow = preview->m_hWnd;
    const HWND bar = preview->GetToolBarWindow();
    EXPECT_FALSE(::IsWindowVisible(view->m_hWnd));
    press(preview, c.button);
    EXPECT_FALSE(::IsWindow(previewWindow));
    EXPECT_FALSE(::IsWindow(bar));
    EXPECT_EQ(frame->GetActiveView(), view);
    // The frame finds its main pane by this id. The print view must have it back, or the frame
    // would no longer lay it out.
    EXPECT_EQ(::GetDlgItem(frameWindow, AFX_IDW_PANE_FIRST), view->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(view->m_hWnd));
    EXPECT_EQ(log.pages.size(), c.printedPages);
    // The preview's job ends first; a print job follows it whole.
    const auto ends = std::count(log.calls.begin(), log.calls.end(), "end");
    // Close leaves one "end", that of the preview's own job. Print leaves two, the preview's and
    // that of the real job with its three pages.
    EXPECT_EQ(ends, c.printedPages != 0 ? 2 : 1);
  }
  // The frame's close box closes the preview, not the frame.
  CPreviewView* preview = startPreview();
  ASSERT_NE(preview, nullptr);
  ::SendMessage(frameWindow, WM_CLOSE, 0, 0);
  // The first WM_CLOSE is used up by ending the preview. The second finds the normal view active
  // again and destroys the frame.
  EXPECT_TRUE(::IsWindow(frameWindow));
  EXPECT_EQ(frame->GetActiveView(), view);
  ::SendMessage(frameWindow, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(frameWindow));
}

// Here the view destroys its frame as the preview ends, so the closing code must not touch the
// frame or the view afterwards. The test makes its own frame, because startPreview() and press()
// are tied to the fixture's.
TEST_F(Preview, APrintViewMayCloseItsFrameWhenThePreviewEnds) {
  CSingleDocTemplate closingTemplate{128, nullptr, RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(FrameClosingView)};
  CFrameWnd* closingFrame = closingTemplate.CreateNewFrame(nullptr, nullptr);
  ASSERT_NE(closingFrame, nullptr);
  closingTemplate.InitialUpdateFrame(closingFrame, nullptr, TRUE);
  // Kept as a plain handle, since the frame object may be gone once the preview has closed.
  const HWND closingWindow = closingFrame->m_hWnd;
  ::SendMessage(closingWindow, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  input::waitUntilIdle();
  auto* preview = dynamic_cast<CPreviewView*>(closingFrame->GetActiveView());
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(input::clickWindow(barButton(preview, AFX_ID_PREVIEW_CLOSE)));
  input::waitUntilIdle();
  EXPECT_FALSE(::IsWindow(closingWindow));
  EXPECT_EQ(log.calls.back(), "end");
}

TEST_F(Preview, APreviewThatCannotShowOrStartLeavesThePrintView) {
  // Shown by its style: the frame itself stays hidden here.
  auto shown = [](HWND window) { return (::GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0; };
  // Without a printer DC, OnPreparePrinting refuses: the preview ends while it starts.
  platform::print::setPrinterDCMaker([](const PRINTDLG&) -> HDC { return nullptr; });
  auto state = std::make_unique<CPrintPreviewState>();
  // The answer is TRUE although no preview remains: the preview did start and then ended itself.
  // FALSE is kept for one that could not be set up, as with the toolbar below.
  EXPECT_TRUE(view->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, view, RUNTIME_CLASS(CPreviewView), state.get()));
  // There is no "begin" in between, because the refusal comes before printing starts; "end" is
  // still called to match "prepare".
  EXPECT_EQ(log.calls, (Calls{"prepare", "end"}));
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_TRUE(shown(view->m_hWnd));
  // A toolbar template that does not exist: the preview does not start.
  EXPECT_FALSE(view->DoPrintPreview(1, view, RUNTIME_CLASS(CPreviewView), state.get()));
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_TRUE(shown(view->m_hWnd));
  // The failed start must not leave a toolbar window behind in the frame.
  EXPECT_EQ(::GetDlgItem(frameWindow, AFX_IDW_PREVIEW_BAR), nullptr);
}

}  // namespace
