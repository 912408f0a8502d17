// What the button and static tests share: small bitmaps built in memory and put in the resource chain, and a
// modeless test dialog that subclasses its controls in OnInitDialog and records what reaches it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/resources/hostresources.h"
#include "platform/win/dialog.h"
#include "platform/win/resources.h"
#include "tests/platform/win/dialogtesting.h"

namespace controltest {

// The bytes of a 24-bit BMP file of one colour, with single pixels of other colours.
struct Dot {
  int x;
  int y;
  COLORREF colour;
};

inline std::vector<unsigned char> bmpFile(int width, int height, COLORREF fill, const std::vector<Dot>& dots = {}) {
  std::vector<std::vector<COLORREF>> rows(static_cast<std::size_t>(height),
                                          std::vector<COLORREF>(static_cast<std::size_t>(width), fill));
  for (const Dot& d : dots) rows[static_cast<std::size_t>(d.y)][static_cast<std::size_t>(d.x)] = d.colour;
  return dialogtest::bmpFile(rows);
}

// Bitmaps by id in the chain, with the dialog templates given, for the object's life; the host's resources
// (which hold pictures of the same ids) are out of the chain meanwhile.
class PictureResources {
 public:
  struct Picture {
    UINT id;
    std::vector<unsigned char> bytes;
  };
  PictureResources(std::vector<Picture> pictures, std::span<const platform::DialogTemplate> dialogs)
      : pictures_(std::move(pictures)), hostWasThere_(hostresources::unregisterHostResources() != FALSE) {
    for (const Picture& p : pictures_) entries_.push_back({p.id, nullptr, p.bytes.data(), p.bytes.size()});
    table_.dialogs = dialogs;
    table_.bitmaps = entries_;
    chain_.emplace(&table_);
  }
  ~PictureResources() {
    chain_.reset();
    if (hostWasThere_) hostresources::registerHostResources();
  }
  PictureResources(const PictureResources&) = delete;
  PictureResources& operator=(const PictureResources&) = delete;

 private:
  std::vector<Picture> pictures_;
  bool hostWasThere_;
  std::vector<platform::BitmapResource> entries_;
  platform::ResourceTable table_;
  std::optional<dialogtest::LauncherResources> chain_;
};

// A modeless dialog from a template: `setUp` runs in OnInitDialog (to subclass the controls); the ids of the
// buttons clicked (BN_CLICKED) and the mouse messages that reach the dialog itself are recorded.
class TestDialog : public CDialog {
 public:
  struct Mouse {
    UINT message;
    UINT flags;
    POINT point;
  };
  std::function<void(TestDialog&)> setUp;
  std::vector<int> clicks;
  std::vector<Mouse> mouse;

  BOOL open(UINT templateId) { return Create(templateId, nullptr); }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (setUp) setUp(*this);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) clicks.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
      mouse.push_back({message, static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

// A visible modeless dialog with a caption and a border, its client area cx x cy dialog units.
constexpr platform::DialogTemplate captionedDialog(UINT id, const char* caption, short cx, short cy,
                                                   std::span<const platform::DialogControl> controls) {
  return platform::DialogTemplate{.id = id,
                                  .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                                  .x = 10,
                                  .y = 10,
                                  .cx = cx,
                                  .cy = cy,
                                  .caption = caption,
                                  .controls = controls};
}

// Opens the dialog on the test clock and closes it after the test; the fixture's setUpControls subclasses.
class DialogControlTest : public testing::Test {
 protected:
  void openDialog(UINT templateId) {
    platform::setTestClock(1'000'000);
    dialog.setUp = [this](TestDialog& d) { setUpControls(d); };
    ASSERT_TRUE(dialog.open(templateId));
    ASSERT_TRUE(platform::testinput::waitUntilIdle());
  }
  void TearDown() override {
    dialog.DestroyWindow();
    platform::useRealClock();
  }
  virtual void setUpControls(TestDialog& d) = 0;

  TestDialog dialog;
};

// A window's middle in screen coordinates.
inline POINT middleOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace controltest
