/*
 * Shows the print view's pages by letting that view print into a DC that measures like the printer
 * but draws on the window. SetPrintView must succeed first: it prepares the job, the preview DC
 * and the page range. Page, sheet count and zoom changes then pass through SetCurrentPage, which
 * refreshes scroll bars and toolbar and can repaint. OnDraw lays out the sheets and has drawSheet
 * run the print view's OnPrepareDC and OnPrint for them. Layout, scrolling and drawing share the
 * factor from scale(). Closing goes through the print view and ends this object.
 */
#include "platform/print/previewview.h"

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/print/framewnd.h"
#include "platform/win/dialogtemplate.h"
#include "platform/win/resources.h"
#include "platform/win/scrollbar.h"
#include "platform/win/toolbar.h"
#include "platform/display/virtualkeys.h"
#include "platform/win/msgqueue.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {

constexpr int kGap = 8;     // pixels between the window's edge and the sheets, and between sheets
constexpr int kShadow = 3;  // the sheet's shadow below and to the right
constexpr int kScaleDenom = 1000;
constexpr int kLineStep = 16;  // pixels a scroll arrow moves

// The toolbar strip: a window of its own class, docked at the top of the frame by WM_SIZEPARENT,
// forwarding its controls' commands to the frame.
constexpr char kBarClass[] = "AfxPreviewBar";

// Visibility is read from the bar's own style, so the strip also docks while the frame is still
// hidden. Its height is cut from the shared rectangle: a 30 pixel strip turns a top of 0 into 30
// for the windows laid out next.
LRESULT barProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZEPARENT: {
      auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
      RECT place{};
      ::GetWindowRect(bar, &place);
      const LONG height = place.bottom - place.top;
      if ((::GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) != 0) {
        ::MoveWindow(bar, layout->rect.left, layout->rect.top, layout->rect.right - layout->rect.left, height, TRUE);
        layout->rect.top += height;
      }
      return 0;
    }
    case WM_COMMAND:
      // As a command of the frame's own (a toolbar button is no control of the frame).
      return ::SendMessage(::GetParent(bar), WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
    default:
      return ::DefWindowProc(bar, message, wParam, lParam);
  }
}

// The static registers the class on the first call and keeps the outcome, so a failed registration
// is not tried again.
LPCSTR barClassName() {
  static const ATOM registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &barProcedure;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kBarClass;
    return RegisterClass(&wc);
  }();
  return registered != 0 ? kBarClass : nullptr;
}

// A toolbar control's state as the view's update handlers set it.
class BarControlUI : public CCmdUI {
 public:
  explicit BarControlUI(HWND control) : control_(control) { m_nID = static_cast<UINT>(::GetDlgCtrlID(control)); }
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    ::EnableWindow(control_, on);
  }
  void SetText(LPCSTR text) override { ::SetWindowText(control_, text); }

 private:
  HWND control_;
};

// Multiplies in 64 bits and rounds to the nearest, halves away from zero, for a positive denom and
// a num that is not negative: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
int mulDiv(int value, int num, int denom) {
  return static_cast<int>((static_cast<long long>(value) * num + (value >= 0 ? denom / 2 : -denom / 2)) / denom);
}

}  // namespace

// CPreviewDC

CPreviewDC::~CPreviewDC() {
  // Neither DC belongs to this object, the one being the window's and the other the print job's,
  // so both handles are cleared before a base class destructor sees them.
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
}

// `sheetOrigin` is the window pixel where the printer's pixel (0, 0) falls. Levels saved on an
// earlier output DC mean nothing on this one and are dropped.
void CPreviewDC::SetOutput(HDC output, POINT sheetOrigin, int scaleNum, int scaleDenom) {
  m_hDC = output;
  origin_ = sheetOrigin;
  scaleNum_ = scaleNum;
  scaleDenom_ = std::max(1, scaleDenom);
  savedLevels_.clear();
  mirrorAttributes();
  mirrorMapping();
}

void CPreviewDC::SetOutputDC(HDC dc) {
  m_hDC = dc;
  mirrorAttributes();
  mirrorMapping();
}

void CPreviewDC::mirrorAttributes() {
  if (m_hDC == nullptr || m_hAttribDC == nullptr) return;
  ::SetTextColor(m_hDC, ::GetTextColor(m_hAttribDC));
  ::SetBkColor(m_hDC, ::GetBkColor(m_hAttribDC));
  ::SetBkMode(m_hDC, ::GetBkMode(m_hAttribDC));
}

