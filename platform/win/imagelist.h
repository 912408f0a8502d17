// Image lists (HIMAGELIST) and MFC's CImageList: a row of pictures of one size, drawn by index, for the common
// controls (the list view's header row draws its column pictures from one).
//
//   - ImageList_Add cuts a bitmap into pictures of the list's width, left to right (a narrower rest is dropped);
//     a mask bitmap given to it is not read (the pictures are then opaque).
//   - ImageList_AddMasked does the same and marks its colour as transparent for ILD_TRANSPARENT drawing (and for
//     ILD_NORMAL under ILC_MASK).
//   - The pictures are copies: the caller keeps and frees its bitmap.
//   - Failures answer -1 / FALSE / null: a handle that names no image list, a size below 1, an index out of
//     range, a bitmap that does not read.
//   - Any thread may use an image list (each call is atomic); the handle lives until ImageList_Destroy.
#pragma once

#include "platform/core/cobject.h"
#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

class CBitmap;
class CDC;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Answer the index of the first picture added.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1: every picture
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

// Owns the image list it created or attached (its destructor destroys it; Detach first to keep it).
// FromHandle answers the object attached to a handle, or null when none is (no temporary objects).
// Objects are used on the thread that made them.
class CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)

 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: as in MFC
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  static CImageList* FromHandle(HIMAGELIST list);

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // The pictures of a bitmap resource (cx wide each, as tall as the bitmap), `mask` transparent
  // (CLR_NONE: none).
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF mask);
  BOOL Remove(int index);
  int GetImageCount() const;
  BOOL Draw(CDC* dc, int index, POINT point, UINT style);
};
