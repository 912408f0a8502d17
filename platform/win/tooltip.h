// The tooltip control ("tooltips_class32") and MFC's CToolTipCtrl: a pop-up tip window that shows a tool's
// text after the mouse has rested on the tool, in the classic look (COLOR_INFOBK, COLOR_INFOTEXT, a one-pixel
// frame).
//
//   - Tools (TOOLINFO) are named by their window (hwnd) and id (uId). With TTF_IDISHWND the id is a window handle
//     and the tool is that window; otherwise the tool is the rectangle `rect` of `hwnd`'s client area.
//   - The text is a copy of lpszText, a string resource (hinst with MAKEINTRESOURCE) or, with
//     LPSTR_TEXTCALLBACK, asked for each time the tip is about to show: TTN_NEEDTEXTA (NMTTDISPINFOA, hdr.idFrom
//     the tool's id, uFlags its flags, lParam its value) is sent through WM_NOTIFY to the tool's hwnd; the answer
//     is the string lpszText points at (it points at szText when the notification is sent), or the string
//     resource lpszText names in hinst; TTF_DI_SETITEM in the answer's uFlags keeps it as the tool's text. An
//     empty text shows no tip.
//   - The tooltip learns where the mouse is from the mouse messages relayed to it (TTM_RELAYEVENT, which MFC's
//     RelayEvent sends from a PreTranslateMessage), and from the tool windows it subclasses for TTF_SUBCLASS
//     tools (their mouse messages relayed before their own procedure runs; the subclass is removed with the tool
//     or the tooltip).
//   - Timing runs on the message clock. Once the mouse has rested on a tool for the initial delay (TTDT_INITIAL,
//     GetDoubleClickTime = 500 ms by default; a move within the tool starts it again) the tip shows below the
//     mouse (20 pixels down; TTF_CENTERTIP: centred below the tool), kept on the screen, topmost and not
//     activated, with TTN_SHOW sent first (a nonzero answer: the owner placed the window itself).
//   - The tip goes, with TTN_POP, after TTDT_AUTOPOP (10 x initial), when the mouse leaves the tool (a relayed
//     move elsewhere, or the tooltip's own check of the mouse every 100 ms), on a relayed button press (no tip
//     again until the mouse comes to another tool), on TTM_POP or TTM_ACTIVATE(FALSE); the mouse on the tip
//     itself ends it too, unless the tool has TTF_TRANSPARENT (the tip then lets the mouse through).
//   - Moving straight onto another tool while a tip shows brings its tip after TTDT_RESHOW (initial / 5).
//   - Unless TTS_ALWAYSTIP, tips show only while the tooltip's owner's top-level window is the active window.
//   - TTM_SETMAXTIPWIDTH sets a width at which the text wraps into lines (-1, the default: one line). Without
//     TTS_NOPREFIX an '&' is taken out of the text ("&&" shows one). The shown text is also the tip window's
//     window text.
//   - Not provided: tracking tips (TTF_TRACK, TTM_TRACKACTIVATE) and balloons.
//   - The class is registered for the process when the library loads. A tooltip is used on its window's thread;
//     its tools belong to the same thread.
#pragma once

#include <cstddef>

#include "platform/core/cstring.h"
#include "platform/win/cwnd.h"

#define TOOLTIPS_CLASS "tooltips_class32"

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_NEWTOOLRECTA (WM_USER + 6)
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTA
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFOA (WM_USER + 8)
#define TTM_GETTOOLINFO TTM_GETTOOLINFOA
#define TTM_SETTOOLINFOA (WM_USER + 9)
#define TTM_SETTOOLINFO TTM_SETTOOLINFOA
#define TTM_HITTESTA (WM_USER + 10)
#define TTM_HITTEST TTM_HITTESTA
#define TTM_GETTEXTA (WM_USER + 11)
#define TTM_GETTEXT TTM_GETTEXTA
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTA
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_ENUMTOOLSA (WM_USER + 14)
#define TTM_ENUMTOOLS TTM_ENUMTOOLSA
#define TTM_GETCURRENTTOOLA (WM_USER + 15)
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLA
#define TTM_WINDOWFROMPOINT (WM_USER + 16)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_SETMARGIN (WM_USER + 26)
#define TTM_GETMARGIN (WM_USER + 27)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)

