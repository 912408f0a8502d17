// The barcode control in a dialog: the properties it takes and keeps, the puts it refuses silently (a
// property it lacks, a value of the wrong kind) and those it reports to the dialog as event 1003 with the
// refused property's id; what each symbology encodes, the picture it answers and what its window shows.
#include "platform/win/barcodectrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/pagedc.h"
#include "platform/win/button.h"
#include "tests/platform/win/controlhosttesting.h"

using namespace controlhosttest;

namespace {

class BarcodeInDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Containment has to be enabled before the dialog is created, because the dialog's creation
    // also creates the control it hosts.
    AfxEnableControlContainer();
    ASSERT_TRUE(dialog.Create(kHostDialog));
    ASSERT_NE(dialog.barcode(), nullptr);
  }
  LONG readLong(DISPID id) const {
    // GetProperty returns no result here, so -99 marks a value that was not written: reading a
    // property the control lacks leaves it in place.
    LONG value = -99;
    dialog.barcode()->GetProperty(id, VT_I4, &value);
    return value;
  }

  // The symbology goes first because a text is checked against the symbology in force when it is
  // put. Changing the symbology while an older, unsuitable text is kept reports no refusal, as the
  // tests that go through several symbologies rely on.
  void encode(LONG symbology, const char* text) const {
    dialog.barcode()->SetProperty(BARCODE_DISPID_SYMBOLOGY, VT_I4, symbology);
    dialog.barcode()->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, text);
  }
  std::string text() const {
    CString value;
    dialog.barcode()->GetProperty(BARCODE_DISPID_TEXT, VT_BSTR, &value);
    return std::string(value);
  }
  // Reads the Picture: its number, and its Handle in `metafile`.
  LONG readPicture(HENHMETAFILE& metafile) const {
    platform::ControlValue picture;
    EXPECT_TRUE(platform::controlDispatchOf(dialog.barcode()->m_hWnd)->getProperty(DISPID_PICTURE, picture));
    EXPECT_EQ(picture.vt, VT_DISPATCH);
    // The property carries a number, and barcodePicture finds the object for it, or null once it
    // is released. The callers hand the returned number to releaseBarcodePicture when they are
    // done.
    platform::ControlDispatch* object = platform::barcodePicture(picture.number);
    metafile = nullptr;
    if (object == nullptr) return picture.number;
    platform::ControlValue handle;
    EXPECT_TRUE(object->getProperty(BARCODE_PICTURE_HANDLE, handle));
    EXPECT_EQ(handle.vt, VT_I4);
    metafile = reinterpret_cast<HENHMETAFILE>(static_cast<std::uintptr_t>(handle.number));
    return picture.number;
  }
  ENHMETAHEADER pictureHeader() const {
    HENHMETAFILE metafile = nullptr;
    const LONG picture = readPicture(metafile);
    ENHMETAHEADER header;
    EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
    // The header is a copy, so it stays usable after the release, which destroys the metafile.
    platform::releaseBarcodePicture(picture);
    return header;
  }
  // The picture played at one device unit per picture unit: what it drew.
  platform::RecordedPage playedPicture() const {
    HENHMETAFILE metafile = nullptr;
    const LONG picture = readPicture(metafile);
    ENHMETAHEADER header;
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    platform::DeviceDescription device;
    device.technology = DT_RASPRINTER;
    // With the device's resolution equal to the picture's units per inch, recorded coordinates are
    // picture units and can be compared with multiples of kModule without scaling.
    device.dpiX = device.dpiY = BARCODE_UNITS_PER_INCH;
    device.width = device.physicalWidth = device.height = device.physicalHeight = 20000;
    HDC page = platform::createRecordingDC(device);
    platform::startPage(page);
    const RECT frame{0, 0, frameUnits(header.rclFrame.right), frameUnits(header.rclFrame.bottom)};
    EXPECT_TRUE(PlayEnhMetaFile(page, metafile, &frame));
    // The pages are copied out before the device context that recorded them is deleted.
    const std::vector<platform::RecordedPage> pages = platform::recordedPages(page);
    DeleteDC(page);
    platform::releaseBarcodePicture(picture);
    return pages.back();
  }
  static LONG frameUnits(LONG inclusiveHundredthsOfMm) {
    // The frame's edge is inclusive, hence the + 1, and an inch has 2540 hundredths of a
    // millimetre. At 1000 units per inch an edge of 1269 gives 1270 * 1000 / 2540 = 500 units.
    return static_cast<LONG>(std::lround((inclusiveHundredthsOfMm + 1) * BARCODE_UNITS_PER_INCH / 2540.0));
  }

  // Declared before the dialog so that the resources are there before it is built and are
  // destroyed after it.
  dialogtest::LauncherResources resources{&kHostResources};
  HostDialog dialog;
};

