// The message box: its buttons by type, the default button, Escape and the close box, the answers, its
// text and caption, the beep of its icon, and the owner disabled while it runs.
#include "platform/win/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/win/cursor.h"
#include "platform/win/menu.h"
#include "tests/platform/win/commondialogtesting.h"

namespace {

using namespace commondialogtest;

// MessageBox blocks until the box is answered, so each test that expects a box first creates a
// User whose lambda waits for the box, reads what it shows and presses the keys. What the lambda
// finds goes into captured locals, and these are checked after the scope holding the User has
// ended. Cases are tables of type, buttons and keys, run one after another against the same owner
// window.
struct Case {
  const char* name;
  UINT type;
  std::vector<int> buttons;  // ids, in order from the left
  std::vector<UINT> keys;    // what the user presses
  int answer;
};

std::vector<int> buttonsLeftToRight(HWND box) {
  std::vector<std::pair<LONG, int>> found;
  for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
    HWND button = GetDlgItem(box, id);
    // A box has only the buttons of its type, so ids without a control are skipped. Pairing each
    // id with its left edge lets the sort put them in screen order.
    if (button == nullptr) continue;
    RECT rect;
    GetWindowRect(button, &rect);
    found.emplace_back(rect.left, id);
  }
  std::sort(found.begin(), found.end());
  std::vector<int> ids;
  for (const auto& [x, id] : found) ids.push_back(id);
  return ids;
}

TEST(MessageBox, ButtonsDefaultsAndAnswersByType) {
  // Default buttons count from the left: with Yes, No and Cancel the second default is No. Escape
  // needs a Cancel button or a lone OK, so in the Yes/No case the box stays open and N answers it.
  const Case cases[] = {
      {"OK: Enter", MB_OK, {IDOK}, {VK_RETURN}, IDOK},
      {"OK: Escape answers OK", MB_OK, {IDOK}, {VK_ESCAPE}, IDOK},
      {"OK/Cancel: Escape", MB_OKCANCEL, {IDOK, IDCANCEL}, {VK_ESCAPE}, IDCANCEL},
      {"Yes/No: Escape does nothing, N answers No", MB_YESNO, {IDYES, IDNO}, {VK_ESCAPE, 'N'}, IDNO},
      {"Yes/No: Enter on Yes", MB_YESNO, {IDYES, IDNO}, {VK_RETURN}, IDYES},
      {"Yes/No/Cancel: second default", MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, {VK_RETURN}, IDNO},
      {"Yes/No/Cancel: Escape", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {VK_ESCAPE}, IDCANCEL},
      {"Abort/Retry/Ignore: third default",
       MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
       {IDABORT, IDRETRY, IDIGNORE},
       {VK_RETURN},
       IDIGNORE},
      {"Retry/Cancel: R", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {'R'}, IDRETRY},
      {"Default beyond the buttons: the first", MB_OKCANCEL | MB_DEFBUTTON4, {IDOK, IDCANCEL}, {VK_RETURN}, IDOK},
  };
  Owner owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> shown;
    int answer = 0;
    {
      // Has to exist before MessageBox is called, since nothing after that call runs until the box
      // closes.
      User user([&] {
        HWND box = waitForMessageBox();
        ASSERT_NE(box, nullptr);
        shown = buttonsLeftToRight(box);
        for (UINT key : c.keys) press(key);
      });
      answer = MessageBox(owner.m_hWnd, "Print the W-2 forms now?", "Pressfold", c.type);
    }
    EXPECT_EQ(shown, c.buttons);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(MessageBox, ShowsTextAndCaptionDisablesTheOwnerAndBeepsItsIcon) {
  Owner owner;
  std::string text;
  std::string caption;
  // Both flags start as the opposite of what is expected, so a lambda that never read the window
  // fails the test.
  bool ownerEnabled = true;
  bool closeEnabled = true;
  // The count is compared as a difference, so beeps from earlier tests do not matter.
  const int beepsBefore = platform::beepCount(MB_ICONEXCLAMATION);
  int answer = 0;
  {
    User user([&] {
      HWND box = waitForMessageBox();
      ASSERT_NE(box, nullptr);
      text = messageText(box);
      caption = windowText(box);
      ownerEnabled = IsWindowEnabled(owner.m_hWnd) != FALSE;
      closeEnabled = (GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) == 0;
      PostMessage(box, WM_CLOSE, 0, 0);  // the close box: greyed, nothing happens
      // The close message must be handled before Y is pressed; the answer Yes then proves that it
      // left the box open.
      input::waitUntilIdle();
      press('Y');
    });
    answer = MessageBox(owner.m_hWnd, "report.txt already exists.\nDo you want to replace it?", "Save As",
                        MB_YESNO | MB_ICONEXCLAMATION);
  }
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(text, "report.txt already exists.\nDo you want to replace it?");
  EXPECT_EQ(caption, "Save As");
  EXPECT_FALSE(ownerEnabled);
  EXPECT_FALSE(closeEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(platform::beepCount(MB_ICONEXCLAMATION) - beepsBefore, 1);
}

TEST(MessageBox, WithoutCaptionSaysErrorAndAnUnknownTypeAnswersZero) {
  Owner owner;
  std::string caption;
  {
    User user([&] {
      HWND box = waitForMessageBox();
      ASSERT_NE(box, nullptr);
      caption = windowText(box);
      press(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner.m_hWnd, "No Printer Found", nullptr, MB_OK), IDOK);
  }
  EXPECT_EQ(caption, "Error");
  // No User is needed here, because the call answers 0 at once without waiting for a button.
  EXPECT_EQ(MessageBox(owner.m_hWnd, "x", "y", 0x0000000E), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
