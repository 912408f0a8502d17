// The host's resources through the resource chain: every template with its controls, created as a dialog
// on the headless display (and saved as a PNG beside the test program), and every button picture.
#include "host/resources/hostresources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/print/framewnd.h"
#include "platform/print/previewview.h"
#include "platform/win/button.h"
#include "platform/win/edit.h"
#include "platform/win/listbox.h"
#include "platform/win/monthcal.h"
#include "platform/win/testinput.h"
#include "platform/win/windowclass.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

using namespace hostresources;

// Each test starts with the host's tables registered. A failed registration in SetUp skips the
// test body. TearDown ignores the result of unregistering, because one test has already taken the
// tables out itself.
class HostResources : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registerHostResources()); }
  void TearDown() override { unregisterHostResources(); }
};

// Templates

struct ExpectedControl {
  int id;
  const char* className;
  // A missing WS_VISIBLE counts as well: both tests that use the table then require the control to
  // be hidden.
  DWORD styleBits;  // every bit must be set
};

struct TemplateCase {
  const char* name;
  UINT id;
  bool systemMenu;
  std::vector<ExpectedControl> controls;
};

// BS_PUSHBUTTON is zero in the Windows API, so as a mask this demands just WS_TABSTOP.
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kBody = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER;

// Two tests share this table: one compares it with the template data, the other with the windows
// made from that data. A control added to a template is checked once it is listed here; an
// unlisted one goes unnoticed.
std::vector<TemplateCase> templateCases() {
  return {
      {"errorSummary", kErrorSummaryDialog, true,
       {{kErrorHeader, "STATIC", WS_VISIBLE},
        {kErrorTitle, "STATIC", WS_VISIBLE},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
        {kErrorDetailsButton, "BUTTON", kPush | WS_VISIBLE}}},
      {"errorDetails", kErrorDetailsDialog, true,
       {{kErrorHeader, "STATIC", WS_VISIBLE},
        {kErrorTitle, "STATIC", WS_VISIBLE},
        {kErrorBody, "EDIT", kBody | WS_VISIBLE},
        {kErrorFileFullNote, "STATIC", 0},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
        {kErrorSecondButton, "BUTTON", kPush | WS_VISIBLE}}},
      {"fileExpand", kFileExpandDialog, true,
       {{kExpandSizeText, "STATIC", WS_VISIBLE},
        {kExpandQuestion, "STATIC", WS_VISIBLE},
        {kExpandNewSize, "EDIT", WS_TABSTOP | WS_BORDER | WS_VISIBLE},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
        {IDCANCEL, "BUTTON", kPush | WS_VISIBLE},
        {kExpandAvailable, "STATIC", WS_VISIBLE},
        {kExpandNeeded, "STATIC", WS_VISIBLE}}},
      {"wait", kWaitDialog, false, {{kWaitText, "STATIC", WS_VISIBLE}}},
      {"messageBox", kMessageBoxDialog, true,
       {{kMessageText, "STATIC", WS_VISIBLE},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
        {IDCANCEL, "BUTTON", kPush | WS_VISIBLE}}},
      {"openWith", kOpenWithDialog, true,
       {{platform::shell::openWithFileText, "STATIC", WS_VISIBLE},
        {platform::shell::openWithList, "LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
        {IDCANCEL, "BUTTON", kPush | WS_VISIBLE}}},
      {"notes", kNotesDialog, true,
       {{kNoteText, "EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP |
                                WS_VISIBLE},
        {kNoteSave, "BUTTON", kPush | WS_VISIBLE},
        {kNoteEditorClose, "BUTTON", kPush | WS_VISIBLE},
        {kNoteStamp, "BUTTON", kPush | WS_VISIBLE},
        {kNoteClear, "BUTTON", kPush | WS_VISIBLE},
        {kNoteEdit, "BUTTON", kPush | WS_VISIBLE},
        {kNoteViewerClose, "BUTTON", kPush | WS_VISIBLE}}},
      {"calculator", kCalculatorDialog, true,
       {{2009, "EDIT", ES_RIGHT | WS_TABSTOP | WS_BORDER | WS_VISIBLE},
        {1103, "STATIC", WS_VISIBLE},
        {1104, "STATIC", WS_VISIBLE},
        {2010, "BUTTON", WS_VISIBLE},
        {2014, "BUTTON", WS_VISIBLE},
        {2034, "BUTTON", WS_VISIBLE},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE}}},
      {"calendar", kCalendarDialog, true,
       {{1051, MONTHCAL_CLASS, WS_TABSTOP | WS_VISIBLE}, {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE}}},
  };
}

