// The file-expansion dialog as the file-full offer runs it: the texts it shows, the focus in the input, and
// what typing a size and pressing Enter does: a refused size only beeps and stays in the input, an accepted
// one closes the dialog and is the answer.
#include "brimla/dialog/fileexpand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/cursor.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/modaluser.h"

namespace {

namespace input = platform::testinput;
using modaltest::captioned;
using modaltest::itemText;
using modaltest::User;

constexpr int kInput = 1017;
constexpr int kSizeText = 1050;
constexpr int kQuestion = 1051;
constexpr int kAvailable = 1125;
constexpr int kNeeded = 1126;

constexpr char kCaption[] = "Enlarge File";

// A maximum of 0 stands for no upper limit, as the cases below use it.
FileExpansionSetup setupOf(std::int32_t current, std::int32_t maximum) {
  return {"Current Size=" + std::to_string(current),
          "How many employees?\nAllow for the whole year.\n",
          maximum,
          current,
          "Records Needed=1",
          "Records Available=0"};
}

// Replaces the input's text as a user does (select it all, delete, type) and presses Enter.
void enter(const std::string& text) {
  // End comes first so that Shift+Home selects the whole text wherever the caret stood.
  input::pressKey(VK_END);
  input::pressKey(VK_HOME, input::kShift);
  input::pressKey(VK_DELETE);
  modaltest::type(text);
  modaltest::press(VK_RETURN);
}

struct Typed {
  std::string text;
  bool refused;
};

struct Case {
  const char* what;
  std::int32_t current;
  std::int32_t maximum;
  std::vector<Typed> typed;  // a refused size is followed by the next; after the last refused one, Escape
  // What runModal gives back: the accepted size, or 0 when the dialog was left with Escape.
  std::int32_t answer;
};

TEST(FileExpandDialog, RefusesWithABeepWhatIsNoNewSizeAndAnswersTheSizeAccepted) {
  // The upper limit follows from the end mark, which lies two records behind the new size:
  // 2147483645 puts it at 2147483647, the largest 32-bit record number, while 2147483646 would
  // need one more. The last case types eleven characters, of which the first ten count, giving
  // 1234567890.
  const Case cases[] = {
      {"not above the current size", 500, 0, {{"500", true}, {"501", false}}, 501},
      {"above the maximum", 500, 1000, {{"1001", true}, {"1000", false}}, 1000},
      {"no maximum", 500, 0, {{"2000000", false}}, 2000000},
      {"a fraction, cut", 500, 0, {{"750.9", false}}, 750},
      {"blanks around", 500, 0, {{"  600 ", false}}, 600},
      {"not numbers", 500, 0, {{"abc", true}, {"", true}, {"x501", true}, {"-600", true}, {"600-", true}}, 0},
      {"an end mark beyond the last record number", 10, 0, {{"2147483646", true}, {"2147483645", false}}, 2147483645},
      {"beyond 32 bits", 10, 0, {{"9999999999", true}}, 0},
      {"the first ten characters", 10, 0, {{"12345678909", false}}, 1234567890},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> problems;
    int refusedBeeps = 0;
    // runModal does not return while the dialog is up, so the user's actions are handed over
    // beforehand. The callback notes its findings in locals, which the test reads after join, when
    // the callback has ended.
    User user({{captioned(kCaption), [&](HWND dialog) {
                  for (const Typed& t : c.typed) {
                    // The beep counter runs on from case to case, so only the difference counts.
                    const int before = platform::beepCount(MB_ICONEXCLAMATION);
                    enter(t.text);
                    const int beeps = platform::beepCount(MB_ICONEXCLAMATION) - before;
                    // An accepted size closes the dialog, so its window may no longer be examined
                    // and Escape must not be sent.
                    if (!t.refused) return;
                    refusedBeeps += beeps;
                    if (!IsWindowVisible(dialog)) problems.push_back(t.text + ": the dialog closed");
                    if (!modaltest::itemFocused(dialog, kInput))
                      problems.push_back(t.text + ": the input lost the focus");
                    if (itemText(dialog, kInput) != t.text) problems.push_back(t.text + ": the input changed");
                  }
                  // Reached only when every size of the case was refused; the dialog is then still
                  // open and has to be closed for runModal to return.
                  modaltest::press(VK_ESCAPE);
                }}});
    FileExpandOffer offer;
    EXPECT_EQ(offer.runModal(setupOf(c.current, c.maximum)), c.answer);
    user.join();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    int refusals = 0;
    for (const Typed& t : c.typed) refusals += t.refused ? 1 : 0;
    // One beep for each refused size: the five texts of "not numbers" must give five, not one for
    // the case.
    EXPECT_EQ(refusedBeeps, refusals);
  }
}

TEST(FileExpandDialog, ShowsTheSetupsTextsWithTheFocusInTheInput) {
  struct Texts {
    std::string size, question, needed, available;
    bool inputFocused = false;
  };
  // Empty count texts must leave both count items empty, whatever the template would show in them.
  // The second setup checks that.
  FileExpansionSetup withoutCounts = setupOf(40, 0);
  withoutCounts.neededText.clear();
  withoutCounts.availableText.clear();
  for (const FileExpansionSetup& setup : {setupOf(500, 5000), withoutCounts}) {
    Texts shown;
    User user({{captioned(kCaption), [&](HWND dialog) {
                  shown = {itemText(dialog, kSizeText), itemText(dialog, kQuestion), itemText(dialog, kNeeded),
                           itemText(dialog, kAvailable), modaltest::itemFocused(dialog, kInput)};
                  // Cancel ends the dialog without a size, which makes the answer 0.
                  modaltest::clickItem(dialog, IDCANCEL);
                }}});
    FileExpandOffer offer;
    EXPECT_EQ(offer.runModal(setup), 0);
    user.join();
    EXPECT_EQ(shown.size, setup.sizeText);
    EXPECT_EQ(shown.question, setup.question);
    EXPECT_EQ(shown.needed, setup.neededText);
    EXPECT_EQ(shown.available, setup.availableText);
    EXPECT_TRUE(shown.inputFocused);
  }
}

}  // namespace
