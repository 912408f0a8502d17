/*
 * Wraps HDCs in CDC objects and forwards drawing calls to the GDI functions. A CDC carries two
 * handles, an output DC that is drawn on and an attribute DC that answers most queries; they are
 * equal after Attach and can be set apart. State setters go to both through onBoth, so that
 * measuring and drawing agree. Attach and Detach keep the handle map in step with the object. The
 * window DC classes get their handle from the window hooks and must detach it before the CDC
 * destructor runs, since that one deletes whatever handle is left.
 */
#include "platform/gdi/cdc.h"

#include "platform/gdi/handlemap.h"

// CDC can be created by its runtime class; the other three need a window in their constructors and
// so get run-time type information only.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

using DCMap = platform::gdi::HandleMap<CDC, HDC>;

// Builds the wrapper that FromHandle asks the map for. The handles are set directly because Attach
// would register the object in the map as an attached one.
std::unique_ptr<CDC> makeTemporary(HDC handle) {
  auto dc = std::make_unique<CDC>();
  dc->m_hDC = handle;
  dc->m_hAttribDC = handle;
  return dc;
}

// Lets the callers below pass a null object through as a null handle.
HGDIOBJ handleOf(const CGdiObject* object) { return object != nullptr ? object->m_hObject : nullptr; }

}  // namespace

// Deletes the DC still held in m_hDC, whichever way it got there. A handle that belongs to someone
// else has to be taken out first with Detach or ReleaseOutputDC.
CDC::~CDC() {
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc) { return DCMap::current().fromHandle(dc, makeTemporary); }

void CDC::DeleteTempMap() { DCMap::current().deleteTemporary(); }

// Refuses a null handle and an object that already holds a DC, so an attached handle is not
// overwritten. On success both roles point at the same DC.
BOOL CDC::Attach(HDC dc) {
  if (dc == nullptr || m_hDC != nullptr) return FALSE;
  m_hDC = dc;
  m_hAttribDC = dc;
  DCMap::current().attach(dc, this);
  return TRUE;
}

// Clears both handles but answers only the output DC. An attribute DC that was set apart is
// dropped without being deleted, so its owner must still hold it. The map entry is removed while
// m_hDC is still set, and a second call answers null.
HDC CDC::Detach() {
  HDC dc = m_hDC;
  if (dc != nullptr) DCMap::current().detach(dc, this);
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  return dc;
}

// These four swap one role at a time and leave the handle map as it is. Setting an attribute DC
// different from the output DC is what makes the two-DC branches in this class take effect.
void CDC::SetAttribDC(HDC dc) { m_hAttribDC = dc; }
void CDC::SetOutputDC(HDC dc) { m_hDC = dc; }
void CDC::ReleaseAttribDC() { m_hAttribDC = nullptr; }
void CDC::ReleaseOutputDC() { m_hDC = nullptr; }

// Call this on a CDC that holds no DC yet, because Attach refuses a second one. A null argument
// asks for a memory DC compatible with the screen, and a failed creation comes back as FALSE
// through Attach's null check.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
  return Attach(::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr));
}

// Detaching first removes the map entry before the handle dies, so the map does not keep a wrapper
// for a deleted DC.
BOOL CDC::DeleteDC() {
  HDC dc = Detach();
  return dc != nullptr ? ::DeleteDC(dc) : FALSE;
}

// A shared handle is saved once, by the first branch. When the handles differ both are saved and
// the output DC's level is answered, or 0 when there is no DC at all.
int CDC::SaveDC() {
  int level = 0;
  if (m_hAttribDC != nullptr) level = ::SaveDC(m_hAttribDC);
  if (m_hDC != m_hAttribDC && m_hDC != nullptr) level = ::SaveDC(m_hDC);
  return level;
}

// The same level goes to both DCs, so an absolute level suits both only while their save stacks
// are equally deep; a relative one such as -1 does not depend on that. The attribute DC is
// restored even if the output DC failed, and the answer is TRUE only if every restore made
// succeeded.
BOOL CDC::RestoreDC(int level) {
  BOOL restored = TRUE;
  if (m_hDC != m_hAttribDC && m_hDC != nullptr) restored = ::RestoreDC(m_hDC, level);
  if (m_hAttribDC != nullptr) restored = ::RestoreDC(m_hAttribDC, level) && restored;
  return restored;
}

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

