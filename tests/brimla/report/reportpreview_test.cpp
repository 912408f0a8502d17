// Previewing a finished report from a jexDialog on the headless display: one page or two side by side, the
// toolbar's pages and zoom, Close restoring the dialog, Print printing the same spool file with the preview's
// own page setup and then closing the preview, and previews that cannot show.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/report/mypreviewview.h"
#include "brimla/report/reportdialogs.h"
#include "brimla/report/reportprinting.h"
#include "host/resources/hostresources.h"
#include "platform/print/framewnd.h"
#include "platform/win/messagebox.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tests/brimla/report/printfixture.h"
#include "tests/support/referencepng.h"

namespace {

namespace input = platform::testinput;
using Calls = std::vector<std::string>;

// The share of dark pixels in a part of a window's PNG picture.
double darkShare(const std::string& png, const RECT& part) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int dark = 0;
  int all = 0;
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x, ++all) {
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
      if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128) ++dark;
    }
  }
  cairo_surface_destroy(surface);
  return all != 0 ? static_cast<double>(dark) / all : 0;
}

std::vector<std::int16_t> messages() {
  std::vector<std::int16_t> numbers;
  for (const ShownError& shown : recentShownErrors()) numbers.push_back(shown.message);
  return numbers;
}

class PreviewTest : public printtest::PrintTest {
 protected:
  // Starts the preview of a report of `pages` pages; answers its view (null when none shows).
  CMyPreviewView* startPreview(int pages) {
    writeSpool(pages, 20, 40);
    reportPending = 1;
    dialog->previewReport(spool.c_str(), 20, 40, pages);
    input::waitUntilIdle();
    if (dialog->printJob == nullptr || dialog->printJob->printFrame == nullptr) return nullptr;
    frameWindow = dialog->printJob->frameWindow;
    ::MoveWindow(frameWindow, 0, 0, 820, 600, TRUE);
    input::waitUntilIdle();
    return dynamic_cast<CMyPreviewView*>(dialog->printJob->printFrame->GetActiveView());
  }
  static HWND button(CMyPreviewView* preview, int id) { return ::GetDlgItem(preview->GetToolBarWindow(), id); }
  void press(CMyPreviewView* preview, int id) {
    ASSERT_TRUE(input::clickWindow(button(preview, id)));
    input::waitUntilIdle();
  }
  // The job has ended: the dialog is back, the spool files are gone, the frame is closed.
  void expectEnded() {
    input::waitUntilIdle();
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(dialog->IsWindowEnabled());
    EXPECT_TRUE(spoolFilesGone());
    EXPECT_FALSE(::IsWindow(frameWindow));
    EXPECT_EQ(dialog->printJob, nullptr);
  }

  HWND frameWindow = nullptr;
};

TEST_F(PreviewTest, OnePageShowsAloneMorePagesTwoSideBySideUntilClosed) {
  struct Case {
    int pages;
    UINT shown;
    Calls firstCalls;
    bool closeBox;  // closed by the frame's close box, else by the Close button
  };
  const Case cases[] = {
      {1, 1, {"prepare", "begin", "dc 1", "print 1"}, false},
      {3, 2, {"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2"}, false},
      {2, 2, {"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pages) + (c.closeBox ? " close box" : " Close"));
    log = {};
    CMyPreviewView* preview = startPreview(c.pages);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(Calls(log.calls.begin(), log.calls.begin() + static_cast<long>(c.firstCalls.size())), c.firstCalls);
    EXPECT_EQ(preview->GetPagesShown(), c.shown);
    EXPECT_TRUE(::IsWindowVisible(frameWindow));
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->IsWindowEnabled());
    EXPECT_FALSE(spoolFilesGone());
    if (c.closeBox) {
      ::SendMessage(frameWindow, WM_CLOSE, 0, 0);
    } else {
      press(preview, AFX_ID_PREVIEW_CLOSE);
    }
    expectEnded();
    EXPECT_EQ(log.calls.back(), "done preview");
    EXPECT_EQ(reportPending, 1);  // a preview is no destination's end
    EXPECT_EQ(log.previewsDone, 1);
  }
}

TEST_F(PreviewTest, TheToolbarTurnsThePagesAndZooms) {
  struct Step {
    const char* name;
    int button;
    UINT page;
    UINT shown;
    CPreviewView::ZoomState zoom;
  };
  using Z = CPreviewView;
  const Step steps[] = {
      {"next", AFX_ID_PREVIEW_NEXT, 2, 2, Z::ZOOM_OUT},        {"previous", AFX_ID_PREVIEW_PREV, 1, 2, Z::ZOOM_OUT},
      {"one page", AFX_ID_PREVIEW_NUMPAGE, 1, 1, Z::ZOOM_OUT}, {"zoom in", AFX_ID_PREVIEW_ZOOMIN, 1, 1, Z::ZOOM_MIDDLE},
      {"zoom out", AFX_ID_PREVIEW_ZOOMOUT, 1, 1, Z::ZOOM_OUT}, {"two pages", AFX_ID_PREVIEW_NUMPAGE, 1, 2, Z::ZOOM_OUT},
  };
  CMyPreviewView* preview = startPreview(3);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(testsupport::matchesReferencePng(
      frameWindow, std::filesystem::path(__FILE__).parent_path() / "reference" / "preview-two-pages.png"));
  // The lines show as text on the white sheet: half an inch in, 20 lines of Courier New 10 from half an inch
  // down (the frame's window picture starts at the frame's corner, the sheets at the view's client area).
  const std::string png = std::string(PRINT_PNG_DIR) + "/preview-two-pages.png";
  ASSERT_TRUE(input::saveWindowPng(frameWindow, png));
  POINT client{0, 0};
  ::ClientToScreen(preview->m_hWnd, &client);
  RECT frameRect;
  ::GetWindowRect(frameWindow, &frameRect);
  const CRect sheet = preview->sheetRects().at(0);
  auto at = [&](double x, double y) {
    return POINT{client.x - frameRect.left + sheet.left + static_cast<LONG>(x / 8.5 * sheet.Width()),
                 client.y - frameRect.top + sheet.top + static_cast<LONG>(y / 11 * sheet.Height())};
  };
  const POINT textTop = at(0.5, 0.5);
  const POINT textEnd = at(1.6, 0.5 + 20 * 0.139);
  const double share = darkShare(png, RECT{textTop.x, textTop.y, textEnd.x, textEnd.y});
  EXPECT_GT(share, 0.02);
  EXPECT_LT(share, 0.5);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    press(preview, step.button);
    EXPECT_EQ(preview->GetCurrentPage(), step.page);
    EXPECT_EQ(preview->GetPagesShown(), step.shown);
    EXPECT_EQ(preview->GetZoomState(), step.zoom);
  }
  // A round of the dialog's modal loop brings the toolbar up to date: Previous greys again on the first page.
  ::EnableWindow(button(preview, AFX_ID_PREVIEW_PREV), TRUE);
  reportDialogs().continueModal(*dialog);
  EXPECT_FALSE(input::controlState(button(preview, AFX_ID_PREVIEW_PREV)).enabled);
  press(preview, AFX_ID_PREVIEW_CLOSE);
  expectEnded();
}