// Searches in template order and returns a pointer into the template's own list, so it is valid as
// long as the template is. The first match wins if an id is repeated, and nullptr means the id is
// absent.
const platform::DialogControl* controlOf(const platform::DialogTemplate& t, int id) {
  for (const platform::DialogControl& control : t.controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

TEST_F(HostResources, EveryTemplateIsFoundInTheHostsModuleWithItsControls) {
  dialogtest::LauncherResources programOwn;  // a program's own table beside the host's
  for (const TemplateCase& c : templateCases()) {
    SCOPED_TRACE(c.name);
    HMODULE holder = nullptr;
    // The lookup names no module; holder receives the one whose table supplied the template. This
    // is how the test tells the host's table from the program's.
    const platform::DialogTemplate* t = platform::findDialogTemplate(MAKEINTRESOURCE(c.id), &holder);
    // Stops the whole test, not just this case, since the lines below dereference t.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(holder, hostResourcesModule());
    EXPECT_NE(holder, programOwn.module());
    // Compared with the full mask and not with zero, because WS_CAPTION is itself two bits and one
    // of them alone must not pass.
    EXPECT_EQ(t->style & (DS_MODALFRAME | WS_POPUP | WS_CAPTION), DWORD{DS_MODALFRAME | WS_POPUP | WS_CAPTION});
    EXPECT_EQ((t->style & WS_SYSMENU) != 0, c.systemMenu);
    EXPECT_STREQ(t->fontFace, "MS Sans Serif");
    EXPECT_EQ(t->pointSize, 8);
    for (const ExpectedControl& expected : c.controls) {
      SCOPED_TRACE(expected.id);
      const platform::DialogControl* control = controlOf(*t, expected.id);
      ASSERT_NE(control, nullptr);
      EXPECT_STREQ(control->className, expected.className);
      // Bits beyond the expected ones are allowed here. For kErrorFileFullNote the mask is 0, so
      // this line accepts whatever style it has, and the next one does the work by requiring
      // WS_VISIBLE to be clear.
      EXPECT_EQ(control->style & expected.styleBits, expected.styleBits);
      EXPECT_EQ((control->style & WS_VISIBLE) != 0, (expected.styleBits & WS_VISIBLE) != 0);
    }
  }
}

// This dialog shows text stored in the template itself; samplesOf has nothing for it, so its saved
// picture shows these words too.
TEST_F(HostResources, TheWaitDialogCarriesItsOwnTitleAndText) {
  const platform::DialogTemplate* t = platform::findDialogTemplate(MAKEINTRESOURCE(kWaitDialog));
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->caption, "Please Wait");
  const platform::DialogControl* text = controlOf(*t, kWaitText);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->text, "Processing, please wait...");
}

