#include "brimla/dialog/dialogtoolbar.h"

#include "platform/win/toolbar.h"

namespace {

// The plain strip: the platform's toolbar docked at the top of its parent, without pictures.
class PlainToolbarStrip final : public DialogToolbar {
 public:
  bool create(CWnd* parent, UINT id) override {
    return strip_.Create(parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, id) != FALSE;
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
  CToolBar strip_;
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
