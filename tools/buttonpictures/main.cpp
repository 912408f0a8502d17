// Draws the framework's button pictures: one set of four (normal, pressed, hover, disabled) for each
// caption, 75 x 23 pixels, in the classic look and the dialog font, written as 24-bit BMP files named
// <set>_<state>.bmp into the folder given. The four outer corners are pure red, the colour the picture
// buttons leave transparent.
//
//   buttonpictures host/resources/pictures
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"

namespace {

constexpr int kWidth = 75;
constexpr int kHeight = 23;
constexpr COLORREF kTransparent = RGB(255, 0, 0);

struct PictureSet {
  const char* file;     // the files' first name part
  const char* caption;  // '&' marks the access key
};

constexpr PictureSet kSets[] = {
    {"ok", "&OK"}, {"cancel", "&Cancel"}, {"details", "&Details"}, {"yes", "&Yes"}, {"no", "&No"},
};

enum class State { normal, pressed, hover, disabled };

struct StateName {
  State state;
  const char* name;
};

constexpr StateName kStates[] = {
    {State::normal, "normal"}, {State::pressed, "pressed"}, {State::hover, "hover"}, {State::disabled, "disabled"},
};

void drawFace(HDC dc, State state) {
  RECT face{0, 0, kWidth, kHeight};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  if (state == State::hover) {
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
  }
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (state == State::pressed ? DFCS_PUSHED : 0u));
}

void drawCaption(HDC dc, const char* caption, State state) {
  RECT content{3, 3, kWidth - 3, kHeight - 3};
  if (state == State::pressed) OffsetRect(&content, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (state != State::disabled) {
    DrawText(dc, caption, -1, &content, format);
    return;
  }
  RECT extent = content;
  DrawText(dc, caption, -1, &extent, format | DT_CALCRECT);
  const int x = content.left + (content.right - content.left - (extent.right - extent.left)) / 2;
  const int y = content.top + (content.bottom - content.top - (extent.bottom - extent.top)) / 2;
  DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(caption), 0, x, y, extent.right - extent.left,
            extent.bottom - extent.top, DST_PREFIXTEXT | DSS_DISABLED);
}

void markCorners(HDC dc) {
  for (int x : {0, kWidth - 1}) {
    for (int y : {0, kHeight - 1}) SetPixel(dc, x, y, kTransparent);
  }
}

BITMAPINFOHEADER pictureHeader() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kWidth;
  header.biHeight = kHeight;  // bottom-up, as a BMP file keeps its rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(((kWidth * 3 + 3) / 4) * 4 * kHeight);
  return header;
}

// A file header, the bitmap header and the rows.
bool writeBmp(const std::string& path, const BITMAPINFOHEADER& header, const void* rows) {
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + header.biSizeImage;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(static_cast<const char*>(rows), header.biSizeImage);
  return static_cast<bool>(out);
}

bool writePicture(const std::string& path, const char* caption, State state) {
  BITMAPINFO info{};
  info.bmiHeader = pictureHeader();
  void* rows = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &rows, nullptr, 0);
  if (bitmap == nullptr) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  HGDIOBJ oldFont = SelectObject(dc, font);

  drawFace(dc, state);
  drawCaption(dc, caption, state);
  markCorners(dc);
  GdiFlush();

  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  const bool written = writeBmp(path, info.bmiHeader, rows);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  setenv("PLATFORM_DISPLAY", "headless", 1);
  const std::string folder = std::string(argv[1]) + "/";
  for (const PictureSet& set : kSets) {
    for (const StateName& state : kStates) {
      const std::string path = folder + set.file + "_" + state.name + ".bmp";
      if (!writePicture(path, set.caption, state.state)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