void CPreviewDC::ReleaseOutputDC() {
  m_hDC = nullptr;
  savedLevels_.clear();
}

// Reads the mapping back from the attribute DC, so what took effect there is what gets scaled.
// With extents of 1, origins of 0 and a scale of 160/1000, the window extent becomes 1000 and the
// viewport extent 160, and logical 600 lands 96 pixels from origin_. MM_ANISOTROPIC has to be set
// before the extents, since the fixed mapping modes ignore them.
void CPreviewDC::mirrorMapping() {
  if (m_hDC == nullptr || m_hAttribDC == nullptr) return;
  POINT windowOrg{};
  POINT viewportOrg{};
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  ::GetWindowOrgEx(m_hAttribDC, &windowOrg);
  ::GetViewportOrgEx(m_hAttribDC, &viewportOrg);
  ::GetWindowExtEx(m_hAttribDC, &windowExt);
  ::GetViewportExtEx(m_hAttribDC, &viewportExt);
  // Output pixel = origin + printer pixel * num / denom.
  ::SetMapMode(m_hDC, MM_ANISOTROPIC);
  ::SetWindowExtEx(m_hDC, windowExt.cx * scaleDenom_, windowExt.cy * scaleDenom_, nullptr);
  ::SetViewportExtEx(m_hDC, viewportExt.cx * scaleNum_, viewportExt.cy * scaleNum_, nullptr);
  ::SetWindowOrgEx(m_hDC, windowOrg.x, windowOrg.y, nullptr);
  ::SetViewportOrgEx(m_hDC, origin_.x + mulDiv(viewportOrg.x, scaleNum_, scaleDenom_),
                     origin_.y + mulDiv(viewportOrg.y, scaleNum_, scaleDenom_), nullptr);
}

// The two DCs count their saves separately, so both levels are kept as a pair and the caller sees
// the attribute DC's.
int CPreviewDC::SaveDC() {
  const int attribLevel = m_hAttribDC != nullptr ? ::SaveDC(m_hAttribDC) : 0;
  const int outputLevel = m_hDC != nullptr ? ::SaveDC(m_hDC) : 0;
  savedLevels_.emplace_back(attribLevel, outputLevel);
  return attribLevel;
}

BOOL CPreviewDC::RestoreDC(int level) {
  // A negative level counts back from the latest save, as in RestoreDC.
  auto found = savedLevels_.end();
  // -1 means the latest pair; with three saves -3 is the first and -4 fails.
  if (level < 0) {
    if (static_cast<std::size_t>(-level) > savedLevels_.size()) return FALSE;
    found = savedLevels_.end() + level;
  } else {
    found =
        std::find_if(savedLevels_.begin(), savedLevels_.end(), [&](const auto& pair) { return pair.first == level; });
  }
  if (found == savedLevels_.end()) return FALSE;
  BOOL restored = ::RestoreDC(m_hAttribDC, found->first);
  if (m_hDC != nullptr && found->second != 0) restored = ::RestoreDC(m_hDC, found->second) && restored;
  // Restoring a level also discards the later ones, in the DCs as in this list.
  savedLevels_.erase(found, savedLevels_.end());
  return restored;
}

// The mapping calls from here on change the attribute DC first and then recompute the output DC
// from it. The former value returned is the attribute DC's, so a view gets its answers in printer
// terms.
int CPreviewDC::SetMapMode(int mode) {
  const int previous = ::SetMapMode(m_hAttribDC, mode);
  mirrorMapping();
  return previous;
}

CPoint CPreviewDC::SetWindowOrg(int x, int y) {
  POINT previous{};
  ::SetWindowOrgEx(m_hAttribDC, x, y, &previous);
  mirrorMapping();
  return previous;
}

CPoint CPreviewDC::SetViewportOrg(int x, int y) {
  POINT previous{};
  ::SetViewportOrgEx(m_hAttribDC, x, y, &previous);
  mirrorMapping();
  return previous;
}

CPoint CPreviewDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{};
  ::GetViewportOrgEx(m_hAttribDC, &previous);
  return SetViewportOrg(previous.x + dx, previous.y + dy), previous;
}

CSize CPreviewDC::SetWindowExt(int x, int y) {
  SIZE previous{};
  ::SetWindowExtEx(m_hAttribDC, x, y, &previous);
  mirrorMapping();
  return previous;
}

