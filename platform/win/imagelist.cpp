// Image lists.
#include "platform/win/imagelist.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"

namespace {

// A plain record without a destructor: copies share one bitmap handle, so the bitmap is freed by
// ImageList_Remove or by the list's destructor, not when a Picture goes out of scope.
struct Picture {
  HBITMAP bitmap = nullptr;
  bool transparent = false;
  COLORREF mask = CLR_NONE;
};

struct ImageListData {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  std::vector<Picture> pictures;
  ~ImageListData() {
    for (const Picture& picture : pictures) DeleteObject(picture.bitmap);
  }
};

// One lock covers both maps and the contents of the lists. The mutex is not recursive, so a
// function that holds it must not call another one that takes it.
struct Registry {
  std::mutex lock;
  std::map<HIMAGELIST, std::unique_ptr<ImageListData>> lists;
  std::map<HIMAGELIST, CImageList*> objects;  // the CImageList attached to each handle
};

Registry& registry() {
  // Being left allocated, it can still be used by a CImageList whose destructor runs during static
  // destruction.
  static Registry* instance = new Registry;  // lives to the end of the process
  return *instance;
}

using Guard = std::lock_guard<std::mutex>;

// Takes no lock itself: the caller must hold the registry's lock for the lookup and for as long as
// it uses the pointer, since ImageList_Destroy frees the data.
ImageListData* find(HIMAGELIST list) {
  auto& lists = registry().lists;
  auto found = lists.find(list);
  return found == lists.end() ? nullptr : found->second.get();
}

// A memory DC holding `bitmap`, given back on destruction.
class BitmapDc {
 public:
  explicit BitmapDc(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ != nullptr) old_ = SelectObject(dc_, bitmap);
  }
  ~BitmapDc() {
    if (dc_ == nullptr) return;
    // The old object goes back first, so the bitmap is free to be selected into another DC and is
    // not held by the DC being deleted.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  BitmapDc(const BitmapDc&) = delete;
  BitmapDc& operator=(const BitmapDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// Cuts `image` into pictures of the list's size; answers the first new index or -1.
int addPictures(HIMAGELIST handle, HBITMAP image, bool transparent, COLORREF mask) {
  BITMAP info{};
  if (image == nullptr || GetObject(image, sizeof info, &info) == 0) return -1;
  Guard guard(registry().lock);
  ImageListData* list = find(handle);
  if (list == nullptr) return -1;
  // ImageList_Create refuses a width below 1, so this cannot divide by zero. A bitmap 50 wide in a
  // list of width 16 gives 3 pictures and leaves out the last 2 columns; one 10 wide gives 0 and
  // fails.
  const int count = info.bmWidth / list->cx;
  if (count < 1) return -1;
  // The size before adding is the first new index: a list of 4 pictures that gains 3 answers 4,
  // and the new ones are 4, 5 and 6.
  const int first = static_cast<int>(list->pictures.size());
  BitmapDc source(image);
  for (int i = 0; i < count; ++i) {
    // The source DC already holds the image, so the new bitmap takes the image's colour format; an
    // empty memory DC would give a monochrome one.
    Picture picture{CreateCompatibleBitmap(source.get(), list->cx, list->cy), transparent, mask};
    {
      // The inner scope deselects the new bitmap before its handle is stored, because GDI lets a
      // bitmap be selected into one DC at a time and ImageList_Draw will select it again.
      BitmapDc target(picture.bitmap);
      BitBlt(target.get(), 0, 0, list->cx, list->cy, source.get(), i * list->cx, 0, SRCCOPY);
    }
    list->pictures.push_back(picture);
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx < 1 || cy < 1) return nullptr;
  auto data = std::make_unique<ImageListData>();
  data->cx = cx;
  data->cy = cy;
  data->flags = flags;
  // The data's address serves as the handle and is read before the move below empties the pointer.
  // Handles are looked up as map keys, not dereferenced, so an unknown one is simply not found.
  auto handle = reinterpret_cast<HIMAGELIST>(data.get());
  Guard guard(registry().lock);
  registry().lists.emplace(handle, std::move(data));
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  // Declared before the guard, so it is destroyed after it: the bitmaps are deleted once the lock
  // has been released.
  std::unique_ptr<ImageListData> doomed;
  Guard guard(registry().lock);
  auto found = registry().lists.find(list);
  if (found == registry().lists.end()) return FALSE;
  doomed = std::move(found->second);
  registry().lists.erase(found);
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP) { return addPictures(list, image, false, CLR_NONE); }

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
  // CLR_NONE as the mask means no transparent colour, which makes this the same as ImageList_Add.
  return addPictures(list, image, mask != CLR_NONE, mask);
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  Guard guard(registry().lock);
  ImageListData* list = find(handle);
  if (list == nullptr || index < -1 || index >= static_cast<int>(list->pictures.size())) return FALSE;
  // Removing index 1 of 4 erases the range from 1 up to 2, and the old pictures 2 and 3 become 1
  // and 2, so indexes kept by callers shift.
  const auto first = index < 0 ? list->pictures.begin() : list->pictures.begin() + index;
  const auto last = index < 0 ? list->pictures.end() : first + 1;
  for (auto picture = first; picture != last; ++picture) DeleteObject(picture->bitmap);
  list->pictures.erase(first, last);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  Guard guard(registry().lock);
  ImageListData* list = find(handle);
  return list == nullptr ? 0 : static_cast<int>(list->pictures.size());
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  Guard guard(registry().lock);
  ImageListData* list = find(handle);
  if (list == nullptr || cx == nullptr || cy == nullptr) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
  Guard guard(registry().lock);
  ImageListData* list = find(handle);
  if (list == nullptr || dc == nullptr || index < 0 || index >= static_cast<int>(list->pictures.size())) return FALSE;
  const Picture& picture = list->pictures[static_cast<std::size_t>(index)];
  const bool transparent =
      picture.transparent && ((style & ILD_TRANSPARENT) != 0 || (list->flags & ILC_MASK) != 0);
  BitmapDc source(picture.bitmap);
  if (transparent)
    return TransparentBlt(dc, x, y, list->cx, list->cy, source.get(), 0, 0, list->cx, list->cy, picture.mask);
  return BitBlt(dc, x, y, list->cx, list->cy, source.get(), 0, 0, SRCCOPY);
}

// CImageList

IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  Guard guard(registry().lock);
  auto found = registry().objects.find(list);
  return found == registry().objects.end() ? nullptr : found->second;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  CBitmap bitmap;
  BITMAP info{};
  if (!bitmap.LoadBitmap(bitmapId) || bitmap.GetBitmap(&info) == 0) return FALSE;
  const UINT flags = mask != CLR_NONE ? ILC_MASK : 0;
  // The guarded division lets a cx of 0 or less reach ImageList_Create, which refuses it, instead
  // of dividing by zero here. A bitmap 64 wide with cx 16 asks for 4 pictures.
  if (!Create(cx, info.bmHeight, flags, info.bmWidth / (cx > 0 ? cx : 1), grow)) return FALSE;
  if (Add(&bitmap, mask) >= 0) return TRUE;
  // Adding fails when the bitmap is narrower than cx, for example; the new empty list is then
  // destroyed, leaving the object unattached.
  DeleteImageList();
  return FALSE;
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (list == nullptr || m_hImageList != nullptr) return FALSE;
  Guard guard(registry().lock);
  // The check and the entry in the map share one lock, so the list cannot be destroyed between
  // them.
  if (find(list) == nullptr) return FALSE;
  m_hImageList = list;
  registry().objects[list] = this;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  if (list != nullptr) {
    Guard guard(registry().lock);
    registry().objects.erase(list);
  }
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  // Detach removes the object from the map and releases the lock before ImageList_Destroy takes
  // it, so FromHandle no longer finds this object when the list goes.
  return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, image != nullptr ? static_cast<HBITMAP>(*image) : nullptr,
                       mask != nullptr ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
  return ImageList_AddMasked(m_hImageList, image != nullptr ? static_cast<HBITMAP>(*image) : nullptr, mask);
}

// An unattached object passes a null handle, which names no list: removing and drawing answer
// FALSE, adding answers -1 and the count is 0.
BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }
int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) {
  return dc != nullptr && ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, style);
}
