#include "brimla/dialog/dialogtoolbar.h"

#include "platform/win/cwnd.h"

namespace {

// The plain strip: a child window across the top of its parent, without pictures.
class PlainToolbarStrip final : public DialogToolbar {
 public:
  ~PlainToolbarStrip() override {
    if (strip_.m_hWnd != nullptr) strip_.DestroyWindow();
  }

  bool create(CWnd* parent, UINT id) override {
    CRect client;
    parent->GetClientRect(&client);
    return strip_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(), stripHeight,
                           parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != FALSE;
  }
  CWnd* window() override { return strip_.m_hWnd != nullptr ? &strip_ : nullptr; }

  void setFocusedControl(OmniCtrl* control) override { focused_ = control; }
  OmniCtrl* focusedControl() override { return focused_; }
  void showLookupPicture(bool) override {}
  void showNotesPicture(bool) override {}
  void onLButtonDown(UINT, CPoint) override {}
  void onLButtonUp(UINT, CPoint) override {}
  void onMouseMove(UINT, CPoint) override {}
  void setOrigin(short, short) override {}
  void doLookup() override {}
  void placeWebsitePicture(const CRect&) override {}

 private:
  static constexpr int stripHeight = 26;
  CWnd strip_;
  OmniCtrl* focused_ = nullptr;
};

std::unique_ptr<DialogToolbar> makePlainStrip() { return std::make_unique<PlainToolbarStrip>(); }

DialogToolbarFactory currentFactory = makePlainStrip;

}  // namespace

DialogToolbarFactory setDialogToolbarFactory(DialogToolbarFactory factory) {
  const DialogToolbarFactory before = currentFactory;
  currentFactory = factory != nullptr ? factory : makePlainStrip;
  return before;
}

std::unique_ptr<DialogToolbar> makeDialogToolbar() { return currentFactory(); }