// Picture units per module at the default bar width.
constexpr LONG kModule = 10;

TEST_F(BarcodeInDialog, TakesKeepsAndRefusesIntegerAndFlagProperties) {
  struct Case {
    const char* name;
    DISPID id;
    VARTYPE vt;
    LONG put;
    LONG reads;                 // after the put
    std::vector<int> refusals;  // event 1003's arguments
  };
  // The rows run in order on one control, so a refused put reads back what came before: the
  // negative bar height reads the 0 of the row above it.
  const Case cases[] = {
      {"bar height", BARCODE_DISPID_BARHEIGHT, VT_I4, 250, 250, {}},
      {"bar height 0", BARCODE_DISPID_BARHEIGHT, VT_I4, 0, 0, {}},
      {"negative bar height: refused, reported", BARCODE_DISPID_BARHEIGHT, VT_I4, -1, 0, {BARCODE_DISPID_BARHEIGHT}},
      {"symbology as a 16-bit value", BARCODE_DISPID_SYMBOLOGY, VT_I2, 9, 9, {}},
      {"parameter", BARCODE_DISPID_PARAMETER, VT_I4, 3, 3, {}},
      {"colour", DISPID_FORECOLOR, VT_I4, 0x0000FF, 0x0000FF, {}},
      {"property 42", 42, VT_I4, 12, 12, {}},
      {"a flag from BOOL", 14, VT_BOOL, TRUE, TRUE, {}},
      {"a flag from a number is kept as TRUE", 10, VT_I4, 7, TRUE, {}},
      {"a flag as a double: wrong kind, kept as it was", 11, VT_R8, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.refusals.clear();
    // The argument's C++ type has to match the type tag, so VT_R8 is given a real double and not
    // the LONG from the table.
    if (c.vt == VT_R8) {
      dialog.barcode()->SetProperty(c.id, c.vt, static_cast<double>(c.put));
    } else {
      dialog.barcode()->SetProperty(c.id, c.vt, c.put);
    }
    EXPECT_EQ(readLong(c.id), c.reads);
    EXPECT_EQ(dialog.refusals, c.refusals);
  }
}

TEST_F(BarcodeInDialog, TakesATextAndReportsAnEmptyOne) {
  CString text;
  dialog.barcode()->GetProperty(BARCODE_DISPID_TEXT, VT_BSTR, &text);
  EXPECT_EQ(std::string(text), "");
  dialog.barcode()->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, "123-45-6789");
  dialog.barcode()->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, "");
  dialog.barcode()->GetProperty(BARCODE_DISPID_TEXT, VT_BSTR, &text);
  EXPECT_EQ(std::string(text), "123-45-6789");
  // The refused empty text leaves the earlier one in place and is reported once, with the text
  // property's own id.
  EXPECT_EQ(dialog.refusals, std::vector<int>{BARCODE_DISPID_TEXT});
  dialog.barcode()->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_BSTR, "250");  // wrong kind: silent
  EXPECT_EQ(readLong(BARCODE_DISPID_BARHEIGHT), 0);
  EXPECT_EQ(dialog.refusals.size(), 1u);
}

TEST_F(BarcodeInDialog, HasNoOtherPropertiesAndAPlainControlHasNone) {
  dialog.barcode()->SetProperty(99, VT_I4, 5);
  EXPECT_EQ(readLong(99), -99);  // nothing read
  // A button has no control behind it, so both calls leave things as they are and the marker value
  // survives.
  CWnd* button = dialog.GetDlgItem(IDOK);
  button->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, 5);
  LONG value = -99;
  button->GetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, &value);
  EXPECT_EQ(value, -99);
  EXPECT_TRUE(dialog.refusals.empty());
}