CSize CPreviewDC::SetViewportExt(int x, int y) {
  SIZE previous{};
  ::SetViewportExtEx(m_hAttribDC, x, y, &previous);
  mirrorMapping();
  return previous;
}

CSize CPreviewDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE previous{};
  ::ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &previous);
  mirrorMapping();
  return previous;
}

CSize CPreviewDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE previous{};
  ::ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &previous);
  mirrorMapping();
  return previous;
}

// CPreviewView

CPreviewView::~CPreviewView() {
  delete m_pPreviewDC;
  delete m_pPreviewInfo;
  if (m_toolBarFont != nullptr) ::DeleteObject(m_toolBarFont);
}

BOOL CPreviewView::CreateToolBar(CFrameWnd* frame, UINT templateId) {
  const platform::DialogTemplate* bar = platform::findDialogTemplate(MAKEINTRESOURCE(templateId));
  if (bar == nullptr || barClassName() == nullptr) return FALSE;
  // The font comes first because the dialog units, and so the sizes below, are measured with it.
  // The controls go on using it, so it is kept in a member and freed by the destructor.
  m_toolBarFont = platform::createTemplateFont(*bar);
  const platform::DialogBaseUnits units = platform::measureDialogBaseUnits(m_toolBarFont);
  const RECT strip = platform::dialogUnitsToPixels(RECT{0, 0, bar->cx, bar->cy}, units);
  m_hToolBar = ::CreateWindowEx(0, kBarClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, strip.right,
                                strip.bottom, frame->m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PREVIEW_BAR)), nullptr, nullptr);
  if (m_hToolBar == nullptr) return FALSE;
  for (const platform::DialogControl& item : bar->controls) {
    const RECT place = platform::dialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, units);
    HWND control = ::CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, place.left,
                                    place.top, place.right - place.left, place.bottom - place.top, m_hToolBar,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), nullptr, nullptr);
    if (control != nullptr) ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_toolBarFont), FALSE);
  }
  return TRUE;
}

// The order matters: OnPreparePrinting supplies the printer DC that the preview DC measures with,
// and OnBeginPrinting can still change the print info, so the page values are read last. After
// FALSE there is print info but no preview DC, which is why the drawing and measuring code tests
// for null.
BOOL CPreviewView::SetPrintView(CView* printView) {
  m_pPrintView = printView;
  m_pPreviewInfo = new CPrintInfo;
  m_pPreviewInfo->m_bPreview = TRUE;
  if (!printView->OnPreparePrinting(m_pPreviewInfo)) return FALSE;
  m_pPreviewDC = new CPreviewDC;
  m_pPreviewDC->SetAttribDC(m_pPreviewInfo->m_pPD->m_pd.hDC);
  m_pPreviewDC->m_bPrinting = TRUE;
  printView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
  m_nMaxPages = std::clamp(m_pPreviewInfo->m_nNumPreviewPages, 1U, 2U);
  m_nPages = m_nMaxPages;
  m_nCurrentPage = m_pPreviewInfo->GetMinPage();
  return TRUE;
}

BOOL CPreviewView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CSize CPreviewView::paperSize() const {
  HDC printer = m_pPreviewDC != nullptr ? m_pPreviewDC->m_hAttribDC : nullptr;
  // Equals 8.5 x 11 inches at 100 dots per inch, the resolution scale() takes when there is no
  // printer DC.
  if (printer == nullptr) return {850, 1100};
  CSize paper(::GetDeviceCaps(printer, PHYSICALWIDTH), ::GetDeviceCaps(printer, PHYSICALHEIGHT));
  // A device that reports no physical size is shown by its printable area. The floor of 1 below
  // keeps scale() from dividing by 0.
  if (paper.cx <= 0 || paper.cy <= 0)
    paper = CSize(::GetDeviceCaps(printer, HORZRES), ::GetDeviceCaps(printer, VERTRES));
  return {std::max<LONG>(1, paper.cx), std::max<LONG>(1, paper.cy)};
}

CPoint CPreviewView::printableOffset() const {
  HDC printer = m_pPreviewDC != nullptr ? m_pPreviewDC->m_hAttribDC : nullptr;
  if (printer == nullptr) return {0, 0};
  return {::GetDeviceCaps(printer, PHYSICALOFFSETX), ::GetDeviceCaps(printer, PHYSICALOFFSETY)};
}

