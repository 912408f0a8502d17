// Image lists: a bitmap resource cut into pictures of the list's width, the handle's life, and the calls
// that refuse a bad index or a handle that names no list.
#include "platform/win/imagelist.h"

#include <gtest/gtest.h>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/messages.h"
#include "tests/platform/win/picturestrip.h"

namespace {

using commctrltest::twoPictures;

TEST(ImageLists, ABitmapResourceIsCutIntoPicturesOfTheGivenWidth) {
  platform::setBitmapResourceLoader([](LPCSTR nameOrId) -> HBITMAP {
    return nameOrId == MAKEINTRESOURCE(154) ? twoPictures() : nullptr;
  });
  CImageList pictures;
  ASSERT_TRUE(pictures.Create(154, 8, 1, RGB(255, 255, 255)));
  EXPECT_EQ(pictures.GetImageCount(), 2);
  int cx = 0;
  int cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(pictures, &cx, &cy));
  EXPECT_EQ(cx, 8);
  EXPECT_EQ(cy, 12);
  EXPECT_EQ(CImageList::FromHandle(pictures), &pictures);
  EXPECT_FALSE(CImageList().Create(155, 8, 1, CLR_NONE));  // no such bitmap
  EXPECT_FALSE(ImageList_Draw(pictures, 2, nullptr, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(pictures.Remove(0));
  EXPECT_EQ(pictures.GetImageCount(), 1);
  EXPECT_FALSE(pictures.Remove(1));
  HIMAGELIST handle = pictures.Detach();
  EXPECT_EQ(CImageList::FromHandle(handle), nullptr);
  EXPECT_TRUE(ImageList_Destroy(handle));
  EXPECT_FALSE(ImageList_Destroy(handle));
  EXPECT_EQ(ImageList_Add(handle, nullptr, nullptr), -1);
  platform::setBitmapResourceLoader(nullptr);
}

}  // namespace