TEST_F(BarcodeInDialog, EncodesSampleDataOfEachSymbology) {
  struct Case {
    LONG symbology;
    const char* text;
    // Equal bounds demand an exact width: CODE39 with its start and stop characters is 8
    // characters, 8 * 13 - 1 = 103 modules. Elsewhere the width depends on how the data is
    // encoded, so a range is given.
    LONG fewestModules;  // across, first bar to last
    LONG mostModules;
    bool square;
  };
  // The published widths where the symbology fixes them: Code 39 13 modules a character less the last
  // gap, UPC-A and EAN-13 95, EAN-8 67.
  const Case cases[] = {
      {0, "CODE39", 103, 103, false},
      {3, "W2-2026 box 12", 100, 200, false},
      {4, "12345678", 60, 100, false},
      {5, "03600029145", 95, 95, false},
      {6, "590123412345", 95, 95, false},
      {7, "9638507", 67, 67, false},
      {9, "A40156B", 60, 110, false},
      {10, "CODE93", 60, 100, false},
      {11, "Employee 123-45-6789", 60, 400, false},
      {12, "123-45-6789", 10, 40, true},
      {13, "123-45-6789", 21, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dialog.refusals.clear();
    encode(c.symbology, c.text);
    EXPECT_TRUE(dialog.refusals.empty());
    EXPECT_EQ(text(), c.text);
    const ENHMETAHEADER header = pictureHeader();
    EXPECT_GT(header.nRecords, 10u);
    // Bounds include both edges, hence the + 1. A UPC-A code of 95 modules must therefore measure
    // 950 units.
    const LONG across = header.rclBounds.right - header.rclBounds.left + 1;
    const LONG down = header.rclBounds.bottom - header.rclBounds.top + 1;
    EXPECT_GE(across, c.fewestModules * kModule);
    EXPECT_LE(across, c.mostModules * kModule);
    if (c.square) {
      EXPECT_EQ(across, down);
    }
  }
}

// Code 39 as published: each character nine elements, bar first, wide (w) or narrow (n), wide twice narrow,
// characters one narrow space apart.
std::vector<std::pair<LONG, LONG>> code39Bars(const std::vector<const char*>& characters) {
  std::vector<std::pair<LONG, LONG>> bars;
  LONG at = 0;
  for (const char* elements : characters) {
    for (int i = 0; i < 9; ++i) {
      const LONG width = elements[i] == 'w' ? 2 : 1;
      // Even elements are bars and odd ones spaces, which just move the position on. "nwnnwnwnn"
      // gives bars at 0-10, 30-40, 50-70, 80-100 and 110-120, and the next character begins at 130
      // after its narrow gap.
      if (i % 2 == 0) bars.emplace_back(at * kModule, (at + width) * kModule);
      at += width;
    }
    at += 1;
  }
  return bars;
}

TEST_F(BarcodeInDialog, Code39DrawsThePublishedPatternOfACharacter) {
  encode(0, "A");
  const char* start = "nwnnwnwnn";  // '*'
  const char* letterA = "wnnnnwnnw";
  std::vector<std::pair<LONG, LONG>> drawn;
  // Each bar is expected as one black fill, drawn from left to right, so the left and right edges
  // in drawing order can be compared directly with the computed list.
  for (const platform::DrawingRecord& record : playedPicture()) {
    ASSERT_EQ(record.kind, platform::DrawingKind::Fill);
    EXPECT_EQ(record.brushColor, RGB(0, 0, 0));
    drawn.emplace_back(record.logical[0].x, record.logical[1].x);
  }
  // The put text was "A" alone; the control adds the start and stop characters itself.
  EXPECT_EQ(drawn, code39Bars({start, letterA, start}));
}

TEST_F(BarcodeInDialog, RefusesDataTheSymbologyCannotEncodeInsideThePut) {
  struct Case {
    const char* name;
    LONG symbology;
    bool checkDigit;
    const char* taken;
    const char* refused;
  };
  // Data Matrix holds at most 3116 digits, so 4000 cannot fit.
  const std::string tooMuch(4000, '7');
  // UPC-A takes 11 digits or 12 with the check digit, so 13 is too long. Interleaved 2 of 5 codes
  // digits in pairs: with a check digit added, 5 digits become 6 and fit, while 6 become 7 and are
  // refused.
  const Case cases[] = {
      {"UPC-A with a letter", 5, false, "03600029145", "0360002914A"},
      {"UPC-A too long", 5, false, "036000291452", "0360002914521"},
      {"Interleaved 2 of 5 of an odd length", 4, false, "123456", "12345"},
      {"Interleaved 2 of 5 with its check digit: an even length", 4, true, "12345", "123456"},
      {"EAN-13 too short", 6, false, "590123412345", "59012"},
      {"EAN-8 with a letter", 7, false, "9638507", "963850X"},
      {"Code 93 outside its characters", 10, false, "CODE93", "caf\xe9"},
      {"Data Matrix past its size", 12, false, "12", tooMuch.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the text, since it decides which lengths the put accepts.
    dialog.barcode()->SetProperty(BARCODE_DISPID_CHECKDIGIT, VT_BOOL, c.checkDigit ? TRUE : FALSE);
    dialog.refusals.clear();
    encode(c.symbology, c.taken);
    EXPECT_TRUE(dialog.refusals.empty());
    dialog.barcode()->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, c.refused);
    // The refusal is read right after the put, without any message handling between, so the event
    // must arrive before SetProperty returns.
    EXPECT_EQ(dialog.refusals, std::vector<int>{BARCODE_DISPID_TEXT});
    EXPECT_EQ(text(), c.taken);
  }
  dialog.refusals.clear();
  dialog.barcode()->SetProperty(BARCODE_DISPID_SYMBOLOGY, VT_I4, 8);  // not one of ours
  EXPECT_EQ(dialog.refusals, std::vector<int>{BARCODE_DISPID_SYMBOLOGY});
  // An unknown symbology is refused like a bad text: the 12 left by the last row stays.
  EXPECT_EQ(readLong(BARCODE_DISPID_SYMBOLOGY), 12);
}

TEST_F(BarcodeInDialog, ThePictureIsAMetafileOfTheBarsInTheForeColourAtTheBarHeight) {
  dialog.barcode()->SetProperty(DISPID_FORECOLOR, VT_I4, 0x0000FF);
  dialog.barcode()->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, 500);  // half an inch
  encode(3, "W2-2026");
  const ENHMETAHEADER header = pictureHeader();
  // 500 units at 1000 per inch are 12.7 mm, or 1270 hundredths, and the inclusive frame edge lies
  // one below that.
  EXPECT_EQ(header.rclFrame.bottom + 1, 1270);  // 12.7 mm
  const platform::RecordedPage drawn = playedPicture();
  ASSERT_FALSE(drawn.empty());
  for (const platform::DrawingRecord& record : drawn) {
    ASSERT_EQ(record.kind, platform::DrawingKind::Fill);
    // A colour value keeps red in its lowest byte, so 0x0000FF is pure red.
    EXPECT_EQ(record.brushColor, RGB(255, 0, 0));
    EXPECT_EQ(record.logical[0].y, 0);
    EXPECT_EQ(record.logical[1].y, 500);
  }
  // With the text shown, its digits are drawn under the bars.
  dialog.barcode()->SetProperty(BARCODE_DISPID_SHOWTEXT, VT_BOOL, TRUE);
  // The text may be drawn in several pieces, so they are joined in drawing order before the
  // comparison.
  std::string shown;
  for (const platform::DrawingRecord& record : playedPicture()) {
    if (record.kind == platform::DrawingKind::Text) shown += record.text;
  }
  EXPECT_EQ(shown, "W2-2026");
  // A released picture takes its metafile with it.
  HENHMETAFILE metafile = nullptr;
  const LONG picture = readPicture(metafile);
  ASSERT_NE(metafile, nullptr);
  platform::releaseBarcodePicture(picture);
  EXPECT_EQ(platform::barcodePicture(picture), nullptr);
  // Deleting the handle again must fail, which shows that the release had already destroyed the
  // metafile.
  EXPECT_FALSE(DeleteEnhMetaFile(metafile));
}