// The preview's toolbar is a dialog bar: a child template, built by the preview view on its frame.
TEST_F(HostResources, ThePreviewToolbarBuildsTheBarOfThePreviewsCommands) {
  const platform::DialogTemplate* t = platform::findDialogTemplate(MAKEINTRESOURCE(kPreviewToolbarDialog));
  ASSERT_NE(t, nullptr);
  // A bar sits inside its frame, so it must be a child without a caption. Including WS_POPUP and
  // WS_CAPTION in the mask makes the comparison fail if either is set.
  EXPECT_EQ(t->style & (WS_CHILD | WS_POPUP | WS_CAPTION), DWORD{WS_CHILD});
  // Made with new because an MFC frame window deletes itself once its window is destroyed. The
  // DestroyWindow at the end of the test therefore releases it, and no delete may follow.
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(kPrintFrameString, WS_OVERLAPPEDWINDOW));
  CPreviewView preview;
  ASSERT_TRUE(preview.CreateToolBar(frame, kPreviewToolbarDialog));
  // The order of the rows matters: the loop below expects the buttons from left to right in this
  // order. The texts include the ampersands that mark the shortcut letters.
  const struct {
    int id;
    const char* text;
  } buttons[] = {
      {AFX_ID_PREVIEW_PRINT, "&Print..."},    {AFX_ID_PREVIEW_NEXT, "&Next Page"}, {AFX_ID_PREVIEW_PREV, "Pre&v Page"},
      {AFX_ID_PREVIEW_NUMPAGE, "&Two Page"},  {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"}, {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"},
      {AFX_ID_PREVIEW_CLOSE, "&Close"},
  };
  RECT bar;
  ::GetClientRect(preview.GetToolBarWindow(), &bar);
  // Starts as an empty rectangle at the origin, so the first button merely has to begin at or
  // right of 0.
  RECT previous{0, 0, 0, 0};
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.text);
    HWND control = ::GetDlgItem(preview.GetToolBarWindow(), button.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(platform::testinput::controlText(control), button.text);
    // GetWindowRect answers in screen coordinates. MapWindowPoints turns the rectangle into the
    // bar's coordinates by treating it as two points, hence the count of 2.
    RECT placed;
    ::GetWindowRect(control, &placed);
    ::MapWindowPoints(nullptr, preview.GetToolBarWindow(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_GE(placed.left, previous.right);  // one row, left to right, not overlapping
    EXPECT_LE(placed.bottom, bar.bottom);
    EXPECT_GE(placed.right - placed.left, 60);  // room for "Pre&v Page" in the dialog font
    previous = placed;
  }
  // Checking the last button is enough, as the loop has shown that the right edges increase along
  // the row.
  EXPECT_LE(previous.right, bar.right);
  // The frame is titled by the template resource's string.
  EXPECT_EQ(platform::testinput::controlText(frame->m_hWnd), "Report");
  frame->DestroyWindow();
}

// Looks the strings up by id alone and uses holder to see that the host's module supplied them.
TEST_F(HostResources, TheStringsOfTheFrameAndOfAFailedCommandAreTheHosts) {
  for (UINT id : {kPrintFrameString, kCommandFailureString, kHelpFailureString}) {
    SCOPED_TRACE(id);
    HMODULE holder = nullptr;
    const char* text = platform::findStringResource(id, &holder);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(std::strlen(text), 0U);
    EXPECT_EQ(holder, hostResourcesModule());
  }
  // The wording is compared for the two failure messages. The frame's string is checked in the
  // preview test, where it appears as the title "Report".
  EXPECT_STREQ(platform::findStringResource(kCommandFailureString), "The command could not be carried out.");
  EXPECT_STREQ(platform::findStringResource(kHelpFailureString), "Help could not be started.");
}

TEST_F(HostResources, TheTablesLeaveTheChainWhenUnregistered) {
  EXPECT_TRUE(registerHostResources());  // a second call keeps the one entry
  // One removal must be enough although registration ran twice, in SetUp and just above. Had the
  // second call added another entry, the next line would get true and the lookups below would
  // still find the tables.
  EXPECT_TRUE(unregisterHostResources());
  EXPECT_FALSE(unregisterHostResources());
  EXPECT_EQ(platform::findDialogTemplate(MAKEINTRESOURCE(kErrorSummaryDialog)), nullptr);
  EXPECT_EQ(platform::findBitmapResource(MAKEINTRESOURCE(kOkPictures.normal)), nullptr);
}

// Sample texts, as the framework fills the dialogs, for the pictures.
struct SampleText {
  int id;
  const char* text;
};

// Covers the dialogs whose texts are set after creation. For other ids the list is empty and the
// dialog keeps the texts of its template.
std::vector<SampleText> samplesOf(UINT id) {
  switch (id) {
    case kErrorSummaryDialog:
      return {{kErrorHeader, "Message Number: 89/ 31F:   Program:EW0606:    Version:1.00:"},
              {kErrorTitle, "The file EW06AA01.DAT is full."}};
    case kErrorDetailsDialog:
      return {{kErrorHeader, "Message Number: 89/ 31F:   Program:EW0606:    Version:1.00:"},
              {kErrorTitle, "The file EW06AA01.DAT is full."},
              {kErrorBody, "No record can be added to this file until it is enlarged.\r\n"
                           "Enlarge it now, or ask the system administrator."}};
    // A static control breaks its text at a plain line feed, whereas the multiline edit control of
    // the details dialog needs carriage return and line feed together.
    case kFileExpandDialog:
      return {{kExpandQuestion, "How many employee records should the W-2 file hold?\n"
                                "Allow for every employee of the year."},
              {kExpandSizeText, "Current Size=500"},
              {kExpandNeeded, "Records Needed=1"},
              {kExpandAvailable, "Records Available=0"}};
    case kMessageBoxDialog: return {{kMessageText, "Print the W-2 forms now?"}};
    case kOpenWithDialog: return {{platform::shell::openWithFileText, "File: EW06pr03.txt"}};
    default: return {};
  }
}

// Builds real windows from the same table that the template test reads, so a template that is
// correct as data but cannot be created, or places a control outside its dialog, fails here.
TEST_F(HostResources, EveryTemplateMakesADialogWithItsControls) {
  for (const TemplateCase& c : templateCases()) {
    SCOPED_TRACE(c.name);
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(c.id));
    for (const ExpectedControl& expected : c.controls) {
      SCOPED_TRACE(expected.id);
      HWND control = ::GetDlgItem(dialog.m_hWnd, expected.id);
      ASSERT_NE(control, nullptr);
      char className[32] = {};
      GetClassName(control, className, sizeof className);
      // Window class names ignore case in Windows, and a window may report its class in another
      // case than the template used, so this comparison is looser than the one on the template
      // data.
      EXPECT_STRCASEEQ(className, expected.className);
    }
    // The texts go in before the dialog is shown, so that the saved picture has them.
    for (const SampleText& sample : samplesOf(c.id)) ::SetDlgItemText(dialog.m_hWnd, sample.id, sample.text);
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(platform::testinput::waitUntilIdle());
    // Every control shows as the template says, inside the client area.
    RECT client;
    ::GetClientRect(dialog.m_hWnd, &client);
    for (const ExpectedControl& expected : c.controls) {
      HWND control = ::GetDlgItem(dialog.m_hWnd, expected.id);
      // IsWindowVisible also looks at the parents, so it would be false for every control if the
      // dialog had not been shown first.
      EXPECT_EQ(::IsWindowVisible(control) != FALSE, (expected.styleBits & WS_VISIBLE) != 0) << expected.id;
      // The calculator's keys are plain buttons; every other button is a picture button.
      const bool key = c.id == kCalculatorDialog && expected.id != IDOK;
      // In the calculator dialog 2010, 2014 and 2034 are skipped as keys while IDOK is measured;
      // in the other dialogs every listed button is measured.
      if (std::strcmp(expected.className, "BUTTON") == 0 && !key) {
        // A picture button keeps the template's place: its picture fills it exactly.
        RECT button;
        ::GetWindowRect(control, &button);
        // Width and height are differences, so the screen coordinates need no mapping here.
        EXPECT_EQ(button.right - button.left, kButtonPictureWidth) << expected.id;
        EXPECT_EQ(button.bottom - button.top, kButtonPictureHeight) << expected.id;
      }
      RECT placed;
      ::GetWindowRect(control, &placed);
      ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
      // The intersection equals the control's rectangle exactly when the control lies wholly in
      // the client area. With a client width of 300, a control from 280 to 310 is cut to 280 to
      // 300 and the comparison fails. Hidden controls are held to this as well.
      RECT inside;
      ::IntersectRect(&inside, &placed, &client);
      EXPECT_TRUE(::EqualRect(&inside, &placed)) << expected.id;
    }
    // The case name becomes part of the file name, as in dialog_wait.png, so two cases with the
    // same name would overwrite one picture.
    EXPECT_TRUE(platform::testinput::saveWindowPng(dialog.m_hWnd,
                                                   std::string(HOST_SCREENSHOT_DIR) + "/dialog_" + c.name + ".png"));
    // Closes this dialog before the next template is created, so no two of them are open together.
    dialog.DestroyWindow();
  }
}