// Answers window pixels per printer pixel, in thousandths. Take a 96 dpi screen, a 600 dpi
// printer, paper of 5100 x 6600 and one sheet in a 1000 x 700 client area: actual size is 160, the
// width allows 192 and the height 103, so fit is 103. ZOOM_IN then gives 160 and ZOOM_MIDDLE (160
// + 103) / 2 = 131. Neither goes below fit, so zooming in cannot shrink a page.
std::pair<int, int> CPreviewView::scale() const {
  const CSize paper = paperSize();
  HDC printer = m_pPreviewDC != nullptr ? m_pPreviewDC->m_hAttribDC : nullptr;
  const int printerDpi = printer != nullptr ? std::max(1, ::GetDeviceCaps(printer, LOGPIXELSY)) : 100;
  HDC screen = ::GetDC(nullptr);
  const int screenDpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  ::ReleaseDC(nullptr, screen);
  const int actual = mulDiv(screenDpi, kScaleDenom, printerDpi);
  CRect client;
  GetClientRect(&client);
  const int sheets = static_cast<int>(m_nPages);
  const int fitWide =
      mulDiv(std::max(1, (client.Width() - kGap * (sheets + 1) - kShadow * sheets) / sheets), kScaleDenom, paper.cx);
  const int fitHigh = mulDiv(std::max(1, client.Height() - 2 * kGap - kShadow), kScaleDenom, paper.cy);
  const int fit = std::max(1, std::min(fitWide, fitHigh));
  switch (m_nZoomState) {
    case ZOOM_IN:
      return {std::max(actual, fit), kScaleDenom};
    case ZOOM_MIDDLE:
      return {std::max((actual + fit) / 2, fit), kScaleDenom};
    case ZOOM_OUT:
    default:
      return {fit, kScaleDenom};
  }
}

void CPreviewView::layoutSheets() {
  const CSize paper = paperSize();
  const auto [num, denom] = scale();
  const int width = mulDiv(paper.cx, num, denom);
  const int height = mulDiv(paper.cy, num, denom);
  CRect client;
  GetClientRect(&client);
  m_sheets.clear();
  const int sheets = static_cast<int>(m_nPages);
  const int total = sheets * width + (sheets - 1) * (kGap + kShadow);
  // Zoomed out, the row is centred but starts no further left than the gap; otherwise the scroll
  // offset moves it. Two sheets 485 wide in a client width of 1000 total 981, so they start at 9
  // and 505.
  int left = m_nZoomState == ZOOM_OUT ? std::max(kGap, (client.Width() - total) / 2) : kGap - m_scroll.x;
  const int top = m_nZoomState == ZOOM_OUT ? std::max(kGap, (client.Height() - height) / 2) : kGap - m_scroll.y;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    m_sheets.emplace_back(left, top, left + width, top + height);
    left += width + kGap + kShadow;
  }
}

void CPreviewView::updateScrollBars() {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const bool zoomed = m_nZoomState != ZOOM_OUT;
  const CSize paper = paperSize();
  const auto [num, denom] = scale();
  const int width = mulDiv(paper.cx, num, denom) + 2 * kGap + kShadow;
  const int height = mulDiv(paper.cy, num, denom) + 2 * kGap + kShadow;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The page is the client width, so the last position is width - client: a width of 835 in a 600
  // pixel window scrolls from 0 to 235. Zoomed out, range and page are 0, which scrollBy takes as
  // nothing to scroll.
  info.nMax = zoomed ? width - 1 : 0;
  info.nPage = static_cast<UINT>(zoomed ? client.Width() : 0);
  // Pulls the offset back into range after a scroll, a resize or a zoom step, so callers may set
  // it too far.
  m_scroll.x = zoomed ? std::clamp<int>(m_scroll.x, 0, std::max(0, width - client.Width())) : 0;
  info.nPos = m_scroll.x;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
  info.nMax = zoomed ? height - 1 : 0;
  info.nPage = static_cast<UINT>(zoomed ? client.Height() : 0);
  m_scroll.y = zoomed ? std::clamp<int>(m_scroll.y, 0, std::max(0, height - client.Height())) : 0;
  info.nPos = m_scroll.y;
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CPreviewView::updateToolBar() {
  if (m_hToolBar == nullptr) return;
  for (HWND control = ::GetWindow(m_hToolBar, GW_CHILD); control != nullptr;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    BarControlUI ui(control);
    // FALSE leaves a control without an update handler as it is, such as those for closing and
    // printing.
    ui.DoUpdate(this, FALSE);
  }
}

LRESULT CPreviewView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  updateToolBar();
  return 0;
}

