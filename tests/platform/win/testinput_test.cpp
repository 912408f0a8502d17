// The headless display and the test input API: input arriving with Win32 parameters, waiting until every
// thread is idle, reading controls back, and windows saved as PNG with the layer's frame.
#include "platform/win/testinput.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <thread>

#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cwnd.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "tests/support/tempdir.h"

namespace input = platform::testinput;
namespace metrics = platform::metrics;

namespace {

constexpr COLORREF kClientColor = RGB(0x20, 0x80, 0xC0);

// A window that paints its client area in one colour and records the input it gets.
class Canvas : public CWnd {
 public:
  // The input messages in order of arrival, with their parameters, as the tests examine them.
  std::vector<MSG> received;
  std::vector<std::string> texts;

 protected:
  void OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    HBRUSH brush = CreateSolidBrush(kClientColor);
    RECT client;
    GetClientRect(&client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ::EndPaint(m_hWnd, &paint);
  }
  // Claims the background is erased, so that the window's colour comes from OnPaint alone.
  LRESULT OnErase(WPARAM, LPARAM) { return TRUE; }
  LRESULT OnInput(WPARAM, LPARAM) {
    // The handler's arguments lack the message number, so the whole MSG is taken from the layer.
    received.push_back(platform::currentMessage());
    // The message goes on to the default handling, which the tests need: it passes the wheel up to
    // the parent.
    return Default();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Canvas, CWnd)
  ON_WM_PAINT()
  ON_MESSAGE(WM_ERASEBKGND, OnErase)
  ON_MESSAGE(WM_LBUTTONDOWN, OnInput)
  ON_MESSAGE(WM_LBUTTONUP, OnInput)
  ON_MESSAGE(WM_RBUTTONDOWN, OnInput)
  ON_MESSAGE(WM_KEYDOWN, OnInput)
  ON_MESSAGE(WM_CHAR, OnInput)
  ON_MESSAGE(WM_MOUSEWHEEL, OnInput)
END_MESSAGE_MAP()

std::vector<MSG> only(const std::vector<MSG>& messages, UINT message) {
  // Keeps the order of arrival, which the tests use when they take the first or the last entry.
  std::vector<MSG> found;
  for (const MSG& m : messages) {
    if (m.message == message) found.push_back(m);
  }
  return found;
}

class TestInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a fixed clock, time between two clicks passes only when a test advances it.
    platform::setTestClock(1000);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Sample", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 150, 320,
                               240, nullptr, nullptr));
    ASSERT_TRUE(control.Create(nullptr, "control", WS_VISIBLE | WS_BORDER, RECT{20, 20, 120, 60}, &frame, 10));
    // Typed keys go to the focused window, so the control and not the frame records them.
    control.SetFocus();
    ASSERT_TRUE(input::waitUntilIdle());
  }

  // Declared before the control because members are destroyed in reverse order: the child goes
  // first and its parent after it.
  Canvas frame;
  Canvas control;
};

TEST_F(TestInput, ClicksKeysTextAndTheWheelArriveWithWin32Parameters) {
  ASSERT_TRUE(input::clickWindow(control.m_hWnd));
  platform::advanceTestClock(1000);  // the next click is no double click
  // Built up from the frame's position at 200, 150, its 3-pixel edge and the caption, so the last
  // terms, 200 and 100, are the client coordinates the frame must receive.
  input::click(POINT{200 + 3 + 200, 150 + 3 + metrics::kCaption + 100}, input::Button::right);
  input::typeText("Hi");
  input::pressKey(VK_F5, input::kControl);
  input::turnWheel(1, POINT{250, 200});
  ASSERT_TRUE(input::waitUntilIdle());

  auto downs = only(control.received, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 49);  // the middle of a 98 x 38 client area
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 19);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  auto rights = only(frame.received, WM_RBUTTONDOWN);
  ASSERT_EQ(rights.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(rights[0].lParam), 200);
  EXPECT_EQ(GET_Y_LPARAM(rights[0].lParam), 100);
  std::string typed;
  // The text is put together from the WM_CHAR messages. WM_KEYDOWN would give virtual keys and not
  // characters.
  for (const MSG& m : only(control.received, WM_CHAR)) typed += static_cast<char>(m.wParam);
  EXPECT_EQ(typed, "Hi");
  auto keys = only(control.received, WM_KEYDOWN);
  ASSERT_FALSE(keys.empty());
  // The last key down is the one to look at, because Ctrl goes down before F5.
  EXPECT_EQ(keys.back().wParam, static_cast<WPARAM>(VK_F5));
  // Bits 16 to 23 of lParam hold the scan code, which is 0x3F for F5.
  EXPECT_EQ((static_cast<DWORD>(keys.back().lParam) >> 16) & 0xFF, 0x3Fu);
  auto wheels = only(control.received, WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), WHEEL_DELTA);
  EXPECT_EQ(only(frame.received, WM_MOUSEWHEEL).size(), 1u);  // passed up by DefWindowProc
}

TEST_F(TestInput, ControlsReadBackAsAUserSeesThem) {
  control.SetWindowText("Typed");
  input::ControlState state = input::controlState(control.m_hWnd);
  EXPECT_TRUE(state.exists);
  EXPECT_TRUE(state.visible);
  EXPECT_TRUE(state.enabled);
  EXPECT_TRUE(state.focused);
  EXPECT_EQ(state.text, "Typed");
  // The frame's left, its edge and the child's offset give 223. The rectangle is that of the whole
  // window, so the child's border is not added.
  EXPECT_EQ(state.screenRect.left, 200 + 3 + 20);
  // The search finds child windows as well as top-level ones.
  EXPECT_EQ(input::findWindowByText("Typed"), control.m_hWnd);
  EXPECT_EQ(input::findWindowByText("Sample"), frame.m_hWnd);
  control.EnableWindow(FALSE);
  state = input::controlState(control.m_hWnd);
  EXPECT_FALSE(state.enabled);
  // Disabling the focused control takes the focus away from it too.
  EXPECT_FALSE(state.focused);
  EXPECT_FALSE(input::controlState(nullptr).exists);
}