// Pictures

struct PictureCase {
  const char* name;
  // The ids of the four states: normal, pressed, hover and disabled.
  ButtonPictures ids;
};

// Nine sets of four states, which makes 36 pictures for the two tests below.
const PictureCase kPictureCases[] = {
    {"ok", kOkPictures}, {"cancel", kCancelPictures}, {"details", kDetailsPictures},
    {"yes", kYesPictures}, {"no", kNoPictures}, {"save", kSavePictures}, {"edit", kEditPictures},
    {"stamp", kStampPictures}, {"clear", kClearPictures},
};

// A bitmap's pixels, top row first, as 0x00RRGGBB.
class Pixels {
 public:
  // Copies the pixels out, so the bitmap is not needed after construction. A handle that GetObject
  // cannot describe leaves the size at 0 and the object invalid.
  explicit Pixels(HBITMAP bitmap) {
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) == 0) return;
    width = info.bmWidth;
    height = info.bmHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down. With a positive one row 0 would be the
    // bottom row, and the checks of top edges would read the wrong side.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so the pixels can be indexed as one plain array. At 24
    // bits a row of 75 pixels takes 225 bytes and is padded to 228.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    rows_.resize(static_cast<std::size_t>(width * height));
    HDC dc = CreateCompatibleDC(nullptr);
    // Fewer rows than asked for count as failure. Clearing the vector makes valid() false,
    // although width and height are already set by then.
    if (GetDIBits(dc, bitmap, 0, height, rows_.data(), &format, DIB_RGB_COLORS) != height) rows_.clear();
    DeleteDC(dc);
  }
  bool valid() const { return !rows_.empty(); }
  // The mask drops the unused top byte. There is no range check: x must be below width and y below
  // height. In a 75 by 23 picture at(74, 22) reads index 22 * 75 + 74 = 1724, the last one.
  std::uint32_t at(int x, int y) const { return rows_[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF; }
  // The box of the black pixels inside the 3-pixel frame; the caption's ink.
  RECT inkBox() const {
    // Starts inside out, so a picture without black pixels returns left = width and right = 0.
    // Callers recognise the empty box by left >= right.
    RECT box{width, height, 0, 0};
    // The frame is left out because the hover picture has a black outline, which would otherwise
    // count as caption.
    for (int y = 3; y < height - 3; ++y) {
      for (int x = 3; x < width - 3; ++x) {
        if (at(x, y) != 0) continue;
        // Right and bottom lie one past the last black pixel, as usual for a RECT. A single black
        // pixel at (10, 5) gives the box 10, 5, 11, 6.
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }
  int width = 0;
  int height = 0;

 private:
  std::vector<std::uint32_t> rows_;
};

constexpr std::uint32_t kRed = 0xFF0000;

// Owns the bitmap handle and deletes it at the end of the scope. Copying is forbidden because two
// owners would delete the same handle twice. The handle is null if loading failed, so tests check
// it, directly or through Pixels::valid().
struct Loaded {
  HBITMAP bitmap;
  explicit Loaded(UINT id) : bitmap(LoadBitmap(nullptr, MAKEINTRESOURCE(id))) {}
  ~Loaded() {
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
};

// Looks at each picture twice: first as the stored bytes of a BMP file, then as the bitmap that
// LoadBitmap makes of them.
TEST_F(HostResources, EveryPictureIsA24BitBmpOfButtonSizeWithRedCornersOnly) {
  for (const PictureCase& c : kPictureCases) {
    for (UINT id : {c.ids.normal, c.ids.pressed, c.ids.hover, c.ids.disabled}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(id));
      HMODULE holder = nullptr;
      const platform::BitmapResource* resource = platform::findBitmapResource(MAKEINTRESOURCE(id), &holder);
      ASSERT_NE(resource, nullptr);
      EXPECT_EQ(holder, hostResourcesModule());
      // Makes sure that both headers, 14 and 40 bytes, lie within the data before they are read.
      ASSERT_GT(resource->size, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
      const auto* bytes = static_cast<const unsigned char*>(resource->data);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 2), "BM");
      BITMAPINFOHEADER header;
      // The info header starts at byte 14, which is not aligned for its 4-byte fields, so it is
      // copied out and not read through a cast pointer.
      std::memcpy(&header, bytes + sizeof(BITMAPFILEHEADER), sizeof header);
      EXPECT_EQ(header.biBitCount, 24);

      Loaded loaded(id);
      ASSERT_NE(loaded.bitmap, nullptr);
      Pixels pixels(loaded.bitmap);
      ASSERT_TRUE(pixels.valid());
      // Asserted and not just expected, because the corner coordinates below assume 75 by 23
      // pixels and at() does not check its range.
      ASSERT_EQ(pixels.width, kButtonPictureWidth);
      ASSERT_EQ(pixels.height, kButtonPictureHeight);
      int red = 0;
      for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) red += pixels.at(x, y) == kRed ? 1 : 0;
      }
      // Four red pixels in total, together with the four red corners checked next, leave no room
      // for red elsewhere.
      EXPECT_EQ(red, 4);
      for (POINT corner : {POINT{0, 0}, POINT{74, 0}, POINT{0, 22}, POINT{74, 22}}) {
        EXPECT_EQ(pixels.at(corner.x, corner.y), kRed) << corner.x << "," << corner.y;
      }
    }
  }
}

