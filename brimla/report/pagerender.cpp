/*
 * Draws one page of a finished report onto a device context from its spool file. printPage works
 * out the margins, then has a PageRenderer draw pictures, then text lines or labels, then the
 * barcodes of the side file. Places are computed in thousandths of an inch with y counted
 * downwards, and are negated when handed to the device context. Both files are read at computed
 * byte offsets, so a page can be drawn without drawing the ones before it. Layout values come from
 * a PageSetup captured beforehand, not from the report's globals.
 */
#include "brimla/report/pagerender.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "brimla/data/amounts.h"
#include "brimla/data/configlookup.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/spoolfiles.h"
#include "platform/core/fileapi.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/metafile.h"
#include "platform/win/barcodectrl.h"

// Both nudges are in hundredths of an inch; printPage multiplies them by 10.
std::int16_t printNudgeRight = 0;
std::int16_t printNudgeDown = 0;

PageSetup PageSetup::capture(jexDialog* dialog) {
  PageSetup setup;
  setup.dialog = dialog;
  setup.nudgeRight = printNudgeRight;
  setup.nudgeDown = printNudgeDown;
  setup.pageLength = reportPageLength;
  setup.lineTotal = reportLineTotal;
  // The :: is needed because PageSetup has members of the same names, which would otherwise be
  // found first.
  setup.sectionLines = ::sectionLines;
  setup.sectionWidth = ::sectionWidth;
  setup.labels = labelGeometry;
  return setup;
}

namespace {

constexpr int nudgeScale = 10;  // hundredths of an inch to thousandths
constexpr int unitsPerInch = 1000;
constexpr int sixteenthsPerInch = 16;
constexpr double inchesPerMetre = 39.36;
// 2834 / 39.36 is about 72.
constexpr long defaultPixelsPerMetre = 2834;  // 72 pixels per inch
constexpr int pictureNameLength = 8;
// The two resolutions lie side by side in a BMP header, four bytes each, so readResolutions gets
// both with one read of 8 bytes.
constexpr int xResolutionOffset = 38;
constexpr int yResolutionOffset = 42;
constexpr double hundredthsOfMmPerInch = 2540.0;
constexpr std::int16_t readOnlyMode = 0;

// A file opened for reading into a file-table slot, closed at the end of its scope; a file that does not
// open leaves the slot -1.
class ReadFile {
 public:
  explicit ReadFile(const std::string& path) {
    // An empty path is not even tried; a report without a side file just yields a closed ReadFile.
    if (path.empty() || openFile(path.c_str(), readOnlyMode, slot_) != FS_OK) slot_ = -1;
  }
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;
  ~ReadFile() {
    if (slot_ >= 0) closeFile(slot_);
  }

  bool isOpen() const { return slot_ >= 0; }
  // Reads `length` bytes at a byte offset; false on any failure, a short read included. The report's files
  // are complete once it is printed and nobody writes or locks them, so the reads need no lock of the record
  // layer and may come from the file's mapping.
  bool readAt(std::int64_t offset, void* buffer, std::uint16_t length) const {
    if (slot_ < 0 || length == 0 || offset < 0 || fileTable[slot_].file == nullptr) return false;
    DWORD read = 0;
    return platform::readFileAt(fileTable[slot_].file->m_hFile, static_cast<ULONGLONG>(offset), buffer, length, &read,
                                platform::TransferGuard::unchecked, platform::ReadFrom::mapping) != FALSE &&
           read == length;
  }

