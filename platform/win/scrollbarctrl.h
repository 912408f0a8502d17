// The SCROLLBAR window class and MFC's CScrollBar: a scroll bar as a control of its own, horizontal (SBS_HORZ)
// or vertical (SBS_VERT), drawn over its whole client area in the classic look.
//
//   - It keeps the same range, page and position as a window's own bars (platform/win/scrollbar.h), with the
//     position kept within [nMin, nMax - max(nPage - 1, 0)]; SetScrollInfo, GetScrollInfo, SetScrollPos,
//     SetScrollRange and EnableScrollBar with SB_CTL reach it as SBM_* messages. The range starts empty (0..0).
//   - The control never hides itself: a range with nothing to scroll shows no thumb, and with
//     SIF_DISABLENOSCROLL disables the arrows.
//   - SBM_SETPOS answers the previous position, SBM_SETRANGE and SBM_SETRANGEREDRAW too; SBM_GETRANGE fills the
//     two LPINTs of wParam and lParam.
//   - A press on an arrow tells the parent SB_LINEUP / SB_LINEDOWN (SB_LINELEFT / SB_LINERIGHT), on the track
//     SB_PAGEUP / SB_PAGEDOWN, on the thumb SB_THUMBTRACK as it is dragged (GetScrollInfo's SIF_TRACKPOS answers
//     the dragged position) and SB_THUMBPOSITION at the release; every press ends with SB_ENDSCROLL. A press
//     gives a WS_TABSTOP control the focus.
//   - With the focus the arrow keys tell the line codes, Page Up/Down the page codes, Home and End SB_TOP and
//     SB_BOTTOM, and the key's release SB_ENDSCROLL.
//   - Each code goes to the parent as WM_HSCROLL or WM_VSCROLL with the control's handle in lParam (MFC offers it
//     to the CScrollBar first); the parent moves the position.
//   - WM_GETDLGCODE answers DLGC_WANTARROWS. The parent may choose the track's brush with WM_CTLCOLORSCROLLBAR.
//   - SBS_TOPALIGN / SBS_BOTTOMALIGN (horizontal) and SBS_LEFTALIGN / SBS_RIGHTALIGN (vertical) give the control
//     the standard thickness at that edge of the rectangle it is created with.
//   - Not built: size boxes (SBS_SIZEBOX, SBS_SIZEGRIP).
//   - The class is registered for the whole process (CS_GLOBALCLASS) when the library loads. A scroll bar is used
//     on its window's thread.
#pragma once

#include "platform/win/cwnd.h"
#include "platform/win/scrollbar.h"

// Scroll bar styles.
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L
#define SBS_SIZEGRIP 0x0010L

#define WC_SCROLLBAR "ScrollBar"

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)

 public:
  CScrollBar() = default;
  ~CScrollBar() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetScrollPos() const;
  int SetScrollPos(int position, BOOL redraw = TRUE);
  void GetScrollRange(LPINT minimum, LPINT maximum) const;
  void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
  int GetScrollLimit();
  BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);
  void ShowScrollBar(BOOL show = TRUE);
};
