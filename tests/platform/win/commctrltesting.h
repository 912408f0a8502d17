// What the common control tests share: a top-level window that records the WM_NOTIFY notifications its
// children send (and answers them as a test asks), child creation, and points in a control.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/win/cwnd.h"
#include "platform/win/customdraw.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"

namespace commctrltest {

struct Notification {
  UINT code = 0;
  UINT_PTR id = 0;
  HWND from = nullptr;
  std::string detail;  // what the test's describer made of the record
};

// A top-level pop-up that records every WM_NOTIFY it receives but its buttons' drawing asks (NM_CUSTOMDRAW,
// answered CDRF_DODEFAULT). `describe` turns a record into a detail text; `answer` chooses the result (0 by
// default).
class NotifyParent : public CWnd {
 public:
  std::vector<Notification> received;
  std::function<std::string(const NMHDR*)> describe;
  std::function<LRESULT(const NMHDR*)> answer;

  BOOL make(RECT rect = RECT{100, 100, 600, 500}) {
    return CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr);
  }
  // The codes received so far, in order.
  std::vector<UINT> codes() const {
    std::vector<UINT> all;
    for (const Notification& n : received) all.push_back(n.code);
    return all;
  }
  std::vector<std::string> details() const {
    std::vector<std::string> all;
    for (const Notification& n : received) all.push_back(n.detail);
    return all;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW) return CDRF_DODEFAULT;
    received.push_back(Notification{header->code, header->idFrom, header->hwndFrom,
                                    describe ? describe(header) : std::string()});
    return answer ? answer(header) : 0;
  }
};

inline HWND makeChild(const char* className, DWORD style, HWND parent, int id, RECT at, DWORD exStyle = 0) {
  return CreateWindowEx(exStyle, className, nullptr, style | WS_CHILD | WS_VISIBLE, at.left, at.top,
                        at.right - at.left, at.bottom - at.top, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

// A client point of a window on the screen.
inline POINT onScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

inline POINT centreOf(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The test clock and the test font for every case; clicks are kept apart so none makes a double click.
class ControlTest : public testing::Test {
 public:
  void SetUp() override {
    platform::setTestClock(7'000'000);
    platform::setTestFontMode(true);
    ASSERT_TRUE(parent.make());
    ASSERT_TRUE(platform::testinput::waitUntilIdle());
  }
  void TearDown() override {
    platform::useRealClock();
    platform::setTestFontMode(false);
  }
  void settle() {
    platform::advanceTestClock(1000);
    ASSERT_TRUE(platform::testinput::waitUntilIdle());
  }
  void clickAt(HWND window, POINT client) {
    platform::testinput::click(onScreen(window, client));
    settle();
  }
  void press(UINT key, UINT modifiers = platform::testinput::kNone) {
    platform::testinput::pressKey(key, modifiers);
    settle();
  }
  NotifyParent parent;
};

}  // namespace commctrltest
