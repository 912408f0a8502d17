// Icons: drawn through their AND mask and XOR image (colour and monochrome), their records copied both ways,
// their handles, and DrawState of an icon at its natural size and embossed.
#include "platform/gdi/icons.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/lasterror.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "tests/platform/gdi/pixels.h"

using gditest::MemoryCanvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 1-bit bitmap from rows of '#' (1, white) and '.' (0, black).
HBITMAP monochrome(const std::vector<std::string>& rows) {
  const int width = static_cast<int>(rows[0].size());
  const int rowBytes = ((width + 15) / 16) * 2;
  std::vector<unsigned char> bits(static_cast<std::size_t>(rowBytes) * rows.size(), 0);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (int x = 0; x < width; ++x) {
      if (rows[y][static_cast<std::size_t>(x)] == '#')
        bits[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
  }
  return CreateBitmap(width, static_cast<int>(rows.size()), 1, 1, bits.data());
}

// A colour bitmap of one colour, with black where `rows` has '.'.
HBITMAP colour(const std::vector<std::string>& rows, COLORREF ink) {
  MemoryCanvas canvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), gditest::black);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') SetPixel(canvas.dc(), static_cast<int>(x), static_cast<int>(y), ink);
    }
  }
  HBITMAP copy = CreateBitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1, 32, nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(to, copy);
  BitBlt(to, 0, 0, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), canvas.dc(), 0, 0, SRCCOPY);
  SelectObject(to, previous);
  DeleteDC(to);
  return copy;
}

// A 4 x 3 colour icon: red on its left half, transparent on its right half.
HICON halfRedIcon() {
  HBITMAP mask = monochrome({"..##", "..##", "..##"});
  HBITMAP image = colour({"##..", "##..", "##.."}, kRed);
  ICONINFO info{TRUE, 0, 0, mask, image};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(image);
  return icon;
}

TEST(Icons, AColourIconShowsItsImageWhereTheMaskIsBlack) {
  HICON icon = halfRedIcon();
  ASSERT_NE(icon, nullptr);
  MemoryCanvas canvas(6, 5, kBlue);
  EXPECT_TRUE(DrawIcon(canvas.dc(), 1, 1, icon));
  EXPECT_EQ(canvas.picture(kRed),
            "......\n"
            ".##...\n"
            ".##...\n"
            ".##...\n"
            "......\n");
  EXPECT_EQ(canvas.count(kBlue), 30 - 6) << "the transparent half keeps the target";
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Icons, AMonochromeIconHasItsMaskAndImageInOneBitmap) {
  // Upper half the AND mask, lower half the XOR image: black, white, target, inverted target.
  HBITMAP both = monochrome({"..##", "..##", ".#.#", ".#.#"});
  ICONINFO info{TRUE, 0, 0, both, nullptr};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(both);
  ASSERT_NE(icon, nullptr);
  SIZE size{};
  ASSERT_TRUE(platform::iconSize(icon, size));
  EXPECT_EQ(size.cx, 4);
  EXPECT_EQ(size.cy, 2);
  MemoryCanvas canvas(4, 2, kBlue);
  EXPECT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.at(0, 0), gditest::black);
  EXPECT_EQ(canvas.at(1, 0), gditest::white);
  EXPECT_EQ(canvas.at(2, 0), kBlue);
  EXPECT_EQ(canvas.at(3, 0), RGB(255, 255, 0)) << "the target inverted";
  DestroyIcon(icon);
}

TEST(Icons, GetIconInfoAnswersCopiesAndHandlesAreChecked) {
  HICON icon = halfRedIcon();
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  BITMAP mask{};
  BITMAP image{};
  ASSERT_NE(GetObject(info.hbmMask, sizeof mask, &mask), 0);
  ASSERT_NE(GetObject(info.hbmColor, sizeof image, &image), 0);
  EXPECT_EQ(mask.bmBitsPixel, 1);
  EXPECT_EQ(image.bmWidth * 10 + image.bmHeight, 43);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  MemoryCanvas canvas(4, 3, kBlue);
  EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon)) << "the icon keeps its own bitmaps";
  EXPECT_EQ(canvas.count(kRed), 6);
  EXPECT_TRUE(DestroyIcon(icon));
  SetLastError(0);
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, icon));
  ICONINFO noMask{TRUE, 0, 0, nullptr, nullptr};
  EXPECT_EQ(CreateIconIndirect(&noMask), nullptr);
}

TEST(Icons, DrawStateDrawsAnIconAtItsSizeAndEmbossesItDisabled) {
  HICON icon = halfRedIcon();
  MemoryCanvas plain(6, 5, kBlue);
  EXPECT_TRUE(DrawState(plain.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 0, 0, DST_ICON));
  EXPECT_EQ(plain.count(kRed), 6);
  MemoryCanvas disabled(6, 5, kBlue);
  EXPECT_TRUE(DrawState(disabled.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 0, 0,
                        DST_ICON | DSS_DISABLED));
  EXPECT_EQ(disabled.count(kRed), 0);
  EXPECT_GT(disabled.count(GetSysColor(COLOR_BTNSHADOW)), 0);
  // The shadow over the 6 image pixels, and its highlight one pixel right and down adds 4 more.
  EXPECT_EQ(disabled.count(kBlue), 30 - 10) << "the transparent half stays the target";
  DestroyIcon(icon);
}

}  // namespace
