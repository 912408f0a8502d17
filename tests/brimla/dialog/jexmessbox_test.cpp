// The framework's message box as a user meets it: sized to its text and caption, its buttons centred under
// the text, the second button focused for MB_DEFBUTTON2, the answers of the keys and clicks; and the developer
// trace, shown only where IN_HOUSE is set.
#include "brimla/dialog/jexmessbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "brimla/dialog/fieldhooks.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/messagebox.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/modaluser.h"

namespace {

using modaltest::Step;
using modaltest::User;

// Id of the control that holds the message; the lookups below need it to tell that label from the
// two buttons.
constexpr int kText = 1062;

// A window's rectangle in its parent's client coordinates.
RECT placed(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // GetWindowRect answers in screen coordinates. Passing two points converts both corners of the
  // rectangle in one call, so the width and height stay the same.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int widthOf(const RECT& r) { return r.right - r.left; }
int heightOf(const RECT& r) { return r.bottom - r.top; }

// The extent of a text in the font of a window.
SIZE extentIn(HWND window, const std::string& text) {
  HDC dc = GetDC(window);
  // Without the window's own font the device context would measure in its default one, and the
  // widths would not match what the box laid out. The previous font goes back in before the
  // release.
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return size;
}

// What a box showed, read by the user before answering it.
struct Seen {
  RECT window{};
  RECT client{};
  RECT text{};
  RECT first{};
  RECT second{};
  bool secondVisible = false;
  bool secondFocused = false;
  std::string caption;
  std::string shownText;
  std::string firstCaption;
  std::string secondCaption;
  int lineHeight = 0;
  int widestLine = 0;
  int captionWidth = 0;
};

// Must run while the box is up. The text is passed in as well as read back, so that the expected
// line widths come from the test's own string and not from the label.
Seen look(HWND box, const std::string& text) {
  Seen seen;
  GetWindowRect(box, &seen.window);
  GetClientRect(box, &seen.client);
  HWND label = GetDlgItem(box, kText);
  seen.text = placed(label);
  seen.first = placed(GetDlgItem(box, IDOK));
  seen.second = placed(GetDlgItem(box, IDCANCEL));
  seen.secondVisible = modaltest::itemVisible(box, IDCANCEL);
  seen.secondFocused = modaltest::itemFocused(box, IDCANCEL);
  seen.caption = platform::testinput::controlText(box);
  seen.shownText = platform::testinput::controlText(label);
  seen.firstCaption = modaltest::itemText(box, IDOK);
  seen.secondCaption = modaltest::itemText(box, IDCANCEL);
  seen.lineHeight = extentIn(label, "Yy").cy;
  // Each line is measured on its own. For "The forms are printed.\n\nFile copy A by March." the
  // lines start at 0, 23 and 24; the last search finds no newline, min cuts it to the size 45, and
  // start becomes 46, which ends the loop. With <= an empty text still gets one pass.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    seen.widestLine = std::max<int>(seen.widestLine, extentIn(label, text.substr(start, end - start)).cx);
    start = end + 1;
  }
  seen.captionWidth = extentIn(box, seen.caption).cx;
  return seen;
}

struct LayoutCase {
  const char* what;
  const char* text;
  const char* caption;
  UINT type;
  // Expected number of text lines, counting empty ones, and below it the number of visible
  // buttons. The second caption is given even where one button shows, since the hidden button
  // keeps its "&Cancel".
  int lines;
  int buttons;
  const char* firstCaption;
  const char* secondCaption;
};

TEST(FrameworkMessageBox, SizesItselfToTheTextAndCentresTheButtonsUnderIt) {
  const LayoutCase cases[] = {
      {"one line", "Print the W-2 forms now?", "W-2 Forms", MB_OK, 1, 1, "&OK", "&Cancel"},
      {"an empty line between two", "The forms are printed.\n\nFile copy A by March.", "W-2 Forms", MB_OKCANCEL, 3, 2,
       "&OK", "&Cancel"},
      {"a caption wider than the text", "Done.", "Every Wage Statement Of The Year Is Ready To Print", MB_YESNO, 1, 2,
       "&Yes", "&No"},
      {"a long line", "Employee 000101 has no state wages although state tax was withheld for the year.", "", MB_OK, 1,
       1, "&OK", "&Cancel"},
      {"an unknown type", "Retry?", "W-2", MB_RETRYCANCEL, 1, 1, "&OK", "&Cancel"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    Seen seen;
    // The user's step is set up before the call, because showMessageBox returns only when the box
    // is answered. The step writes to seen by reference, so seen is read only after join.
    User user({{modaltest::captioned(c.caption), [&](HWND box) {
                  seen = look(box, c.text);
                  modaltest::press(VK_ESCAPE);
                }}});
    // Escape gives IDCANCEL for every type here, also for MB_OK with its single button and for
    // MB_YESNO, whose buttons answer with IDOK and IDCANCEL and not IDYES and IDNO.
    EXPECT_EQ(showMessageBox(c.text, c.caption, c.type, nullptr), IDCANCEL);
    user.join();

    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.shownText, c.text);
    EXPECT_EQ(seen.firstCaption, c.firstCaption);
    EXPECT_EQ(seen.secondCaption, c.secondCaption);
    EXPECT_EQ(seen.secondVisible, c.buttons == 2);
    // The box is as high as its lines and 89 pixels, and as wide as the widest of the text widened by a
    // tenth, the caption and the buttons, with 20 pixels beside and the frame.
    const int height = heightOf(seen.window);
    EXPECT_EQ(height, c.lines * seen.lineHeight + 89);
    // The character count of the whole text, newlines included, is a lower bound for the line
    // width. The product is truncated: a count of 45 alone would give 49.5, so 49.
    const int textWidth = static_cast<int>(std::max<int>(seen.widestLine, std::strlen(c.text)) * 1.1);
    // One button needs 75 pixels, two need 75 + 5 + 75 = 155.
    const int buttonsWidth = c.buttons * 75 + (c.buttons - 1) * 5;
    // Six pixels of frame are taken off, and the centring checks below use this inner width. Where
    // two buttons decide it, it is 155 + 20 = 175.
    const int width = widthOf(seen.window) - 6;
    EXPECT_EQ(width, std::max({textWidth, seen.captionWidth, buttonsWidth}) + 20);
    // The text at the top, centred, each line fitting; the buttons 68 pixels above the box's bottom, centred.
    EXPECT_EQ(seen.text.top, 10);
    EXPECT_EQ(heightOf(seen.text), c.lines * seen.lineHeight);
    EXPECT_EQ(seen.text.left, (width - textWidth) / 2);
    EXPECT_GE(widthOf(seen.text), seen.widestLine);
    EXPECT_EQ(seen.first.top, height - 68);
    EXPECT_EQ(seen.second.top, height - 68);
    EXPECT_EQ(widthOf(seen.first), 75);
    EXPECT_EQ(heightOf(seen.first), 23);
    // A hidden second button is still placed at the same height, but does not count for the
    // centring.
    const int right = c.buttons == 2 ? seen.second.right : seen.first.right;
    // Left plus right equals the width when the group is centred: at 175 wide the buttons run from
    // 10 to 165. The one pixel of slack allows for an odd remainder.
    EXPECT_LE(std::abs(seen.first.left + right - width), 1) << "buttons centred";
    if (c.buttons == 2) {
      EXPECT_EQ(seen.second.left, seen.first.right + 5);
    }
    // Unowned, the box is centred on the screen.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_LE(std::abs(seen.window.left + seen.window.right - screenWidth), 1);
  }
}

struct AnswerCase {
  const char* what;
  UINT type;
  bool secondFocused;  // at the first paint
  std::function<void(HWND)> answer;
  // IDOK stands for the first button and IDCANCEL for the second, whatever their captions say.
  int result;
};

TEST(FrameworkMessageBox, KeysClicksAndTheCloseBoxAnswerForTheButtons) {
  // Both helpers return a lambda that outlives their own call, so the key or id is captured by
  // value; a reference would dangle.
  const auto press = [](UINT key) { return [key](HWND) { modaltest::press(key); }; };
  const auto click = [](int id) { return [id](HWND box) { modaltest::clickItem(box, id); }; };
  const AnswerCase cases[] = {
      {"Enter on No, the second default", MB_YESNO | MB_DEFBUTTON2, true, press(VK_RETURN), IDCANCEL},
      {"a click on Yes", MB_YESNO | MB_DEFBUTTON2, true, click(IDOK), IDOK},
      {"Enter on Yes", MB_YESNO, false, press(VK_RETURN), IDOK},
      {"Escape", MB_YESNO, false, press(VK_ESCAPE), IDCANCEL},
      {"a click on Cancel", MB_OKCANCEL, false, click(IDCANCEL), IDCANCEL},
      {"Enter on OK", MB_OK, false, press(VK_RETURN), IDOK},
      {"the close box", MB_OKCANCEL, false, [](HWND box) { PostMessage(box, WM_CLOSE, 0, 0); }, IDCANCEL},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    bool secondFocused = false;
    User user({{modaltest::captioned("Year End"), [&](HWND box) {
                  secondFocused = modaltest::itemFocused(box, IDCANCEL);
                  // Exactly one of the two buttons has the focus, also with MB_OK, where the
                  // second is hidden.
                  EXPECT_NE(secondFocused, modaltest::itemFocused(box, IDOK));
                  c.answer(box);
                }}});
    EXPECT_EQ(showMessageBox("Close the year now?", "Year End", c.type, nullptr), c.result);
    user.join();
    EXPECT_EQ(secondFocused, c.secondFocused);
  }
}

TEST(FrameworkMessageBox, ABoxOverAParentIsCentredOnItAndDisablesIt) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "payroll", WS_POPUP | WS_VISIBLE, 50, 40, 400, 300, nullptr, nullptr));
  // Starts as true, so the test fails if the user's step never runs.
  bool parentEnabled = true;
  RECT box{};
  User user({{modaltest::captioned("Payroll"), [&](HWND window) {
                parentEnabled = IsWindowEnabled(parent.m_hWnd) != FALSE;
                GetWindowRect(window, &box);
                modaltest::press(VK_RETURN);
              }}});
  EXPECT_EQ(showMessageBox("Saved.", "Payroll", MB_OK, &parent), IDOK);
  user.join();
  EXPECT_FALSE(parentEnabled);
  // Twice the centre is compared, which avoids halving: the parent spans 50 to 450 and 40 to 340,
  // so the sums are 500 and 380.
  EXPECT_LE(std::abs(box.left + box.right - (50 + 450)), 1);
  EXPECT_LE(std::abs(box.top + box.bottom - (40 + 340)), 1);
  // The parent must be usable again as soon as the call has returned.
  EXPECT_TRUE(parent.IsWindowEnabled());
  parent.DestroyWindow();
}