TEST_F(PreviewTest, PrintFromThePreviewPrintsTheSameSpoolWithThePreviewsSetupAndClosesIt) {
  printNudgeRight = 12;
  CMyPreviewView* preview = startPreview(3);
  ASSERT_NE(preview, nullptr);
  PrintJobState* previewJob = dialog->printJob;
  printNudgeRight = 0;  // a later run's value: the preview keeps its own
  log = {};
  answeringThePrintDialog([&] { press(preview, AFX_ID_PREVIEW_PRINT); });
  expectEnded();
  EXPECT_EQ(log.pages.size(), 3U);
  EXPECT_TRUE(log.spoolPresentAtEnd);  // deleted once, after the print, as the preview ends
  EXPECT_EQ(log.nudges, (std::vector<int>{12, 12, 12}));
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "done print") +
                std::count(log.calls.begin(), log.calls.end(), "done preview"),
            1);
  EXPECT_EQ(reportPending, 0);
  EXPECT_NE(previewJob, nullptr);
}

TEST_F(PreviewTest, ReleasingTheDialogsPrintingClosesAnOpenPreviewAndEndsItsJob) {
  ASSERT_NE(startPreview(2), nullptr);
  dialog->releasePrinting();
  expectEnded();
  EXPECT_EQ(log.calls.back(), "done preview");
  EXPECT_EQ(log.previewsDone, 1);
}

TEST_F(PreviewTest, APreviewThatCannotStartSaysTheCommandFailedAndEndsTheJob) {
  // Without the host's resources there is no preview toolbar to show.
  ASSERT_TRUE(hostresources::unregisterHostResources());
  std::string said = "(none)";
  {
    modaltest::User user({{[](HWND window) { return ::GetDlgItem(window, IDOK) != nullptr; },
                           [&said](HWND window) {
                             said = modaltest::itemText(window, IDC_MESSAGEBOX_TEXT);
                             modaltest::clickItem(window, IDOK);
                           }}});
    EXPECT_EQ(startPreview(2), nullptr);
    user.join();
  }
  ASSERT_TRUE(hostresources::registerHostResources());
  EXPECT_EQ(said, printtest::kCommandFailureText);
  EXPECT_EQ(log.calls.back(), "done preview");
  EXPECT_EQ(dialog->printJob, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_TRUE(dialog->IsWindowEnabled());
  EXPECT_TRUE(spoolFilesGone());
}

TEST_F(PreviewTest, APreviewWithoutPagesOrOneRefusedAsItStartsShowsItsMessage) {
  struct Case {
    const char* name;
    int pages;
    bool refuse;
    std::int16_t message;
    bool spoolKept;
  };
  const Case cases[] = {
      {"no pages", 0, false, 790, true},
      {"refused", 2, true, 798, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearShownErrors();
    dialog->refusePreview = c.refuse;
    EXPECT_EQ(startPreview(c.pages), nullptr);
    EXPECT_EQ(messages(), std::vector<std::int16_t>{c.message});
    EXPECT_EQ(dialog->printJob, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(dialog->IsWindowEnabled());
    EXPECT_EQ(std::filesystem::exists(spool), c.spoolKept);
  }
}

}  // namespace
