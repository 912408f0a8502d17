// MFC's control bars as a dialog uses them: CControlBar, a strip docked along an edge of its parent's client
// area, and CToolBar, the bar created with the standard toolbar id.
//
//   - A bar is a child window of class "AfxControlBar" (CS_DBLCLKS, the arrow cursor). Create keeps the
//     CBRS_ bits of the style as the bar style (GetBarStyle) and creates the window with the rest.
//   - Docking: a bar with CBRS_ALIGN_TOP spans the parent's whole client width at its top, one with
//     CBRS_ALIGN_BOTTOM at its bottom; its height is fixed by its sizes (CalcFixedLayout). Bars placed on one
//     edge stack in z-order; a hidden bar keeps its rectangle and takes no room. The bar takes its place when
//     it is created and again after every WM_SIZE of its parent: the first bar created on a parent subclasses
//     the parent's window procedure (Win32 style, the parent's own procedure runs first) and, after each
//     WM_SIZE, sends WM_SIZEPARENT to the parent's children with control-bar ids (AFX_IDW_CONTROLBAR_FIRST..
//     LAST); the subclass stays until the parent's WM_NCDESTROY. Left and right docking and floating are not
//     provided: Create refuses CBRS_ALIGN_LEFT and CBRS_ALIGN_RIGHT, and IsFloating answers FALSE.
//   - Look (classic): the client area is filled with COLOR_BTNFACE; a docked bar has a two-pixel non-client
//     border at its top, drawn as an etched line (COLOR_BTNSHADOW above COLOR_BTNHIGHLIGHT).
//   - The bar draws no buttons of its own: a caller places its own windows over the strip. SetSizes and
//     SetHeight change the strip's height.
//   - A derived bar's map routes what it handles to its own members and calls the base handlers (CWnd's for
//     WM_CREATE, WM_WINDOWPOSCHANGED, the focus and the mouse; CControlBar's for WM_NCPAINT) for the rest.
//   - A bar is used on its window's thread; its window is destroyed with the object or with its parent.
#pragma once

#include "platform/win/cwnd.h"

#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800

// Bar styles (the low word and CBRS_GRIPPER of Create's style).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// WM_SIZEPARENT's lParam: the parent's client rectangle still free; a bar takes its strip off it.
struct AFX_SIZEPARENTPARAMS {
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  CControlBar() = default;
  ~CControlBar() override = default;

  DWORD GetBarStyle() const { return m_dwStyle; }
  // Changes the bar style; a changed alignment docks the bar again.
  void SetBarStyle(DWORD style);
  BOOL IsFloating() const { return FALSE; }
  // The bar's size when docked: the given length (a horizontal bar's width) by the fixed height.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);

  // Pixels kept free around the bar's contents, inside its client area.
  int m_cxLeftBorder = 6;
  int m_cxRightBorder = 0;
  int m_cyTopBorder = 2;
  int m_cyBottomBorder = 2;
  DWORD m_dwStyle = 0;

 protected:
  // Creates the window of class "AfxControlBar" and docks it; FALSE for a missing parent or a vertical bar.
  BOOL createBar(CWnd* parent, DWORD style, UINT id);
  // The height of the contents between the borders.
  virtual int contentHeight() const = 0;

  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  void OnNcCalcSize(BOOL validRects, NCCALCSIZE_PARAMS* params);
  void OnNcPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();

  DECLARE_MESSAGE_MAP()
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar() = default;
  ~CToolBar() override = default;

  // Creates the bar as a child of `parent`, docked by the style's alignment.
  virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  // The button and image sizes; the button height sets the strip's height (a docked bar docks again).
  void SetSizes(SIZE button, SIZE image);
  // A fixed strip height instead of the one the button height gives.
  void SetHeight(int height);

  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};

 protected:
  int contentHeight() const override;

 private:
  void dockAgain();

  int fixedHeight_ = 0;  // SetHeight's height, 0 for the one the sizes give
};