// The developer trace

class InHouseTrace : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a value left behind would turn the trace on
  // for later tests. TearDown runs even when a test has failed.
  void TearDown() override { unsetenv("IN_HOUSE"); }
};

TEST_F(InHouseTrace, WithoutInHouseNothingIsShown) {
  // An empty or blank value counts as not set. No user is waiting here, so the call has to return
  // by itself, with -1 in place of a button's id.
  for (const char* value : {"", "   "}) {
    setenv("IN_HOUSE", value, 1);
    EXPECT_EQ(inHouseTrace("record %d of %s", 12, "JXEW0101.DAT"), -1) << '"' << value << '"';
    EXPECT_EQ(GetForegroundWindow(), nullptr);
  }
}

TEST_F(InHouseTrace, WithInHouseTheApplicationsBoxShowsTheBoundedText) {
  setenv("IN_HOUSE", "Y", 1);
  // Longer than the trace shows: of 600 characters the first 511 appear. The second case captures
  // this string by reference, so it is declared before the cases.
  const std::string longText(600, 'x');
  struct Case {
    std::function<int()> trace;
    std::string shown;
  };
  const Case cases[] = {
      {[] { return inHouseTrace("record %d of %s", 12, "JXEW0101.DAT"); }, "record 12 of JXEW0101.DAT"},
      {[&] { return inHouseTrace("%s", longText.c_str()); }, std::string(511, 'x')},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The box is recognised by having an OK button, not by its caption.
    User user({{[](HWND window) { return GetDlgItem(window, IDOK) != nullptr; },
                [&](HWND box) {
                  HWND text = platform::testinput::findWindowByText(c.shown);
                  // A window with the right text counts only if its top-level window is this box;
                  // otherwise shown stays empty and the comparison below fails.
                  shown = text != nullptr && GetAncestor(text, GA_ROOT) == box ? c.shown : "";
                  modaltest::press(VK_RETURN);
                }}});
    EXPECT_EQ(c.trace(), IDOK);
    user.join();
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(InHouseTrace, TheFieldsDeveloperTraceGoesThroughIt) {
  setenv("IN_HOUSE", "Y", 1);
  bool shown = false;
  User user({{[](HWND window) { return GetDlgItem(window, IDOK) != nullptr; },
              [&](HWND) {
                // Looked up before the key press, since the text is gone once the box closes.
                shown = platform::testinput::findWindowByText("SetFromFile met a field of no type") != nullptr;
                modaltest::press(VK_RETURN);
              }}});
  // Goes through the hook and not inHouseTrace itself, which shows that the hook is connected to
  // it. The call returns after the user's Enter.
  fieldHooks().developerTrace("SetFromFile met a field of no type");
  user.join();
  EXPECT_TRUE(shown);
}

}  // namespace

TEST(FrameworkMessageBox, TheFailureReportsShowTheirTextsUnderError) {
  struct Case {
    const char* what;
    // The reports return nothing, so the texts read from the box are all there is to check. The
    // file case builds its exception directly, without opening a file, and its message is the path
    // followed by the cause.
    std::function<void()> report;
    const char* text;
  };
  const Case cases[] = {
      {"resource", [] { reportResourceFailure(); }, "A required resource was unavailable."},
      {"memory", [] { reportOutOfMemory(); }, "Out of memory."},
      {"file",
       [] { reportFileError(CFileException(CFileException::fileNotFound, -1, "/tmp/GRID.TXT")); },
       "/tmp/GRID.TXT was not found."},
  };
  for (const Case& c : cases) {
    std::string shown;
    std::string caption;
    User user({{modaltest::captioned("Error"), [&](HWND box) {
                  shown = platform::testinput::controlText(GetDlgItem(box, kText));
                  caption = platform::testinput::controlText(box);
                  modaltest::press(VK_RETURN);
                }}});
    c.report();
    user.join();
    EXPECT_EQ(shown, c.text) << c.what;
    EXPECT_EQ(caption, "Error") << c.what;
  }
}