TEST_F(HostResources, TheFourStatesOfASetLookAsTheirStatesDo) {
  for (const PictureCase& c : kPictureCases) {
    SCOPED_TRACE(c.name);
    Loaded normalBitmap(c.ids.normal);
    Loaded pressedBitmap(c.ids.pressed);
    Loaded hoverBitmap(c.ids.hover);
    Loaded disabledBitmap(c.ids.disabled);
    Pixels normal(normalBitmap.bitmap);
    Pixels pressed(pressedBitmap.bitmap);
    Pixels hover(hoverBitmap.bitmap);
    Pixels disabled(disabledBitmap.bitmap);
    ASSERT_TRUE(normal.valid() && pressed.valid() && hover.valid() && disabled.valid());

    // The caption is drawn in black, one pixel down and right when pressed, and not at all when disabled.
    const RECT ink = normal.inkBox();
    // Without this check a picture with no caption would give an empty box, and the comparisons
    // below would say nothing about a caption.
    ASSERT_LT(ink.left, ink.right);
    RECT shifted = ink;
    // A normal box of 20, 6, 54, 15 must become 21, 7, 55, 16 in the pressed picture. The outlines
    // of the ink are compared, not its single pixels.
    OffsetRect(&shifted, 1, 1);
    const RECT pressedInk = pressed.inkBox();
    EXPECT_TRUE(EqualRect(&pressedInk, &shifted));
    const RECT hoverInk = hover.inkBox();
    EXPECT_TRUE(EqualRect(&hoverInk, &ink));
    const RECT disabledInk = disabled.inkBox();
    EXPECT_GE(disabledInk.left, disabledInk.right);

    // Raised: a white top edge; sunken when pressed: a dark one; hover: a black outline around the face.
    const int middle = normal.width / 2;
    // The edges are sampled at their middle, away from the red corner pixels.
    EXPECT_EQ(normal.at(middle, 0), 0xFFFFFFu);
    EXPECT_NE(pressed.at(middle, 0), 0xFFFFFFu);
    // The low byte is blue. A grey of 0x808080 gives 0x80 and passes, while 0xC0C0C0 gives 0xC0
    // and does not.
    EXPECT_LT(pressed.at(middle, 0) & 0xFF, 0x90u);
    EXPECT_EQ(hover.at(middle, 0), 0u);
    EXPECT_EQ(hover.at(0, hover.height / 2), 0u);
    // Shows that the black outline belongs to the hover state and is not already part of the
    // normal picture.
    EXPECT_NE(normal.at(0, normal.height / 2), 0u);
    // Disabled: the embossed caption leaves grey and white pixels inside the face.
    bool grey = false;
    // Searches where the normal picture has its caption, so grey in the frame cannot satisfy the
    // check.
    for (int x = ink.left; x < ink.right; ++x) {
      for (int y = ink.top; y < ink.bottom; ++y) grey = grey || disabled.at(x, y) == 0x808080u;
    }
    EXPECT_TRUE(grey);
  }
}