TEST_F(TestInput, WaitUntilIdleWaitsForEveryThreadsWork) {
  // These four are shared with the worker thread, hence the atomics and the semaphore.
  std::atomic<int> handled{0};
  std::binary_semaphore ready{0};
  std::atomic<HWND> worker{nullptr};
  std::atomic<DWORD> workerThread{0};
  // A worker window that reposts to itself a number of times: idle only once the chain has run out.
  struct Chain : CWnd {
    std::atomic<int>* handled = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message != WM_APP) return CWnd::WindowProc(message, wParam, lParam);
      ++*handled;
      // The next link is posted before this message has been finished, so the thread has work
      // pending until wParam reaches 0.
      if (wParam > 0) PostMessage(WM_APP, wParam - 1);
      return 0;
    }
  };
  // A window's messages go to the thread that created it, so the window has to be made inside the
  // thread that runs the loop.
  std::thread thread([&] {
    Chain chain;
    chain.handled = &handled;
    chain.CreateEx(0, nullptr, "chain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    worker = chain.m_hWnd;
    workerThread = GetCurrentThreadId();
    // Released only after the handle and the thread id are stored, since the main thread reads
    // both as soon as it gets through.
    ready.release();
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
  });
  ASSERT_TRUE(ready.try_acquire_for(std::chrono::seconds(10)));
  ::PostMessage(worker.load(), WM_APP, 50, 0);
  ASSERT_TRUE(input::waitUntilIdle());
  // The chain counts from 50 down to 0, which makes 51 messages. A smaller number would mean the
  // wait ended while the worker was still busy.
  EXPECT_EQ(handled.load(), 51);
  // WM_QUIT makes GetMessage return 0 and ends the worker's loop. The join has to come before the
  // variables it refers to go out of scope.
  PostThreadMessage(workerThread.load(), WM_QUIT, 0, 0);
  thread.join();
}

TEST_F(TestInput, AClickOnTheCloseBoxClosesTheWindow) {
  // A copy of the handle, to ask about the window after it has closed.
  HWND handle = frame.m_hWnd;
  RECT rect;
  GetWindowRect(handle, &rect);
  // The close box sits at the right of the caption.
  POINT box{rect.right - metrics::kFixedFrame - 2 - metrics::kCaptionButton / 2, rect.top + metrics::kFixedFrame + 8};
  // Checks the point by hit testing before clicking, so that a wrong position shows up here and
  // not as a window that fails to close.
  EXPECT_EQ(::SendMessage(handle, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTCLOSE);
  EXPECT_EQ(::SendMessage(handle, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 40, box.y)), HTCAPTION);
  input::click(box);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_FALSE(IsWindow(handle));
}

// Cairo keeps a pixel as a 32-bit value with red in bits 16 to 23, while a COLORREF has red in its
// lowest byte, so the channels are taken apart and put together again. Rows are found by the
// stride, which need not be the width times four.
COLORREF pixelAt(cairo_surface_t* image, int x, int y) {
  auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  auto pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

TEST_F(TestInput, AWindowSavedAsPngShowsItsFrameCaptionAndClientArea) {
  testsupport::TempDir folder;
  std::string path = folder.path() + "window.png";
  ASSERT_TRUE(input::saveWindowPng(frame.m_hWnd, path));
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 320);
  EXPECT_EQ(cairo_image_surface_get_height(image), 240);
  const int frameWidth = metrics::kFixedFrame;
  const int clientTop = frameWidth + metrics::kCaption;
  // Well clear of the child, which covers only x 20 to 120 and y 20 to 60 of the client area.
  EXPECT_EQ(pixelAt(image, 160, 230), kClientColor);                        // client area
  EXPECT_EQ(pixelAt(image, 100, frameWidth + 2), GetSysColor(COLOR_ACTIVECAPTION));  // caption bar, active
  EXPECT_EQ(pixelAt(image, 160, clientTop - 1), GetSysColor(COLOR_BTNFACE));  // the line under the caption
  EXPECT_EQ(pixelAt(image, 0, 120), GetSysColor(COLOR_3DLIGHT));             // the raised outer edge
  // Column 319 is the last of 320. The light left edge and the dark right edge together make the
  // frame look raised.
  EXPECT_EQ(pixelAt(image, 319, 120), GetSysColor(COLOR_3DDKSHADOW));
  // The child's border and client area are where the child is.
  EXPECT_EQ(pixelAt(image, frameWidth + 20, clientTop + 20), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixelAt(image, frameWidth + 70, clientTop + 40), kClientColor);
  cairo_surface_destroy(image);
  // A child alone is cut from its top-level window's surface.
  std::string childPath = folder.path() + "child.png";
  ASSERT_TRUE(input::saveWindowPng(control.m_hWnd, childPath));
  image = cairo_image_surface_create_from_png(childPath.c_str());
  // The child's image is its full window of 100 x 40 with the border, not the 98 x 38 of its
  // client area.
  EXPECT_EQ(cairo_image_surface_get_width(image), 100);
  EXPECT_EQ(cairo_image_surface_get_height(image), 40);
  cairo_surface_destroy(image);
  EXPECT_TRUE(input::saveScreenPng(folder.path() + "screen.png"));
}

}  // namespace
