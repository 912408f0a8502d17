// What the dialog, dialog manager, button and static tests share: the sample dialog's template in a
// resource table, a window that records the commands and notifications its controls send, a look at the
// pixels a top-level window shows, and waits that keep the calling thread's messages flowing.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/button.h"
#include "platform/win/cursor.h"
#include "platform/win/dialog.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/staticctrl.h"
#include "platform/win/testinput.h"

namespace dialogtest {

// The sample dialog

inline constexpr UINT kSampleDialog = 100;
inline constexpr int kEmployeeLabel = 1001;
inline constexpr int kCopiesGroup = 1002;
inline constexpr int kAllEmployees = 1010;
inline constexpr int kSelectedOnly = 1011;
inline constexpr int kPrintSummary = 1020;
inline constexpr int kNote = 1030;
inline constexpr int kHelpButton = IDHELP;

inline constexpr platform::DialogControl kSampleControls[] = {
    platform::lText("&Employees:", kEmployeeLabel, {7, 9, 60, 8}),
    platform::groupBox("Copies", kCopiesGroup, {7, 22, 140, 44}),
    platform::autoRadioButton("&All employees", kAllEmployees, {14, 34, 120, 10}, WS_GROUP | WS_TABSTOP),
    platform::autoRadioButton("&Selected only", kSelectedOnly, {14, 48, 120, 10}),
    platform::autoCheckBox("Print &W-3 summary", kPrintSummary, {7, 72, 140, 10}, WS_GROUP),
    platform::lText("Forms go to the default printer.", kNote, {7, 88, 140, 16}),
    platform::defPushButton("OK", IDOK, {163, 7, 50, 14}, WS_GROUP),
    platform::pushButton("Cancel", IDCANCEL, {163, 24, 50, 14}),
    platform::pushButton("&Help", kHelpButton, {163, 41, 50, 14}),
};

inline constexpr platform::DialogTemplate kSampleTemplates[] = {{
    .id = kSampleDialog,
    .name = nullptr,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .exStyle = 0,
    .x = 0,
    .y = 0,
    .cx = 220,
    .cy = 110,
    .caption = "Print W-2 Forms",
    .fontFace = "MS Sans Serif",
    .pointSize = 8,
    .controls = kSampleControls,
}};

inline constexpr platform::ResourceTable kSampleResources{.dialogs = kSampleTemplates};

// Puts a table into the chain as the launcher's for the test's life.
class LauncherResources {
 public:
  explicit LauncherResources(const platform::ResourceTable* table = &kSampleResources)
      : module_(platform::moduleOfAddress(reinterpret_cast<const void*>(&moduleAnchor))) {
    platform::addResourceModule(module_, table, platform::ResourcePlace::launcher);
  }
  ~LauncherResources() { platform::removeResourceModule(module_); }
  LauncherResources(const LauncherResources&) = delete;
  LauncherResources& operator=(const LauncherResources&) = delete;
  HMODULE module() const { return module_; }

 private:
  static void moduleAnchor() {}
  HMODULE module_;
};

// Recording what controls tell their parent

struct Notice {
  int id;
  int code;
  bool operator==(const Notice&) const = default;
};

// A top-level window that records the WM_COMMAND notifications its children send.
class RecordingParent : public CWnd {
 public:
  std::vector<Notice> notices;
  std::vector<UINT> mouseDowns;  // WM_LBUTTONDOWN that reached the parent itself

  BOOL make(RECT rect = RECT{100, 100, 500, 400}) {
    return CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr);
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam != 0) notices.push_back(Notice{LOWORD(wParam), HIWORD(wParam)});
    return CWnd::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) mouseDowns.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Pixels

// What a top-level window shows, in its window coordinates (frame included).
class WindowImage {
 public:
  explicit WindowImage(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    surface_ = platform::display::backend().snapshot(top);
    RECT topRect;
    RECT own;
    GetWindowRect(top, &topRect);
    GetWindowRect(window, &own);
    offset_ = POINT{own.left - topRect.left, own.top - topRect.top};
    if (surface_ != nullptr) cairo_surface_flush(surface_);
  }
  ~WindowImage() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
  }
  WindowImage(const WindowImage&) = delete;
  WindowImage& operator=(const WindowImage&) = delete;

  bool valid() const { return surface_ != nullptr; }
  // The colour at a point of `window`'s own rectangle (0x00BBGGRR); CLR_INVALID outside the surface.
  COLORREF at(int x, int y) const {
    x += offset_.x;
    y += offset_.y;
    if (surface_ == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface_) ||
        y >= cairo_image_surface_get_height(surface_)) {
      return 0xFFFFFFFFu;
    }
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const auto pixel = *reinterpret_cast<const uint32_t*>(row + 4 * x);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  // The bounding box of the pixels in `area` that `pick` accepts; empty when none does.
  RECT boxOf(const RECT& area, const std::function<bool(COLORREF)>& pick) const {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (!pick(at(x, y))) continue;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
    }
    if (box.left >= box.right) return RECT{0, 0, 0, 0};
    return box;
  }

 private:
  cairo_surface_t* surface_ = nullptr;
  POINT offset_{};
};

inline bool isDark(COLORREF colour) {
  return GetRValue(colour) < 0x60 && GetGValue(colour) < 0x60 && GetBValue(colour) < 0x60;
}

// A control's rectangle in its top-level window's window coordinates.
inline RECT rectInTopLevel(HWND control) {
  HWND top = GetAncestor(control, GA_ROOT);
  RECT topRect;
  RECT own;
  GetWindowRect(top, &topRect);
  GetWindowRect(control, &own);
  OffsetRect(&own, -topRect.left, -topRect.top);
  return own;
}

// Bitmaps

// A 24-bit BMP file, `rows` from the top, each pixel a COLORREF.
inline std::vector<unsigned char> bmpFile(const std::vector<std::vector<COLORREF>>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + static_cast<std::size_t>(stride * height), 0);
  auto put32 = [&](std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = &file[54 + static_cast<std::size_t>(stride * (height - 1 - y))];
    for (int x = 0; x < width; ++x) {
      COLORREF c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  return file;
}

// Waiting

// Handles the calling thread's messages until `done` answers true; false after ten seconds.
template <class Done>
bool pumpUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!CWnd::WalkPreTranslateTree(nullptr, &message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
      }
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

// Presses a key and lets every thread handle it.
inline void press(UINT key, UINT modifiers = platform::testinput::kNone) {
  platform::testinput::pressKey(key, modifiers);
  platform::testinput::waitUntilIdle();
}

// How many beeps an action (and the handling of what it caused) gives.
template <class Action>
int beepsDuring(Action action) {
  const int before = platform::beepCount();
  action();
  platform::testinput::waitUntilIdle();
  return platform::beepCount() - before;
}

}  // namespace dialogtest
