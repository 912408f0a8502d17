// The MFC GDI object classes: CGdiObject and its typed kinds CPen, CBrush, CFont, CBitmap and CRgn.
//
// An object owns the handle it created or attached: its destructor deletes it (DeleteObject), Detach lets
// go of it. FromHandle answers the object attached to a handle on the calling thread, or a temporary one
// owned by the thread, valid until CGdiObject::DeleteTempMap (the message loop calls it when idle) or the
// thread's end; temporary objects never delete their handle. Copying is deleted. Creation functions
// answer FALSE (and keep the object empty) on failure or when the object already holds a handle.
#pragma once

#include "platform/core/cobject.h"
#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/region.h"

class CDC;

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)

 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  ~CGdiObject() override;

  operator HGDIOBJ() const { return m_hObject; }  // NOLINT: as in MFC
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  static CGdiObject* FromHandle(HGDIOBJ handle);
  static void DeleteTempMap();
  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  BOOL DeleteObject();

  int GetObject(int count, LPVOID buffer) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int index);
  BOOL UnrealizeObject();
  bool operator==(const CGdiObject& other) const { return m_hObject == other.m_hObject; }
  bool operator!=(const CGdiObject& other) const { return m_hObject != other.m_hObject; }

  HGDIOBJ m_hObject = nullptr;

 protected:
  // Takes a newly created handle; FALSE (deleting it) when the object already holds one.
  BOOL adopt(HGDIOBJ handle);
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color);
  static CPen* FromHandle(HPEN handle);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT: as in MFC
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* pen);
  int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
};

class CBitmap;

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush() = default;
  explicit CBrush(COLORREF color);
  CBrush(int hatch, COLORREF color);
  explicit CBrush(CBitmap* bitmap);
  static CBrush* FromHandle(HBRUSH handle);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT: as in MFC
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* brush);
  // A new solid brush of a system colour (deleted with the object, unlike GetSysColorBrush's).
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

 public:
  static CFont* FromHandle(HFONT handle);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT: as in MFC
  BOOL CreateFontIndirect(const LOGFONT* font);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCSTR face);
  // A font of `pointSize` tenths of a point, its height in the logical units of `dc` (the screen when null).
  BOOL CreatePointFont(int pointSize, LPCSTR face, CDC* dc = nullptr);
  // As CreatePointFont with lfHeight in tenths of a point.
  BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  static CBitmap* FromHandle(HBITMAP handle);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT: as in MFC
  // A bitmap resource through the resource chain (platform::loadBitmapResource).
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCSTR name);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateBitmapIndirect(const BITMAP* bitmap);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  DWORD GetBitmapBits(DWORD count, LPVOID bits) const;
  DWORD SetBitmapBits(DWORD count, const void* bits);
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  static CRgn* FromHandle(HRGN handle);
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }  // NOLINT: as in MFC
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(LPCRECT rect);
  void SetRectRgn(int left, int top, int right, int bottom);
  void SetRectRgn(LPCRECT rect);
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* source);
  BOOL EqualRgn(const CRgn* other) const;
  int OffsetRgn(int dx, int dy);
  int OffsetRgn(POINT offset) { return OffsetRgn(offset.x, offset.y); }
  int GetRgnBox(LPRECT box) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  BOOL RectInRegion(LPCRECT rect) const;
};