// Selects into both DCs when they differ and answers the attribute DC's previous object; the
// output DC's answer counts only when there is no attribute DC. The typed overloads below all go
// through here.
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  HGDIOBJ previous = nullptr;
  if (m_hDC != m_hAttribDC && m_hDC != nullptr) previous = ::SelectObject(m_hDC, object);
  if (m_hAttribDC != nullptr) previous = ::SelectObject(m_hAttribDC, object);
  return previous;
}

// As in MFC, the object answered may be a temporary wrapper made by FromHandle. Use it to select
// the old object back during the same piece of drawing, and do not store it.
CPen* CDC::SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(SelectObject(handleOf(pen)))); }
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(handleOf(brush))));
}
CFont* CDC::SelectObject(CFont* font) { return CFont::FromHandle(static_cast<HFONT>(SelectObject(handleOf(font)))); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(handleOf(bitmap))));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) { return CGdiObject::FromHandle(SelectObject(handleOf(object))); }
// A region sets the clip instead of replacing a selected object, so this overload answers the
// region's complexity code and there is nothing to select back.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }
CGdiObject* CDC::SelectStockObject(int index) { return CGdiObject::FromHandle(SelectObject(::GetStockObject(index))); }

// The four current-object queries read the output DC, unlike the attribute getters below, which
// read the attribute DC.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

namespace {

// Sets a value on the output DC and the attribute DC (when apart) and answers the attribute DC's answer.
template <class Result, class Call>
Result onBoth(HDC output, HDC attribute, Call call) {
  // Stays zero when both handles are null. Equal handles get a single call, which matters for
  // relative changes: OffsetViewportOrg by 5 must move the origin by 5, not 10.
  Result result{};
  if (output != attribute && output != nullptr) result = call(output);
  if (attribute != nullptr) result = call(attribute);
  return result;
}

// A Win32 setter of one value applied to both DCs.
template <class Result, class Value>
Result setOnBoth(HDC output, HDC attribute, Result (*set)(HDC, Value), Value value) {
  // Value is deduced from the setter and from the argument, so the two types must agree exactly.
  return onBoth<Result>(output, attribute, [=](HDC dc) { return set(dc, value); });
}

}  // namespace