 private:
  std::int16_t slot_ = -1;
};

// The height of the DC's current font.
int textHeight(CDC* dc) {
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  return metrics.tmHeight;
}

bool isReadable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

std::int32_t littleEndian32(const unsigned char* bytes) {
  // The bytes are widened to unsigned first, so a top byte of 0x80 or more does not shift into the
  // sign. 12 0B 00 00 (hexadecimal) gives 2834.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

int bigEndian16(const unsigned char* bytes) { return bytes[0] << 8 | bytes[1]; }

// A picture's name names a file of its folder only: no path separator and no "..".
bool isPlainPictureName(const char* name) {
  // The name comes from the layout's data and is appended to a folder path, so it must not lead
  // out of that folder.
  return std::strpbrk(name, "/\\") == nullptr && std::strstr(name, "..") == nullptr;
}

// A picture's file in a folder: the folder as configured (blank: the working folder) and the 8-character name,
// trimmed, and ".BMP".
std::string picturePath(const char* folderKey, const char* name) {
  const std::string folder = getConfigValue(folderKey);
  char path[400];
  // Exactly eight characters of the name are used; trimming then drops its padding, so "LOGO    "
  // becomes LOGO.BMP.
  std::snprintf(path, sizeof path, "%s%8.8s", folder.c_str(), name);
  trimBoth(path);
  std::string picture(path);
  picture += ".BMP";
  return picture;
}

// The resolutions of a BMP file, pixels per metre, 0 counting as 72 pixels per inch.
bool readResolutions(const std::string& path, long& x, long& y) {
  ReadFile file(path);
  unsigned char bytes[8];
  if (!file.readAt(xResolutionOffset, bytes, sizeof bytes)) return false;
  x = littleEndian32(bytes);
  y = littleEndian32(bytes + yResolutionOffset - xResolutionOffset);
  // pixelsToUnits divides by the resolution, so a zero must not get through.
  if (x == 0) x = defaultPixelsPerMetre;
  if (y == 0) y = defaultPixelsPerMetre;
  return true;
}

// Pixels at a resolution as thousandths of an inch, truncated.
int pixelsToUnits(long pixels, long pixelsPerMetre) {
  // 720 pixels at 2834 per metre give 720000 / 72.002, truncated to 9999.
  return static_cast<int>(static_cast<double>(pixels) * unitsPerInch /
                          (static_cast<double>(pixelsPerMetre) / inchesPerMetre));
}

// The barcode control's symbology for a side-file style; -1 for a style that leaves it.
LONG symbologyOf(std::uint8_t style) {
  static constexpr LONG codes[] = {9, 10, 0, 4, 5, 11, 12, 6, 7, 13, 3};
  // Style 1 maps to the first code. Since 0 is itself a code in the table, "no change" has to be
  // -1.
  return style >= 1 && style <= std::size(codes) ? codes[style - 1] : -1;
}

// The bars' colour for a side-file colour; CLR_INVALID for one that leaves it.
COLORREF colourOf(std::uint8_t colour) {
  // COLORREF keeps red in the lowest byte, so entry 1 is red and entry 3 is blue.
  static constexpr COLORREF colours[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
  return colour < std::size(colours) ? colours[colour] : CLR_INVALID;
}

// One page being drawn: the files it reads and the barcode being placed.
class PageRenderer {
 public:
  // The setup is kept by reference and must outlive the renderer. The side file's path is derived
  // from the spool file's.
  PageRenderer(const PageSetup& setup, CDC* dc, const char* spoolFile)
      : setup_(setup), dc_(dc), printFile_(spoolFile), barcodeFile_(barcodeFilePath(spoolFile)) {}

  void applyPrinterOffsets(int& left, int& top, bool usePhysicalMargins) const;
  void drawPictures(int page) const;
  void printTextLines(int page, int linesPerPage, int lineWidth, int left, int top) const;
  void printLabels(int page, const LOGFONT* labelFontBase) const;
  void drawBarcodes(int page, int left, int top);

 private:
  bool isLabels() const { return setup_.labels.isLabels(); }
  void drawBitmap(HBITMAP bitmap, long xPixelsPerMetre, long yPixelsPerMetre, int x, int y) const;
  bool getLabelLine(int page, int row, int column, int line, char* text) const;
  // The labels' own margins from the paper's edge.
  POINT labelOrigin() const;
  int barcodeX(int left) const;
  int barcodeY(int top) const;
  void drawBarcode(int x, int y);
  void configureBarcode();
  CWnd* barcodeControl() const { return setup_.dialog != nullptr ? setup_.dialog->getBarcodeControl() : nullptr; }
  // The dialog that hears the control's refusals: the control's parent, or the job's dialog.
  jexDialog& refusalListener(CWnd* control) const;
  void playPicture(CWnd* control, int x, int y) const;

  const PageSetup& setup_;
  CDC* dc_;
  ReadFile printFile_;
  ReadFile barcodeFile_;
  // Filled by drawBarcodes and read by barcodeX, barcodeY and configureBarcode, so those are valid
  // only while a record is current.
  BarcodeRecord currentBarcode_;
  // Set and checked to be positive in drawBarcodes before barcodeX and barcodeY divide by it.
  std::int32_t barcodeLinesPerPage_ = 0;
  int lineHeight_ = 0;
};

// Drawing starts at the corner of the printable area, while margins are meant from the paper's
// edge, so the unprintable strip is subtracted: a margin of 500 with an offset of 250 becomes 250.
// usePhysicalMargins leaves the margins as given, and a page length of 0 drops them altogether.
void PageRenderer::applyPrinterOffsets(int& left, int& top, bool usePhysicalMargins) const {
  CSize offset(dc_->GetDeviceCaps(PHYSICALOFFSETX), dc_->GetDeviceCaps(PHYSICALOFFSETY));
  // Device capabilities are in device pixels; the margins are in logical units.
  dc_->DPtoLP(&offset);
  if (setup_.pageLength == 0) {
    left = 0;
    top = 0;
  } else if (!usePhysicalMargins) {
    left -= offset.cx;
    top -= offset.cy;
  }
}

void PageRenderer::drawPictures(int page) const {
  for (const unsigned char* entry : pictureTable) {
    char name[pictureNameLength + 1] = {};
    std::memcpy(name, entry, pictureNameLength);
    // A blank name ends the table, whereas an unusable name or file only skips its own entry.
    if (isBlank(name)) break;
    if (!isPlainPictureName(name)) continue;
    std::string path = picturePath("AUSER", name);
    // The company's folder wins; the general picture folder is tried only when no readable file is
    // there.
    if (!isReadable(path)) path = picturePath("PIC_PATH", name);
    if (!isReadable(path)) continue;
    int x = bigEndian16(entry + 8);
    int y = bigEndian16(entry + 10);
    applyPrinterOffsets(x, y, false);
    const char selector = static_cast<char>(entry[13]);
    // 'F' prints on the first page only, 'S' on every page but the first, any other letter on all
    // pages.
    if ((selector == 'F' && page != 1) || (selector == 'S' && page == 1)) continue;
    long xResolution = 0;
    long yResolution = 0;
    if (!readResolutions(path, xResolution, yResolution)) continue;
    HBITMAP bitmap = platform::loadBitmapFile(path, true);
    if (bitmap == nullptr) continue;
    drawBitmap(bitmap, xResolution, yResolution, x, -y);
    DeleteObject(bitmap);
    // Text drawn later must not paint its background over the picture.
    dc_->SetBkMode(TRANSPARENT);
  }
}

void PageRenderer::drawBitmap(HBITMAP bitmap, long xPixelsPerMetre, long yPixelsPerMetre, int x, int y) const {
  BITMAP described{};
  if (GetObject(bitmap, sizeof described, &described) == 0) return;
  // The colour table sits right behind the header, with room for the 256 entries an 8-bit bitmap
  // needs; GetDIBits fills it.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  BITMAPINFOHEADER& header = info.header;
  header.biSize = sizeof header;
  header.biWidth = described.bmWidth;
  header.biHeight = described.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(described.bmBitsPixel * described.bmPlanes);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(described.bmWidthBytes) * static_cast<DWORD>(described.bmHeight);
  header.biXPelsPerMeter = xPixelsPerMetre;
  header.biYPelsPerMeter = yPixelsPerMetre;
  // An 8-bit bitmap has 1 << 8 = 256 colours; above 8 bits there is no table.
  header.biClrUsed = header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
  // Rows of the DIB form (four-byte aligned), the colour table copied with them.
  const std::size_t stride = ((static_cast<std::size_t>(described.bmWidth) * header.biBitCount + 31) / 32) * 4;
  std::vector<unsigned char> bits(
      std::max<std::size_t>(stride * static_cast<std::size_t>(described.bmHeight), header.biSizeImage));
  HDC screen = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(described.bmHeight), bits.data(),
                             reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteDC(screen);
  if (rows == 0) return;
  // The size on paper follows from the file's resolution, not from the device's.
  const int width = pixelsToUnits(described.bmWidth, xPixelsPerMetre);
  const int height = pixelsToUnits(described.bmHeight, yPixelsPerMetre);
  // The height is negative because logical y grows upwards: the picture hangs down from its top
  // edge at y.
  StretchDIBits(dc_->m_hDC, x, y, width, -height, 0, 0, described.bmWidth, described.bmHeight, bits.data(),
                reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

void PageRenderer::printTextLines(int page, int linesPerPage, int lineWidth, int left, int top) const {
  const int width = std::clamp(lineWidth, 0, reportLineCapacity);
  // Each spool line is stored at fixed length with two bytes after the text, so the width must be
  // the one the file was written with.
  const auto recordLength = static_cast<std::uint16_t>(width + 2);
  const int height = textHeight(dc_);
  const std::int32_t lines = linesPerPage >= 1 ? linesPerPage : setup_.lineTotal;
  const std::int64_t first = static_cast<std::int64_t>(page - 1) * std::max(linesPerPage, 0);
  char record[reportLineSize];
  for (std::int32_t i = 1; i <= lines; ++i) {
    if (!printFile_.readAt((first + i - 1) * recordLength, record, recordLength) || record[0] == '\0') break;
    dc_->TextOut(left, -(top + (i - 1) * height), record, static_cast<int>(strnlen(record, width)));
  }
}

POINT PageRenderer::labelOrigin() const {
  int left = setup_.labels.leftMargin;
  int top = setup_.labels.topMargin;
  applyPrinterOffsets(left, top, false);
  return POINT{left, top};
}

void PageRenderer::printLabels(int page, const LOGFONT* labelFontBase) const {
  const LabelGeometry& labels = setup_.labels;
  const POINT origin = labelOrigin();
  // Declared outside the block so that it lives until RestoreDC has selected the previous font
  // again; a font must not be deleted while selected.
  CFont labelFont;
  int savedState = 0;
  if (labelFontBase != nullptr) {
    savedState = dc_->SaveDC();
    LOGFONT font = *labelFontBase;
    // 12 points make 12 * 1000 / 72 = 166. The negative sign asks for character height instead of
    // cell height.
    font.lfHeight = -(labels.fontPoints * unitsPerInch / 72);
    labelFont.CreateFontIndirect(&font);
    dc_->SelectObject(&labelFont);
  }
  const int height = textHeight(dc_);
  char text[256 + 1];
  for (int row = 0; row < labels.labelsDown; ++row) {
    for (int column = 0; column < labels.labelsAcross; ++column) {
      for (int line = 0; line < setup_.sectionLines; ++line) {
        // One unreadable line is skipped and the remaining labels are still tried.
        if (!getLabelLine(page, row, column, line, text)) continue;
        // Labels are placed by their own pitch: from an origin of 250, width 2500 and gap 125 put
        // column 2 at 250 + 2 * 2625 = 5500.
        dc_->TextOut(
            origin.x + column * (labels.labelWidth + labels.horizontalGap),
            -(origin.y + row * (labels.labelHeight + labels.verticalGap) + line * (height + labels.lineSpacing)), text,
            setup_.sectionWidth);
      }
    }
  }
  if (labelFontBase != nullptr) dc_->RestoreDC(savedState);
}

bool PageRenderer::getLabelLine(int page, int row, int column, int line, char* text) const {
  const LabelGeometry& labels = setup_.labels;
  // One spool line holds the same line of all labels in a row, plus two bytes: 3 labels of width
  // 40 make 122.
  const std::int64_t recordLength = std::int64_t{setup_.sectionWidth} * labels.labelsAcross + 2;
  const std::int64_t index =
      std::int64_t{page - 1} * labels.labelsDown * setup_.sectionLines + row * setup_.sectionLines + line;
  const std::int64_t offset = index * recordLength + std::int64_t{column} * setup_.sectionWidth;
  if (!printFile_.readAt(offset, text, setup_.sectionWidth)) return false;
  text[setup_.sectionWidth] = '\0';
  return true;
}

void PageRenderer::drawBarcodes(int page, int left, int top) {
  if (!barcodeFile_.isOpen() || barcodeControl() == nullptr) return;
  barcodeLinesPerPage_ = setup_.pageLength != 0 ? setup_.pageLength : setup_.lineTotal;
  if (isLabels()) barcodeLinesPerPage_ *= setup_.labels.labelsDown;
  // Rules out the zero divisors that pageOf and the two position methods would otherwise meet.
  if (barcodeLinesPerPage_ <= 0 || (isLabels() && setup_.sectionLines == 0)) return;
  lineHeight_ = textHeight(dc_);
  auto pageOf = [this] { return currentBarcode_.line / barcodeLinesPerPage_ + 1; };
  std::int64_t next = 0;
  auto readNext = [&] {
    return barcodeFile_.readAt(next++ * sizeof currentBarcode_, &currentBarcode_, sizeof currentBarcode_);
  };
  bool found = readNext();
  while (found && pageOf() < page) found = readNext();
  // The side file is read from its start and left at the first record of another page, so its
  // records must be in page order.
  while (found && pageOf() == page) {
    drawBarcode(barcodeX(left), barcodeY(top));
    found = readNext();
  }
}

int PageRenderer::barcodeX(int left) const {
  // Offsets are stored in sixteenths of an inch: 24 becomes 1500 units.
  const int dx = currentBarcode_.right * unitsPerInch / sixteenthsPerInch;
  if (!isLabels()) return left + dx;
  const LabelGeometry& labels = setup_.labels;
  const std::int32_t lineOnPage = currentBarcode_.line % barcodeLinesPerPage_;
  const int column = currentBarcode_.repetition - 1;
  const bool rowStarts = lineOnPage % setup_.sectionLines == 0 && lineOnPage / setup_.sectionLines < labels.labelsDown;
  // Only a barcode on the first line of a label row, with a repetition from 1 to labelsAcross, is
  // moved to its label's column; others keep just their own offset.
  if (!rowStarts || column < 0 || column >= labels.labelsAcross) return dx;
  return labelOrigin().x + dx + column * (labels.labelWidth + labels.horizontalGap);
}

int PageRenderer::barcodeY(int top) const {
  const int dy = currentBarcode_.down * unitsPerInch / sixteenthsPerInch;
  const std::int32_t lineOnPage = currentBarcode_.line % barcodeLinesPerPage_;
  // On ordinary pages the text line's height locates the barcode, so it follows the font
  // printTextLines uses.
  if (!isLabels()) return -(top + dy + lineHeight_ * lineOnPage);
  const LabelGeometry& labels = setup_.labels;
  return -(labelOrigin().y + dy + (lineOnPage / setup_.sectionLines) * (labels.labelHeight + labels.verticalGap));
}

jexDialog& PageRenderer::refusalListener(CWnd* control) const {
  CWnd* parent = control->GetParent();
  if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(jexDialog))) return *static_cast<jexDialog*>(parent);
  // drawBarcodes has already established that a control exists, and barcodeControl gives one only
  // when the dialog is not null.
  return *setup_.dialog;
}

void PageRenderer::drawBarcode(int x, int y) {
  CWnd* control = barcodeControl();
  setup_.dialog->showBarcodeControl();
  configureBarcode();
  // configureBarcode clears this flag just before setting the text, so a nonzero value here
  // belongs to the current barcode. It is then counted as an error and not drawn.
  if (refusalListener(control).skipBarcodes != 0) {
    ++setup_.dialog->barcodeErrors;
  } else {
    playPicture(control, x, y);
  }
  setup_.dialog->parkWindow(control);
}

// Plays the control's picture with its top left at (x, y); the picture is released afterwards. A picture
// without a readable metafile draws nothing.
void PageRenderer::playPicture(CWnd* control, int x, int y) const {
  platform::ControlDispatch* dispatch = platform::controlDispatchOf(control->m_hWnd);
  platform::ControlValue picture;
  if (dispatch == nullptr || !dispatch->getProperty(DISPID_PICTURE, picture)) return;
  // Releases the picture on every return from here on, including the early ones.
  struct Release {
    LONG picture;
    ~Release() { platform::releaseBarcodePicture(picture); }
  } release{picture.number};
  platform::ControlValue handle;
  platform::ControlDispatch* object = platform::barcodePicture(picture.number);
  if (object == nullptr || !object->getProperty(BARCODE_PICTURE_HANDLE, handle)) return;
  auto* metafile = reinterpret_cast<HENHMETAFILE>(static_cast<std::uintptr_t>(handle.number));
  ENHMETAHEADER header{};
  if (GetEnhMetaFileHeader(metafile, sizeof header, &header) == 0) return;
  const int saved = dc_->SaveDC();
  CPoint at(x, y);
  // Converted before the viewport origin moves, because the move changes the mapping itself.
  dc_->LPtoDP(&at);
  dc_->SetViewportOrg(at);
  // The window origin now maps to the wanted point, so a frame starting there puts the picture's
  // corner at (x, y).
  const CPoint origin = dc_->GetWindowOrg();
  const auto extent = [](LONG inclusiveFrame) {
    // The header's frame is inclusive and in hundredths of a millimetre: a right edge of 2539
    // gives 2540 * 1000 / 2540 = 1000 units, rounded to the nearest.
    return static_cast<LONG>((inclusiveFrame + 1) * unitsPerInch / hundredthsOfMmPerInch + 0.5);
  };
  const RECT frame{origin.x, origin.y, origin.x + extent(header.rclFrame.right),
                   origin.y - extent(header.rclFrame.bottom)};
  PlayEnhMetaFile(dc_->m_hDC, metafile, &frame);
  dc_->RestoreDC(saved);
}

// Carries the current record over to the control. Styles and colours outside their tables leave
// the property as it was, so it may still hold an earlier barcode's value.
void PageRenderer::configureBarcode() {
  CWnd* control = barcodeControl();
  if (control == nullptr) return;
  const BarcodeRecord& barcode = currentBarcode_;
  // A height of 5 sixteenths is 312.5 units, which is why it is rounded before the cast.
  double barHeight = barcode.barHeight * static_cast<double>(unitsPerInch) / sixteenthsPerInch;
  roundDecimal(&barHeight, 0, 'N');
  control->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, static_cast<LONG>(barHeight));
  if (const LONG symbology = symbologyOf(barcode.style); symbology >= 0) {
    control->SetProperty(BARCODE_DISPID_SYMBOLOGY, VT_I4, symbology);
  }
  control->SetProperty(BARCODE_DISPID_PARAMETER, VT_I4, static_cast<LONG>(barcode.parameter));
  control->SetProperty(BARCODE_DISPID_BOX, VT_BOOL, static_cast<BOOL>(barcode.flagBit1));
  if (const COLORREF colour = colourOf(barcode.colour); colour != CLR_INVALID) {
    control->SetProperty(DISPID_FORECOLOR, VT_I4, static_cast<LONG>(colour));
  }
  control->SetProperty(BARCODE_DISPID_QUIETZONES, VT_BOOL, static_cast<BOOL>(barcode.flagBit2));
  control->SetProperty(BARCODE_DISPID_ORIENTATION, VT_I4, static_cast<LONG>(barcode.flagBits6to7));
  control->SetProperty(BARCODE_DISPID_SHOWTEXT, VT_BOOL, static_cast<BOOL>(barcode.flagBit0));
  control->SetProperty(BARCODE_DISPID_CHECKDIGIT, VT_BOOL, static_cast<BOOL>(barcode.flagBit3));
  // Cleared after the other properties and before the text, so that drawBarcode sees only what
  // setting the text brings about.
  refusalListener(control).skipBarcodes = 0;
  // The stored text need not be terminated; the extra zero byte takes care of that.
  char text[sizeof barcode.text + 1] = {};
  std::memcpy(text, barcode.text, sizeof barcode.text);
  trimBoth(text);
  control->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, static_cast<const char*>(text));
}

}  // namespace

// Answers 0 in every case, a null device context or file name included, so the answer says nothing
// about what was drawn.
int printPage(int page, CDC* dc, const char* spoolFile, short linesPerPage, short lineWidth, short leftMargin,
              short topMargin, LOGFONT* labelFontBase, bool usePhysicalMargins, const PageSetup& setup) {
  if (dc == nullptr || spoolFile == nullptr) return 0;
  PageRenderer renderer(setup, dc, spoolFile);
  int left = leftMargin;
  int top = topMargin;
  renderer.applyPrinterOffsets(left, top, usePhysicalMargins);
  // The nudges are added after the printer offsets, so they also take effect where a page length
  // of 0 has zeroed the margins.
  top += setup.nudgeDown * nudgeScale;
  left += setup.nudgeRight * nudgeScale;
  // Pictures go first so that text and barcodes lie on top of them.
  renderer.drawPictures(page);
  if (setup.labels.isLabels()) {
    // Labels take their origin from their own geometry, so neither the margins nor the nudges
    // reach them.
    renderer.printLabels(page, labelFontBase);
  } else {
    renderer.printTextLines(page, linesPerPage, lineWidth, left, top);
  }
  renderer.drawBarcodes(page, left, top);
  return 0;
}