struct TOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
};
using TOOLINFO = TOOLINFOA;
using TTTOOLINFOA = TOOLINFOA;
using LPTOOLINFO = TOOLINFO*;
#define TTTOOLINFOA_V1_SIZE (offsetof(TOOLINFOA, lParam))
#define TTTOOLINFOA_V2_SIZE (offsetof(TOOLINFOA, lpReserved))
#define TTTOOLINFOA_V3_SIZE (sizeof(TOOLINFOA))

struct TTHITTESTINFOA {
  HWND hwnd;
  POINT pt;
  TOOLINFOA ti;
};
using TTHITTESTINFO = TTHITTESTINFOA;
using LPTTHITTESTINFO = TTHITTESTINFO*;

#define TTN_FIRST (0U - 520U)
#define TTN_LAST (0U - 549U)
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXT TTN_NEEDTEXTA

struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOA;
using LPNMTTDISPINFO = NMTTDISPINFO*;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using TOOLTIPTEXT = TOOLTIPTEXTA;
using LPTOOLTIPTEXTA = TOOLTIPTEXTA*;
using LPTOOLTIPTEXT = TOOLTIPTEXT*;

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl() override;

  // A tip window owned by `parent` (WS_POPUP with the TTS_* style bits).
  BOOL Create(CWnd* parent, DWORD style = 0);

  // Without an id the tool is `window` itself (TTF_IDISHWND, owned by its parent); with one it is the
  // rectangle of `window` (its client area when no rectangle is given). The text id is loaded through
  // the resource chain.
  BOOL AddTool(CWnd* window, LPCSTR text = LPSTR_TEXTCALLBACK, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
  BOOL AddTool(CWnd* window, UINT textId, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* window, UINT_PTR toolId = 0);
  void RelayEvent(LPMSG message);
  void Activate(BOOL activate);
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const;
  // TTDT_AUTOMATIC with `delay`.
  void SetDelayTime(UINT delay);
  void SetDelayTime(DWORD duration, int time);
  int GetDelayTime(DWORD duration) const;
  void UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR toolId = 0);
  void UpdateTipText(UINT textId, CWnd* window, UINT_PTR toolId = 0);
  void GetText(CString& text, CWnd* window, UINT_PTR toolId = 0) const;
  BOOL GetToolInfo(TOOLINFO& info, CWnd* window, UINT_PTR toolId = 0) const;
  void SetToolInfo(TOOLINFO* info);
  void SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect);
  BOOL HitTest(CWnd* window, CPoint point, TOOLINFO* info) const;
  int GetToolCount() const;
  void Pop();
  void Update();
  COLORREF GetTipBkColor() const;
  void SetTipBkColor(COLORREF colour);
  COLORREF GetTipTextColor() const;
  void SetTipTextColor(COLORREF colour);
  void GetMargin(LPRECT rect) const;
  void SetMargin(LPRECT rect);

 protected:
  void FillInToolInfo(TOOLINFO& info, CWnd* window, UINT_PTR toolId) const;
};

namespace platform {

// What MFC's CWnd::EnableToolTips gives a window: one tooltip owned by the window, fed with the mouse
// messages its thread takes (filter, called from the window's PreTranslateMessage), whose tool is always
// the child control under the mouse: a visible child of the owner with a control id other than 0xFFFF
// (IDC_STATIC), topmost first, disabled ones included. That child becomes the only tool (TTF_IDISHWND,
// LPSTR_TEXTCALLBACK, hwnd the owner), so the owner is asked TTN_NEEDTEXTA with the child's handle as
// idFrom. The tooltip window is made on the first mouse message and destroyed with this object (or with
// the owner). Used on the owner's thread.
class ToolTipHost {
 public:
  explicit ToolTipHost(HWND owner) : owner_(owner) {}
  ~ToolTipHost();
  ToolTipHost(const ToolTipHost&) = delete;
  ToolTipHost& operator=(const ToolTipHost&) = delete;

  void enable(bool on);
  bool enabled() const { return enabled_; }
  void filter(const MSG& message);
  // The tooltip, made when missing (null when the owner is gone).
  CToolTipCtrl* control();

 private:
  HWND childAt(POINT screen) const;

  HWND owner_;
  bool enabled_ = true;
  HWND tool_ = nullptr;
  CToolTipCtrl tip_;
};

}  // namespace platform