// The toolbar's pictures: 24-bit, of their sizes; a hover picture raised (a white top left), a pressed one
// sunken (a dark top left) with the symbol one pixel down and right, a disabled one without colour.

struct ToolPictureCase {
  const char* name;
  ButtonPictures ids;
};

const ToolPictureCase kToolPictureCases[] = {
    {"calculator", kCalculatorToolPictures}, {"calendar", kCalendarToolPictures}, {"lookup", kLookupToolPictures},
    {"notes", kNotesToolPictures},           {"help", kHelpToolPictures},
};

// True when red, green and blue are equal: 0x808080 passes, as do black and white, while 0xFF0000
// fails on its first comparison.
bool colourless(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) == ((pixel >> 8) & 0xFF) && ((pixel >> 8) & 0xFF) == (pixel & 0xFF);
}

TEST_F(HostResources, TheToolbarPicturesShowTheirStates) {
  for (const ToolPictureCase& c : kToolPictureCases) {
    SCOPED_TRACE(c.name);
    Loaded normalBitmap(c.ids.normal);
    Loaded pressedBitmap(c.ids.pressed);
    Loaded hoverBitmap(c.ids.hover);
    Pixels normal(normalBitmap.bitmap);
    Pixels pressed(pressedBitmap.bitmap);
    Pixels hover(hoverBitmap.bitmap);
    ASSERT_TRUE(normal.valid() && pressed.valid() && hover.valid());
    for (const Pixels* p : {&normal, &pressed, &hover}) {
      EXPECT_EQ(p->width, 32);
      EXPECT_EQ(p->height, 32);
    }
    // The top left pixel of the normal picture serves as the background colour that the other
    // states are compared with.
    const std::uint32_t face = normal.at(0, 0);
    EXPECT_EQ(hover.at(0, 0), 0xFFFFFFu);
    EXPECT_NE(pressed.at(0, 0), face);
    EXPECT_LT(pressed.at(0, 0) & 0xFF, face & 0xFF);
    int differing = 0;
    bool coloured = false;
    // Two pixels are left out on each side, since the raised and sunken edges differ between the
    // states. The shifted read goes up to 30 and so stays within the 32 pixels.
    for (int y = 2; y < 30; ++y) {
      for (int x = 2; x < 30; ++x) {
        // Pixel (2, 2) of the normal picture must reappear at (3, 3) of the pressed one, and so on
        // up to (29, 29) at (30, 30).
        differing += pressed.at(x + 1, y + 1) != normal.at(x, y) ? 1 : 0;
        coloured = coloured || !colourless(normal.at(x, y));
      }
    }
    EXPECT_EQ(differing, 0);
    // A normal picture that was grey already would make the check for a colourless disabled
    // picture meaningless.
    EXPECT_TRUE(coloured);
    // An id of 0 marks a set without a disabled picture, so the rest of the loop, which would try
    // to load it, is skipped.
    if (c.ids.disabled == 0) continue;
    Loaded disabledBitmap(c.ids.disabled);
    Pixels disabled(disabledBitmap.bitmap);
    ASSERT_TRUE(disabled.valid());
    bool drawn = false;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // The background colour is accepted separately, because it need not be a grey itself.
        EXPECT_TRUE(disabled.at(x, y) == face || colourless(disabled.at(x, y))) << x << "," << y;
        drawn = drawn || disabled.at(x, y) != face;
      }
    }
    // A picture of nothing but background would pass the pixel check above, so at least one pixel
    // has to differ.
    EXPECT_TRUE(drawn);
  }
  // Single pictures without states, for which loading and size are checked.
  const struct {
    UINT id;
    int width;
    int height;
  } others[] = {{kWebsitePicture, 30, 32}, {kToolbarBackgroundPicture, 640, 36}};
  for (const auto& other : others) {
    Loaded loaded(other.id);
    Pixels pixels(loaded.bitmap);
    ASSERT_TRUE(pixels.valid()) << other.id;
    EXPECT_EQ(pixels.width, other.width);
    EXPECT_EQ(pixels.height, other.height);
  }
}

}  // namespace