// The setters from here to SetMapMode change both DCs and answer the attribute DC's old value.
// Each getter reads the attribute DC, so a value that was set and read back agrees even when the
// DCs differ.
COLORREF CDC::SetTextColor(COLORREF color) { return setOnBoth(m_hDC, m_hAttribDC, ::SetTextColor, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return setOnBoth(m_hDC, m_hAttribDC, ::SetBkColor, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::SetBkMode(int mode) { return setOnBoth(m_hDC, m_hAttribDC, ::SetBkMode, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetROP2(int mode) { return setOnBoth(m_hDC, m_hAttribDC, ::SetROP2, mode); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::SetPolyFillMode(int mode) { return setOnBoth(m_hDC, m_hAttribDC, ::SetPolyFillMode, mode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
int CDC::SetStretchBltMode(int mode) { return setOnBoth(m_hDC, m_hAttribDC, ::SetStretchBltMode, mode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT align) { return setOnBoth(m_hDC, m_hAttribDC, ::SetTextAlign, align); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
int CDC::SetTextCharacterExtra(int extra) { return setOnBoth(m_hDC, m_hAttribDC, ::SetTextCharacterExtra, extra); }
int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }

int CDC::SetMapMode(int mode) { return setOnBoth(m_hDC, m_hAttribDC, ::SetMapMode, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }

namespace {

using PointChange = BOOL (*)(HDC, int, int, LPPOINT);
using ExtentChange = BOOL (*)(HDC, int, int, LPSIZE);
using ExtentScale = BOOL (*)(HDC, int, int, int, int, LPSIZE);

// Adapts the Ex functions, which report the old point through a pointer, to onBoth, which wants a
// returned value. The point starts at (0, 0), so that is the answer if the call writes nothing.
CPoint changePoint(HDC output, HDC attribute, PointChange change, int x, int y) {
  return onBoth<CPoint>(output, attribute, [=](HDC dc) {
    POINT previous{0, 0};
    change(dc, x, y, &previous);
    return CPoint(previous);
  });
}

// The same adaptation for window and viewport extents.
CSize changeExtent(HDC output, HDC attribute, ExtentChange change, int x, int y) {
  return onBoth<CSize>(output, attribute, [=](HDC dc) {
    SIZE previous{0, 0};
    change(dc, x, y, &previous);
    return CSize(previous);
  });
}

CSize scaleExtent(HDC output, HDC attribute, ExtentScale scale, int xNum, int xDenom, int yNum, int yDenom) {
  return onBoth<CSize>(output, attribute, [=](HDC dc) {
    SIZE previous{0, 0};
    scale(dc, xNum, xDenom, yNum, yDenom, &previous);
    return CSize(previous);
  });
}

// Reads one DC only; callers pass the attribute DC, except GetBrushOrg.
CPoint readPoint(HDC dc, BOOL (*read)(HDC, LPPOINT)) {
  POINT value{0, 0};
  read(dc, &value);
  return CPoint(value);
}

CSize readExtent(HDC dc, BOOL (*read)(HDC, LPSIZE)) {
  SIZE value{0, 0};
  read(dc, &value);
  return CSize(value);
}

}  // namespace

CPoint CDC::SetWindowOrg(int x, int y) { return changePoint(m_hDC, m_hAttribDC, ::SetWindowOrgEx, x, y); }
CPoint CDC::GetWindowOrg() const { return readPoint(m_hAttribDC, ::GetWindowOrgEx); }
CPoint CDC::OffsetWindowOrg(int dx, int dy) { return changePoint(m_hDC, m_hAttribDC, ::OffsetWindowOrgEx, dx, dy); }
CPoint CDC::SetViewportOrg(int x, int y) { return changePoint(m_hDC, m_hAttribDC, ::SetViewportOrgEx, x, y); }
CPoint CDC::GetViewportOrg() const { return readPoint(m_hAttribDC, ::GetViewportOrgEx); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  return changePoint(m_hDC, m_hAttribDC, ::OffsetViewportOrgEx, dx, dy);
}
CSize CDC::SetWindowExt(int x, int y) { return changeExtent(m_hDC, m_hAttribDC, ::SetWindowExtEx, x, y); }
CSize CDC::GetWindowExt() const { return readExtent(m_hAttribDC, ::GetWindowExtEx); }
CSize CDC::SetViewportExt(int x, int y) { return changeExtent(m_hDC, m_hAttribDC, ::SetViewportExtEx, x, y); }
CSize CDC::GetViewportExt() const { return readExtent(m_hAttribDC, ::GetViewportExtEx); }
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  return scaleExtent(m_hDC, m_hAttribDC, ::ScaleWindowExtEx, xNum, xDenom, yNum, yDenom);
}
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  return scaleExtent(m_hDC, m_hAttribDC, ::ScaleViewportExtEx, xNum, xDenom, yNum, yDenom);
}

void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hAttribDC, points, count); }
// Treats the rectangle as two points, (left, top) and (right, bottom), relying on RECT being four
// LONGs in that order. A mapping with a flipped axis can leave top greater than bottom, because
// nothing is normalised here.
void CDC::LPtoDP(LPRECT rect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::LPtoDP(LPSIZE size) const {
  // A size has no position, so it is converted as the distance between two mapped points, which
  // cancels the origins. With a viewport origin of 10 and a scale of 2, a cx of 100 maps to 10 and
  // 210, giving 200.
  POINT points[2] = {{0, 0}, {size->cx, size->cy}};
  ::LPtoDP(m_hAttribDC, points, 2);
  // The absolute value keeps the size positive when the mapping mode flips an axis.
  size->cx = std::abs(points[1].x - points[0].x);
  size->cy = std::abs(points[1].y - points[0].y);
}
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hAttribDC, points, count); }
void CDC::DPtoLP(LPRECT rect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPSIZE size) const {
  // The reverse conversion uses the same two-point distance, so the origins cancel here too.
  POINT points[2] = {{0, 0}, {size->cx, size->cy}};
  ::DPtoLP(m_hAttribDC, points, 2);
  size->cx = std::abs(points[1].x - points[0].x);
  size->cy = std::abs(points[1].y - points[0].y);
}

// The brush origin matters only where brushes are painted, so the null attribute handle restricts
// the change to the output DC. GetBrushOrg reads it from there as well.
CPoint CDC::SetBrushOrg(int x, int y) { return changePoint(m_hDC, nullptr, ::SetBrushOrgEx, x, y); }
CPoint CDC::GetBrushOrg() const { return readPoint(m_hDC, ::GetBrushOrgEx); }

int CDC::SelectClipRgn(CRgn* region) {
  // The cast gives the argument the HRGN type that setOnBoth needs to match ::SelectClipRgn. A
  // null region removes the clip region.
  HRGN handle = region != nullptr ? static_cast<HRGN>(region->m_hObject) : nullptr;
  return setOnBoth(m_hDC, m_hAttribDC, ::SelectClipRgn, handle);
}
int CDC::SelectClipRgn(CRgn* region, int mode) {
  HRGN handle = region != nullptr ? static_cast<HRGN>(region->m_hObject) : nullptr;
  // ExtSelectClipRgn takes three arguments and does not fit setOnBoth, hence the lambda. In Win32
  // a null region is accepted only with RGN_COPY.
  return onBoth<int>(m_hDC, m_hAttribDC, [handle, mode](HDC dc) { return ::ExtSelectClipRgn(dc, handle, mode); });
}
// Clip changes reach both DCs, but GetClipBox, PtVisible and RectVisible ask the output DC, since
// that is where the drawing gets clipped.
int CDC::GetClipBox(LPRECT box) const { return ::GetClipBox(m_hDC, box); }
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  return onBoth<int>(m_hDC, m_hAttribDC, [=](HDC dc) { return ::IntersectClipRect(dc, left, top, right, bottom); });
}
int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  return onBoth<int>(m_hDC, m_hAttribDC, [=](HDC dc) { return ::ExcludeClipRect(dc, left, top, right, bottom); });
}
int CDC::OffsetClipRgn(int dx, int dy) {
  return onBoth<int>(m_hDC, m_hAttribDC, [=](HDC dc) { return ::OffsetClipRgn(dc, dx, dy); });
}
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

CPoint CDC::MoveTo(int x, int y) { return changePoint(m_hDC, m_hAttribDC, ::MoveToEx, x, y); }
BOOL CDC::LineTo(int x, int y) {
  // Only the output DC draws the line and moves its own position. The attribute DC is moved to the
  // end point by hand, because GetCurrentPosition and the answer of MoveTo come from it.
  if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}
CPoint CDC::GetCurrentPosition() const { return readPoint(m_hAttribDC, ::GetCurrentPositionEx); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  return ::RoundRect(m_hDC, left, top, right, bottom, cornerWidth, cornerHeight);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(handleOf(brush))); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(handleOf(brush))); }
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }

