// The MFC device context classes: CDC over an HDC, and CPaintDC, CClientDC and CWindowDC, which get their
// DC from the window system through the hooks of platform/gdi/surfacedc.h.
//
// A CDC owns the DC it created (CreateCompatibleDC) or attached: its destructor calls DeleteDC. FromHandle
// answers the calling thread's attached object or a temporary one, valid until CDC::DeleteTempMap (the
// message loop calls it when idle) or the thread's end. The output DC (m_hDC) and the attribute DC
// (m_hAttribDC) are the same DC here except where SetAttribDC/SetOutputDC set them apart: drawing goes to
// the output DC, state queries and measuring to the attribute DC. The members returning CGdiObject
// pointers answer temporary objects for handles no object is attached to. A CDC is used by one thread at
// a time. CPaintDC, CClientDC and CWindowDC hold no DC (m_hDC null) while the window system has not
// installed its hooks or the window is unknown.
#pragma once

#include "platform/core/cobject.h"
#include "platform/core/cstring.h"
#include "platform/core/geometry.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/surfacedc.h"
#include "platform/gdi/text.h"

class CWnd;

class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)

 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  ~CDC() override;

  operator HDC() const { return m_hDC; }  // NOLINT: as in MFC
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC dc);
  static void DeleteTempMap();
  BOOL Attach(HDC dc);
  HDC Detach();
  virtual void SetAttribDC(HDC dc);
  virtual void SetOutputDC(HDC dc);
  virtual void ReleaseAttribDC();
  virtual void ReleaseOutputDC();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  BOOL IsPrinting() const { return m_bPrinting; }

  virtual int SaveDC();
  virtual BOOL RestoreDC(int level);
  int GetDeviceCaps(int index) const;

  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  virtual CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  int SelectObject(CRgn* region);
  CGdiObject* SelectObject(CGdiObject* object);
  HGDIOBJ SelectObject(HGDIOBJ object);
  virtual CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  virtual COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  virtual COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const;
  int SetTextCharacterExtra(int extra);
  int GetTextCharacterExtra() const;

  virtual int SetMapMode(int mode);
  int GetMapMode() const;
  virtual CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint GetWindowOrg() const;
  CPoint OffsetWindowOrg(int dx, int dy);
  virtual CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  CPoint GetViewportOrg() const;
  virtual CPoint OffsetViewportOrg(int dx, int dy);
  virtual CSize SetWindowExt(int x, int y);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  CSize GetWindowExt() const;
  virtual CSize SetViewportExt(int x, int y);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  CSize GetViewportExt() const;
  virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
  virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void LPtoDP(LPSIZE size) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;
  void DPtoLP(LPSIZE size) const;
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
  CPoint GetBrushOrg() const;

  virtual int SelectClipRgn(CRgn* region);
  int SelectClipRgn(CRgn* region, int mode);
  virtual int GetClipBox(LPRECT box) const;
  virtual int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
  virtual int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
  virtual int OffsetClipRgn(int dx, int dy);
  virtual BOOL PtVisible(int x, int y) const;
  BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
  virtual BOOL RectVisible(LPCRECT rect) const;

  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  BOOL RoundRect(LPCRECT rect, POINT corner) {
    return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
  }

  void FillRect(LPCRECT rect, CBrush* brush);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void InvertRect(LPCRECT rect);
  // Fills with a colour through the background colour, which keeps that colour afterwards.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // A one-pixel frame: top and left in one colour, bottom and right in the other.
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT rect);
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
  BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
  BOOL FillRgn(CRgn* region, CBrush* brush);
  BOOL PaintRgn(CRgn* region);
  BOOL InvertRgn(CRgn* region);
  BOOL DrawState(CPoint point, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);
  BOOL DrawState(CPoint point, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush = nullptr);
  BOOL DrawState(CPoint point, CSize size, LPCSTR text, UINT flags, BOOL prefixText = TRUE, int textLength = 0,
                 HBRUSH brush = nullptr);
  BOOL DrawState(CPoint point, CSize size, const CString& text, UINT flags, BOOL prefixText = TRUE,
                 int textLength = 0, HBRUSH brush = nullptr);
  BOOL DrawState(CPoint point, CSize size, DRAWSTATEPROC callback, LPARAM data, UINT flags, HBRUSH brush = nullptr);

  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  DWORD rop);
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(POINT point, COLORREF color) { return SetPixel(point.x, point.y, color); }
  BOOL SetPixelV(int x, int y, COLORREF color);

  virtual BOOL TextOut(int x, int y, LPCSTR text, int count);
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
  }
  virtual int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
  CSize GetTextExtent(LPCSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  CSize GetOutputTextExtent(LPCSTR text, int count) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetOutputTextExtent(text, text.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
  BOOL GetOutputTextMetrics(LPTEXTMETRIC metrics) const;
  int GetTextFace(int count, LPSTR face) const;
  int GetTextFace(CString& face) const;

  // A 50% grey dither brush, owned by the process (for drag rectangles).
  static CBrush* GetHalftoneBrush();

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  BOOL m_bPrinting = FALSE;
};

// The DC of a window's WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};

// The DC of a window's client area (GetDC; the screen for a null window), released on destruction.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// The DC of a whole window, frame included (GetWindowDC), released on destruction.
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)

 public:
  explicit CWindowDC(CWnd* window);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