void CPreviewView::SetCurrentPage(UINT page, BOOL redraw) {
  const UINT last = m_pPreviewInfo != nullptr ? m_pPreviewInfo->GetMaxPage() : page;
  const UINT first = m_pPreviewInfo != nullptr ? m_pPreviewInfo->GetMinPage() : page;
  // std::clamp needs a lower bound no greater than the upper, hence the max for a range whose last
  // page is below its first.
  m_nCurrentPage = std::clamp(page, first, std::max(first, last));
  // Two sheets show only while a second page exists.
  m_nPages = m_nZoomState == ZOOM_OUT && m_nMaxPages == 2 && m_nCurrentPage < last ? 2 : 1;
  // Needs the new m_nPages, because scale() divides the window's width by it.
  updateScrollBars();
  updateToolBar();
  if (redraw && m_hWnd != nullptr) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CPreviewView::OnDraw(CDC* dc) {
  layoutSheets();
  CRect client;
  GetClientRect(&client);
  // Comes before the null check because OnEraseBkgnd leaves the clearing of the window to this
  // fill.
  dc->FillSolidRect(&client, GetSysColor(COLOR_APPWORKSPACE));
  if (m_pPreviewInfo == nullptr || m_pPreviewDC == nullptr) return;
  const auto pageScale = scale();
  for (std::size_t sheet = 0; sheet < m_sheets.size(); ++sheet) {
    const UINT page = m_nCurrentPage + static_cast<UINT>(sheet);
    if (page > m_pPreviewInfo->GetMaxPage()) break;
    drawSheet(dc, m_sheets[sheet], page, pageScale);
    // drawSheet sets the flag and the print view may clear it. If that happens on page 4 with
    // sheets 3 and 4 showing, the last page becomes 3; on the first page the range keeps that one
    // page.
    if (!m_pPreviewInfo->m_bContinuePrinting) {
      // The document ended before this page: it has the pages before it.
      m_pPreviewInfo->SetMaxPage(std::max(m_pPreviewInfo->GetMinPage(), page - 1));
      m_pPreviewInfo->m_bContinuePrinting = TRUE;
      break;
    }
  }
}

void CPreviewView::drawSheet(CDC* dc, const CRect& sheet, UINT page, std::pair<int, int> pageScale) {
  CRect shadow = sheet;
  shadow.OffsetRect(kShadow, kShadow);
  dc->FillSolidRect(&shadow, GetSysColor(COLOR_BTNSHADOW));
  dc->FillSolidRect(&sheet, RGB(255, 255, 255));
  CRect frame = sheet;
  frame.InflateRect(1, 1);
  dc->Draw3dRect(&frame, RGB(0, 0, 0), RGB(0, 0, 0));

  m_pPreviewInfo->m_nCurPage = page;
  m_pPreviewInfo->m_bContinuePrinting = TRUE;
  // The clip keeps the page's drawing on its sheet, and the restore at the end takes clip, mapping
  // and colours off again for the next sheet.
  const int saved = ::SaveDC(dc->m_hDC);
  ::IntersectClipRect(dc->m_hDC, sheet.left, sheet.top, sheet.right, sheet.bottom);
  const CPoint offset = printableOffset();
  // The printer's (0, 0) is the corner of the printable area, not of the paper: an offset of 150
  // printer pixels at 160/1000 puts it 24 pixels inside the sheet.
  const POINT origin{sheet.left + mulDiv(offset.x, pageScale.first, pageScale.second),
                     sheet.top + mulDiv(offset.y, pageScale.first, pageScale.second)};
  m_pPreviewDC->SetOutput(dc->m_hDC, origin, pageScale.first, pageScale.second);
  // Each sheet starts from the printer DC's state, as each printed page does.
  const int printerState = ::SaveDC(m_pPreviewDC->m_hAttribDC);
  m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
  if (m_pPreviewInfo->m_bContinuePrinting) {
    HDC printer = m_pPreviewDC->m_hAttribDC;
    // Set after OnPrepareDC, so that the conversion to logical units uses the mapping the view has
    // just chosen.
    m_pPreviewInfo->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(printer, HORZRES), ::GetDeviceCaps(printer, VERTRES));
    ::DPtoLP(printer, reinterpret_cast<LPPOINT>(&m_pPreviewInfo->m_rectDraw), 2);
    m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
  }
  m_pPreviewDC->ReleaseOutputDC();
  ::RestoreDC(m_pPreviewDC->m_hAttribDC, printerState);
  ::RestoreDC(dc->m_hDC, saved);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw paints every pixel

void CPreviewView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  updateScrollBars();
}