// Fills by drawing no text with an opaque background, which needs no brush. The background colour
// of the output DC stays changed afterwards, so a caller that still needs the old one must set it
// again.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Turns position and size into edges; a negative cx or cy gives a rectangle with swapped edges,
  // which Draw3dRect makes use of.
  RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// The top and left lines stop one pixel short, so the corners they share with the right and bottom
// lines take bottomRight. Those two are given as -1 wide or high from the outer edge: with x 10
// and cx 20 the right line runs from 30 back to 29, covering column 29. This counts on the opaque
// fill accepting swapped edges.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  return ::FillRgn(m_hDC, static_cast<HRGN>(handleOf(region)), static_cast<HBRUSH>(handleOf(brush)));
}
BOOL CDC::PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, static_cast<HRGN>(handleOf(region))); }
BOOL CDC::InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, static_cast<HRGN>(handleOf(region))); }

// Each DrawState overload adds its own DST_ type to the flags, so callers pass the DSS_ state
// flags and leave the type out. The bitmap handle travels in the LPARAM that other types use for
// text or callback data.
BOOL CDC::DrawState(CPoint point, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush) {
  return ::DrawState(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, point.x, point.y, size.cx, size.cy,
                     flags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint point, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush) {
  return DrawState(point, size, static_cast<HBITMAP>(handleOf(bitmap)), flags, static_cast<HBRUSH>(handleOf(brush)));
}
BOOL CDC::DrawState(CPoint point, CSize size, LPCSTR text, UINT flags, BOOL prefixText, int textLength, HBRUSH brush) {
  // prefixText chooses whether an ampersand marks the underlined letter or is drawn as it stands.
  // A textLength of 0 has DrawState measure the null-terminated string itself.
  return ::DrawState(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(textLength), point.x,
                     point.y, size.cx, size.cy, flags | (prefixText ? DST_PREFIXTEXT : DST_TEXT));
}
BOOL CDC::DrawState(CPoint point, CSize size, const CString& text, UINT flags, BOOL prefixText, int textLength,
                    HBRUSH brush) {
  return DrawState(point, size, text.GetString(), flags, prefixText, textLength, brush);
}
BOOL CDC::DrawState(CPoint point, CSize size, DRAWSTATEPROC callback, LPARAM data, UINT flags, HBRUSH brush) {
  return ::DrawState(m_hDC, brush, callback, data, 0, point.x, point.y, size.cx, size.cy, flags | DST_COMPLEX);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
// The pixels are read from the source's output DC, not its attribute DC. A null source is passed
// on for raster operations that use no source.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, xSrc, ySrc, rop);
}
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, xSrc, ySrc, srcWidth,
                      srcHeight, rop);
}
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx) {
  return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
}
int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
  return ::DrawText(m_hDC, text, count, rect, format);
}
// Measures with the attribute DC, whose font and mapping can differ from the output DC's when the
// two are apart. GetOutputTextExtent measures with the DC that is drawn on; the two text metrics
// functions are split the same way.
CSize CDC::GetTextExtent(LPCSTR text, int count) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32(m_hAttribDC, text, count, &size);
  return CSize(size);
}
CSize CDC::GetOutputTextExtent(LPCSTR text, int count) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32(m_hDC, text, count, &size);
  return CSize(size);
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hAttribDC, metrics); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
int CDC::GetTextFace(int count, LPSTR face) const { return ::GetTextFace(m_hAttribDC, count, face); }
int CDC::GetTextFace(CString& face) const {
  // Zeroed so that the result is an empty string if the call writes nothing. LF_FACESIZE includes
  // the terminating null.
  char name[LF_FACESIZE] = {};
  int length = ::GetTextFace(m_hAttribDC, LF_FACESIZE, name);
  face = name;
  return length;
}

