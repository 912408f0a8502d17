// CTitleTip: the borderless topmost pop-up (window class "ZTitleTip") that shows a grid cell's whole text over
// the cell when it does not fit. While shown it holds the mouse capture: a press hides it and goes on to the
// window under the point (the grid for the cell's area, as a double click within the double-click time), a
// key press hides it and goes to the grid, and moving out of the hover area hides it and hands the move on.
// The hover area is computed once the tip has moved into place.
//
// Ownership: a member of its grid, which is its parent (SetParentWnd); the window is created on the first
// Show and destroyed with the grid. Threads: the grid's window thread.
#pragma once

#include "platform/core/geometry.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/cwnd.h"

inline constexpr const char* titleTipWindowClass = "ZTitleTip";

class CTitleTip : public CWnd {
 public:
  // Registers the window class unless it exists.
  CTitleTip();
  ~CTitleTip() override;

  void SetParentWnd(CWnd* parent) { parentWnd = parent; }
  CWnd* GetParentWnd() const { return parentWnd; }
  // Creates the window once (TRUE when it exists already).
  virtual BOOL Create(CWnd* parent);
  BOOL DestroyWindow() override;
  // Shows `text` over `titleRect` (the parent's client coordinates) when it does not fit there; colours
  // CLR_DEFAULT take the tooltip colours.
  void Show(CRect titleRect, const char* text, int xOffset = 0, LPRECT hoverRect = nullptr,
            const LOGFONT* font = nullptr, COLORREF textColour = CLR_DEFAULT, COLORREF backColour = CLR_DEFAULT);
  void Hide();
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  CWnd* parentWnd = nullptr;
  CRect titleRect;
  CRect hoverRect;
  DWORD lastLButtonDownTime = 0xFFFFFFFF;
  // Whether lastLButtonDownTime is a press's time: the first press is never the second of a double click.
  BOOL pressedBefore = FALSE;
  DWORD doubleClickTime = 0;
  BOOL created = FALSE;
};