TEST_F(BarcodeInDialog, TheWindowShowsTheBarsAcrossItsClientArea) {
  encode(0, "A");
  dialog.barcode()->ShowWindow(SW_SHOW);
  dialog.ShowWindow(SW_SHOW);
  // Pending messages are handled and the painting is forced before the window is captured, so that
  // the image holds the finished bars.
  ASSERT_TRUE(platform::testinput::waitUntilIdle());
  dialog.UpdateWindow();
  RECT client;
  dialog.barcode()->GetClientRect(&client);
  dialogtest::WindowImage image(dialog.barcode()->m_hWnd);
  ASSERT_TRUE(image.valid());
  // Along the middle row: the 15 bars of "*A*" as dark runs, the first at the left edge, the last at the right.
  const int middle = client.bottom / 2;
  // Counts the changes from light to dark, so a bar several pixels wide counts once. Three
  // characters of five bars each make 15.
  int runs = 0;
  bool inBar = false;
  for (int x = 0; x < client.right; ++x) {
    const bool dark = dialogtest::isDark(image.at(x, middle));
    if (dark && !inBar) ++runs;
    inBar = dark;
  }
  EXPECT_EQ(runs, 15);
  // The four points show that the bars are stretched over the client area without a margin: dark
  // at both ends of the middle row and at the top and bottom of the left edge.
  EXPECT_TRUE(dialogtest::isDark(image.at(0, middle)));
  EXPECT_TRUE(dialogtest::isDark(image.at(client.right - 1, middle)));
  EXPECT_TRUE(dialogtest::isDark(image.at(0, 0)));
  EXPECT_TRUE(dialogtest::isDark(image.at(0, client.bottom - 1)));
}

}  // namespace