void CPreviewView::scrollBy(int bar, UINT code, UINT position) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!::GetScrollInfo(m_hWnd, bar, &info) || info.nPage == 0) return;
  // The target may leave the range: an arrow up at 10 gives -6, which updateScrollBars turns into
  // 0, and SB_BOTTOM's nMax is brought back to the last position the same way.
  int target = info.nPos;
  switch (code) {
    case SB_LINEUP:
      target -= kLineStep;
      break;
    case SB_LINEDOWN:
      target += kLineStep;
      break;
    case SB_PAGEUP:
      target -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      target += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      target = static_cast<int>(position);
      break;
    case SB_TOP:
      target = info.nMin;
      break;
    case SB_BOTTOM:
      target = info.nMax;
      break;
    default:
      return;
  }
  (bar == SB_HORZ ? m_scroll.x : m_scroll.y) = target;
  updateScrollBars();
  Invalidate(FALSE);
}

void CPreviewView::OnHScroll(UINT code, UINT position, CScrollBar*) { scrollBy(SB_HORZ, code, position); }
void CPreviewView::OnVScroll(UINT code, UINT position, CScrollBar*) { scrollBy(SB_VERT, code, position); }

void CPreviewView::OnKeyDown(UINT key, UINT, UINT) {
  switch (key) {
    case VK_ESCAPE:
      OnPreviewClose();
      break;
    case VK_NEXT:
      OnNextPage();
      break;
    case VK_PRIOR:
      OnPrevPage();
      break;
    default:
      break;
  }
}

// Falls back to m_pOrigView when no print view is set. Callers must not touch a member once this
// returns.
void CPreviewView::OnPreviewClose() {
  CView* printView = m_pPrintView != nullptr ? m_pPrintView : m_pOrigView;
  printView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
  // This view is gone now.
}

void CPreviewView::OnPreviewPrint() {
  // The handle goes into a local first, because the members cannot be read after the close;
  // IsWindow covers a print view whose window went as well.
  HWND printView = m_pPrintView != nullptr ? m_pPrintView->m_hWnd : nullptr;
  OnPreviewClose();
  if (printView != nullptr && ::IsWindow(printView)) ::SendMessage(printView, WM_COMMAND, ID_FILE_PRINT, 0);
}

// The Page Down key gets here without the button's enabled state being asked; SetCurrentPage stops
// at the last page.
void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + 1, TRUE); }

void CPreviewView::OnPrevPage() {
  if (m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnNumPageChange() {
  m_nMaxPages = m_nMaxPages == 1 ? 2 : 1;
  SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnZoomIn() {
  if (m_nZoomState == ZOOM_IN) return;
  // Relies on the enumerators being consecutive, from ZOOM_OUT through ZOOM_MIDDLE to ZOOM_IN.
  m_nZoomState = static_cast<ZoomState>(m_nZoomState + 1);
  m_scroll = CPoint(0, 0);
  SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnZoomOut() {
  if (m_nZoomState == ZOOM_OUT) return;
  m_nZoomState = static_cast<ZoomState>(m_nZoomState - 1);
  // The scroll offset is kept here; updateScrollBars clamps it to the smaller page, or sets it to
  // 0 when zoomed out.
  SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* ui) {
  // Tests the last page on screen: with pages 4 and 5 of 5 showing, 4 + 2 - 1 is not below 5 and
  // the button is off.
  ui->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage + m_nPages - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* ui) {
  ui->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* ui) {
  // The label names what a click will do, not the present setting.
  ui->SetText(m_nMaxPages == 2 ? "One Page" : "Two Page");
  ui->Enable(m_nZoomState == ZOOM_OUT && m_pPreviewInfo != nullptr &&
             m_pPreviewInfo->GetMaxPage() > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* ui) { ui->Enable(m_nZoomState != ZOOM_IN); }

void CPreviewView::OnUpdateZoomOut(CCmdUI* ui) { ui->Enable(m_nZoomState != ZOOM_OUT); }