// The brush is built on the first call and shared by all later ones. It is not freed here, so
// callers must neither delete it nor detach its handle.
CBrush* CDC::GetHalftoneBrush() {
  static CBrush* const halftone = [] {
    // Rows alternate 0x55 and 0xAA: every other pixel, shifted each row.
    WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    // One WORD per row, because 8 one-bit pixels take one byte and rows are padded to an even
    // count. Both bytes of each word are equal, so byte order does not matter.
    HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
    auto* brush = new CBrush;
    brush->Attach(::CreatePatternBrush(pattern));
    ::DeleteObject(pattern);
    return brush;
  }();
  return halftone;
}

// If beginPaint answers no DC, the object stays unattached and m_hDC remains null. The window and
// m_ps are kept because endPaint needs the same pair.
CPaintDC::CPaintDC(CWnd* window) {
  const platform::WindowDCHooks& hooks = platform::windowDCHooks();
  m_hWnd = hooks.handleOf(window);
  HDC dc = hooks.beginPaint(m_hWnd, &m_ps);
  if (dc != nullptr) Attach(dc);
}

CPaintDC::~CPaintDC() {
  // Detach has to come first: the CDC destructor runs after this one and would otherwise call
  // DeleteDC on a DC that endPaint gives back.
  Detach();
  platform::windowDCHooks().endPaint(m_hWnd, &m_ps);
}

namespace {

// Attaches the DC a window hook answers for the window of `object`; answers the window.
HWND attachWindowDC(CDC& dc, CWnd* object, HDC (*get)(HWND)) {
  // The window is answered even when no DC was obtained; the caller stores it because releaseDC
  // needs it together with the handle.
  HWND window = platform::windowDCHooks().handleOf(object);
  if (HDC handle = get(window); handle != nullptr) dc.Attach(handle);
  return window;
}

void releaseWindowDC(CDC& dc, HWND window) {
  // Detaching leaves m_hDC null, so the CDC destructor that follows deletes nothing. If no DC was
  // attached there is nothing to release.
  if (HDC handle = dc.Detach(); handle != nullptr) platform::windowDCHooks().releaseDC(window, handle);
}

}  // namespace

// Differs from CWindowDC only in the hook that supplies the DC; both release it through the same
// releaseDC hook.
CClientDC::CClientDC(CWnd* window) { m_hWnd = attachWindowDC(*this, window, platform::windowDCHooks().getDC); }
CClientDC::~CClientDC() { releaseWindowDC(*this, m_hWnd); }

CWindowDC::CWindowDC(CWnd* window) { m_hWnd = attachWindowDC(*this, window, platform::windowDCHooks().getWindowDC); }
CWindowDC::~CWindowDC() { releaseWindowDC(*this, m_hWnd); }
