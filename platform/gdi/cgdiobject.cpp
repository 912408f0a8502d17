/*
 * Wraps GDI handles in C++ objects that own them, and turns bare handles back into objects. Each
 * creation call hands the new handle to adopt, which passes it to Attach; Attach stores it in
 * m_hObject and registers the object in the current ObjectMap. The typed FromHandle functions look
 * up that same map and cast the result. Detach undoes both halves of Attach, and DeleteObject,
 * which the destructor also runs, goes through Detach first, so the map entry and m_hObject change
 * together.
 */
#include "platform/gdi/cgdiobject.h"

#include <cstring>

#include "platform/core/lasterror.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/handlemap.h"
#include "platform/gdi/syscolors.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

using ObjectMap = platform::gdi::HandleMap<CGdiObject, HGDIOBJ>;

// A temporary object of the class that matches the handle's kind.
std::unique_ptr<CGdiObject> makeTemporary(HGDIOBJ handle) {
  // A handle of any kind not listed, such as an extended pen, becomes a plain CGdiObject.
  std::unique_ptr<CGdiObject> object;
  switch (::GetObjectType(handle)) {
    case OBJ_PEN: object = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: object = std::make_unique<CBrush>(); break;
    case OBJ_FONT: object = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: object = std::make_unique<CBitmap>(); break;
    case OBJ_REGION: object = std::make_unique<CRgn>(); break;
    default: object = std::make_unique<CGdiObject>(); break;
  }
  // The field is set directly because Attach would register the temporary as the handle's owner.
  // The destructor deletes whatever m_hObject still holds, so the handle has to be taken out
  // before a temporary is destroyed.
  object->m_hObject = handle;
  return object;
}

// The cast is unchecked: the handle must be of the kind Typed stands for, and an object already
// attached to it must really be a Typed.
template <class Typed>
Typed* typedFromHandle(HGDIOBJ handle) {
  return static_cast<Typed*>(CGdiObject::FromHandle(handle));
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return ObjectMap::current().fromHandle(handle, makeTemporary); }

void CGdiObject::DeleteTempMap() { ObjectMap::current().deleteTemporary(); }

// On FALSE the handle stays with the caller, unlike adopt, which deletes a handle it cannot store.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (handle == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = handle;
  ObjectMap::current().attach(handle, this);
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle != nullptr) ObjectMap::current().detach(handle, this);
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  // Detaching first removes the map entry while the handle is still valid, so a later object that
  // gets the same handle value cannot be confused with this one. The object ends up empty even if
  // the deletion fails.
  HGDIOBJ handle = Detach();
  return handle != nullptr ? ::DeleteObject(handle) : FALSE;
}

BOOL CGdiObject::adopt(HGDIOBJ handle) {
  if (handle == nullptr) return FALSE;
  // Nobody else knows the new handle, so it would leak if not deleted here. Calling CreatePen on a
  // CPen that already has a pen creates a second pen, deletes it and keeps the first.
  if (m_hObject != nullptr) {
    ::DeleteObject(handle);
    return FALSE;
  }
  return Attach(handle);
}

int CGdiObject::GetObject(int count, LPVOID buffer) const { return ::GetObject(m_hObject, count, buffer); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }
BOOL CGdiObject::CreateStockObject(int index) {
  HGDIOBJ stock = ::GetStockObject(index);
  // Bypasses adopt so that a shared stock object is not deleted when this object is already in
  // use.
  return stock != nullptr && m_hObject == nullptr ? Attach(stock) : FALSE;
}
BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

// A constructor cannot report failure; the object is then left with a null m_hObject, which
// callers can test.
CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
CPen* CPen::FromHandle(HPEN handle) { return typedFromHandle<CPen>(handle); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return adopt(::CreatePen(style, width, color)); }
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return adopt(::CreatePenIndirect(pen)); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
CBrush::CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return typedFromHandle<CBrush>(handle); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return adopt(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return adopt(::CreateHatchBrush(hatch, color)); }
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap != nullptr ? adopt(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return adopt(::CreateBrushIndirect(brush)); }
BOOL CBrush::CreateSysColorBrush(int index) {
  // The shared brush serves only to reject an invalid index. The object gets a brush of its own,
  // fixed to the colour read now, because it will delete its handle.
  if (GetSysColorBrush(index) == nullptr) return FALSE;
  return CreateSolidBrush(GetSysColor(index));
}

CFont* CFont::FromHandle(HFONT handle) { return typedFromHandle<CFont>(handle); }
BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return adopt(::CreateFontIndirect(font)); }
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR face) {
  return adopt(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                            outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc) {
  LOGFONT log{};
  log.lfCharSet = DEFAULT_CHARSET;
  // Holds tenths of a point for now; CreatePointFontIndirect replaces it with a logical height.
  log.lfHeight = pointSize;
  // Copying at most LF_FACESIZE - 1 characters keeps the last zero of the cleared structure as
  // terminator. A null face leaves the name empty.
  if (face != nullptr) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&log, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc) {
  if (font == nullptr) return FALSE;
  HDC measuring = dc != nullptr ? dc->m_hAttribDC : CreateCompatibleDC(nullptr);
  LOGFONT log = *font;
  // Tenths of a point to device pixels, then to the DC's logical units.
  POINT points[2] = {{0, 0}, {0, ::GetDeviceCaps(measuring, LOGPIXELSY) * font->lfHeight / 720}};
  ::DPtoLP(measuring, points, 2);
  // Subtracting the converted origin cancels any window or viewport offset, and abs covers mapping
  // modes whose y axis points up. The negative sign asks for character height rather than cell
  // height, so 16 pixels in MM_TEXT become -16.
  log.lfHeight = -std::abs(points[1].y - points[0].y);
  // Only the DC created here is deleted; a caller's DC is left alone.
  if (dc == nullptr) DeleteDC(measuring);
  return CreateFontIndirect(&log);
}

CBitmap* CBitmap::FromHandle(HBITMAP handle) { return typedFromHandle<CBitmap>(handle); }
BOOL CBitmap::LoadBitmap(UINT id) {
  // The id travels as a pointer value in place of a name, and only its low 16 bits are kept.
  return adopt(platform::loadBitmapResource(reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id)))));
}
BOOL CBitmap::LoadBitmap(LPCSTR name) { return adopt(platform::loadBitmapResource(name)); }
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return adopt(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) { return adopt(::CreateBitmapIndirect(bitmap)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return dc != nullptr ? adopt(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}
DWORD CBitmap::GetBitmapBits(DWORD count, LPVOID bits) const {
  return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(count), bits));
}
DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
  return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), count, bits));
}

CRgn* CRgn::FromHandle(HRGN handle) { return typedFromHandle<CRgn>(handle); }
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  return adopt(::CreateRectRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return adopt(::CreateRectRgnIndirect(rect)); }
void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  ::SetRectRgn(static_cast<HRGN>(m_hObject), left, top, right, bottom);
}
void CRgn::SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
// The result replaces the region this object already holds; no new handle is created, so the
// object must have a region beforehand, for instance from CreateRectRgn.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  return ::CombineRgn(static_cast<HRGN>(m_hObject), a != nullptr ? static_cast<HRGN>(a->m_hObject) : nullptr,
                      b != nullptr ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}
// RGN_COPY reads only the first source, hence the null second one.
int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
BOOL CRgn::EqualRgn(const CRgn* other) const {
  return other != nullptr && ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(other->m_hObject));
}
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }
int CRgn::GetRgnBox(LPRECT box) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), box); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
BOOL CRgn::RectInRegion(LPCRECT rect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), rect); }
