// The application's message box: its owner (the main window, else the active window), the application's
// title as caption, MFC's default icon by type, the text of a string resource, and the answer the user gives.
#include "platform/win/afxmessagebox.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/thread.h"
#include "platform/win/cursor.h"
#include "tests/platform/win/commondialogtesting.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

using namespace commondialogtest;

// What the user saw of the box in front and the owners' state meanwhile.
struct Seen {
  std::string text;
  std::string caption;
  // Both flags start as true and are overwritten when a window handle is given, so false means
  // that the window was seen disabled while the box was up.
  bool mainEnabled = true;
  bool activeEnabled = true;
};

// A second top-level window, to be the active one.
class Other : public CWnd {
 public:
  Other() { CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, 300, 300, 200, 150, nullptr, nullptr); }
  ~Other() override { DestroyWindow(); }
};

// Makes a window the calling thread's main window for the fixture's life.
class MainWindowScope {
 public:
  explicit MainWindowScope(CWnd* main) {
    // The thread object is a member and not on the heap, so it must not delete itself as a
    // CWinThread does by default.
    thread_.m_bAutoDelete = FALSE;
    thread_.m_pMainWnd = main;
    platform::attachWinThread(&thread_);
  }
  // Detaches before the member thread_ is destroyed, so the calling thread is not left with a
  // pointer to a dead object.
  ~MainWindowScope() { platform::attachWinThread(nullptr); }
  MainWindowScope(const MainWindowScope&) = delete;
  MainWindowScope& operator=(const MainWindowScope&) = delete;

 private:
  CWinThread thread_;
};

// Calls show, which stays inside the modal box until the User's callback has found the box, noted
// what it shows and pressed Enter. The notes are taken before the key press because closing the
// box enables its owner again. The result is the answer of the default button, such as IDOK for
// OK/Cancel.
template <class Show>
int answerWithEnter(Seen& seen, HWND main, HWND active, Show show) {
  User user([&] {
    HWND box = waitForMessageBox();
    ASSERT_NE(box, nullptr);
    seen.text = messageText(box);
    seen.caption = windowText(box);
    if (main != nullptr) seen.mainEnabled = IsWindowEnabled(main) != FALSE;
    if (active != nullptr) seen.activeEnabled = IsWindowEnabled(active) != FALSE;
    press(VK_RETURN);
  });
  return show();
}

TEST(AfxMessageBox, OwnedByTheActiveWindowWithoutAMainWindowAndCaptionedEmptyWithoutATitle) {
  Owner active;
  Seen seen;
  const int answer =
      answerWithEnter(seen, nullptr, active.m_hWnd, [] { return AfxMessageBox("The W-2 forms have been printed."); });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(seen.text, "The W-2 forms have been printed.");
  EXPECT_EQ(seen.caption, "");
  EXPECT_FALSE(seen.activeEnabled);
  // The box disables its owner just while it is up, so the window must be usable again after the
  // answer.
  EXPECT_TRUE(active.IsWindowEnabled());
}

TEST(AfxMessageBox, OwnedByTheMainWindowAndCaptionedWithTheTitle) {
  Owner main;
  Other other;
  // Makes the active window differ from the main one; the box then shows its choice of owner by
  // which of the two it disables.
  other.SetActiveWindow();
  MainWindowScope scope(&main);
  AfxSetAppName("Year-End W-2");
  Seen seen;
  const int answer = answerWithEnter(seen, main.m_hWnd, other.m_hWnd,
                                     [] { return AfxMessageBox("Print the forms now?", MB_OKCANCEL); });
  // The name is kept outside the test, so it is cleared for later tests that expect an empty
  // caption.
  AfxSetAppName(nullptr);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(seen.caption, "Year-End W-2");
  EXPECT_FALSE(seen.mainEnabled);
  EXPECT_TRUE(seen.activeEnabled);
  EXPECT_STREQ(AfxGetAppName(), "");
}

TEST(AfxMessageBox, GivesMfcsIconByType) {
  struct Case {
    const char* name;
    UINT type;
    UINT icon;  // the beep the box gives
  };
  const Case cases[] = {
      {"OK", MB_OK, MB_ICONEXCLAMATION},
      {"OK/Cancel", MB_OKCANCEL, MB_ICONEXCLAMATION},
      {"Yes/No", MB_YESNO, MB_ICONQUESTION},
      {"Yes/No/Cancel", MB_YESNOCANCEL, MB_ICONQUESTION},
      {"Retry/Cancel: none", MB_RETRYCANCEL, MB_OK},
      {"an icon of its own is kept", MB_OK | MB_ICONINFORMATION, MB_ICONINFORMATION},
  };
  Owner owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters keep running across cases, so differences are compared. One more beep of the
    // expected type and one more in total together show that no other type sounded; a box without
    // an icon counts as MB_OK.
    const int before = platform::beepCount(c.icon);
    const int allBefore = platform::beepCount();
    Seen seen;
    answerWithEnter(seen, nullptr, owner.m_hWnd, [&] { return AfxMessageBox("Continue?", c.type); });
    EXPECT_EQ(platform::beepCount(c.icon) - before, 1);
    EXPECT_EQ(platform::beepCount() - allBefore, 1);
  }
}

constexpr UINT kPromptId = 61700;
constexpr platform::StringResource kStrings[] = {{kPromptId, "Failed to launch help."}};
constexpr platform::ResourceTable kStringResources{.strings = kStrings};

TEST(AfxMessageBox, ShowsTheStringResourceOfAnIdAndNothingForAMissingOne) {
  dialogtest::LauncherResources resources(&kStringResources);
  Owner owner;
  struct Case {
    UINT id;
    const char* text;
  };
  // 61701 is not in the string table: the box still appears, with empty text, and is answered like
  // the other.
  for (const Case& c : {Case{kPromptId, "Failed to launch help."}, Case{kPromptId + 1, ""}}) {
    SCOPED_TRACE(c.id);
    Seen seen;
    EXPECT_EQ(answerWithEnter(seen, nullptr, owner.m_hWnd, [&] { return AfxMessageBox(c.id); }), IDOK);
    EXPECT_EQ(seen.text, c.text);
  }
}

}  // namespace
