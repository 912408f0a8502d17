// Open With: the desktop entries listed for a type, the argument vector an Exec line gives, and the chooser
// driven headless by a user on another thread, starting stand-in programs that record what they receive.
#include "platform/shell/openwith.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/resources/hostresources.h"
#include "platform/core/lasterror.h"
#include "platform/shell/winexec.h"
#include "tests/platform/shell/standins.h"
#include "tests/platform/win/commondialogtesting.h"
#include "tests/support/referencepng.h"

namespace {

using namespace commondialogtest;
using platform::shell::DesktopApplication;
using Vector = std::vector<std::string>;

// The argument vector

const DesktopApplication kApplication{.name = "Plain Editor", .exec = "", .icon = "", .entryFile = "/e/x.desktop"};

struct ExecCase {
  const char* exec;
  const char* icon;
  Vector expected;  // {P} stands for the path
};

Vector withPath(Vector vector, const std::string& path) {
  for (std::string& item : vector) {
    // The search goes on behind the inserted path, so a path that itself held "{P}" would not be
    // expanded again without end. "--x={P}" with "/tmp/a" gives "--x=/tmp/a".
    for (std::size_t at = item.find("{P}"); at != std::string::npos; at = item.find("{P}", at + path.size())) {
      item.replace(at, 3, path);
    }
  }
  return vector;
}

// Words are split before the codes are expanded, so a path with blanks and quotes stays one item.
// When no unquoted file code is left, the path is added at the end. Inside quotes "%f" is plain
// text, which is why that case has both "%f" and the path.
TEST(ExecArguments, TheExecLineGivesOneItemAWordWithTheFieldCodesExpanded) {
  const std::string path = "/tmp/EW06pr03 copy; $(touch RAN) 'q' \"d\".txt";
  // "%i" gives two items, "--icon" and the name, or none without an icon. A word made only of a
  // code without a value vanishes, while a quoted empty word stays as an empty argument. Shell
  // operators such as ";" and "|" are ordinary words, for no shell is involved. "%u" and "%U" give
  // the plain path, not a file URL.
  const ExecCase cases[] = {
      {"editor --new-window %f", "", {"editor", "--new-window", "{P}"}},
      {"viewer %U", "", {"viewer", "{P}"}},
      {"viewer %F --x=%u", "", {"viewer", "{P}", "--x={P}"}},
      {R"(tool "quoted arg" "say \"hi\"" "a\\b" "\$HOME" "\`x\`" %f)", "",
       {"tool", "quoted arg", "say \"hi\"", "a\\b", "$HOME", "`x`", "{P}"}},
      {"tool --name=%c --entry %k %i", "accessories-text-editor",
       {"tool", "--name=Plain Editor", "--entry", "/e/x.desktop", "--icon", "accessories-text-editor", "{P}"}},
      {"tool %i %f", "", {"tool", "{P}"}},
      {"tool %d %D %n %N %v %m %f", "", {"tool", "{P}"}},
      {"tool 100%% \"%f\"", "", {"tool", "100%", "%f", "{P}"}},
      {"tool ; $(rm -rf x) | cat > out %F", "", {"tool", ";", "$(rm", "-rf", "x)", "|", "cat", ">", "out", "{P}"}},
      {"\"spaced tool\"   -a\t%f", "", {"spaced tool", "-a", "{P}"}},
      {"tool \"\" %f", "", {"tool", "", "{P}"}},
      {"bare --flag", "", {"bare", "--flag", "{P}"}},
      {R"(tool \$x a\ b \%f)", "", {"tool", "$x", "a b", "%f", "{P}"}},
      {"tool %x %f", "", {"tool", "{P}"}},
  };
  for (const ExecCase& c : cases) {
    SCOPED_TRACE(c.exec);
    // The shared entry supplies the name for "%c" and the entry file for "%k"; a case changes just
    // the line and the icon.
    DesktopApplication application = kApplication;
    application.exec = c.exec;
    application.icon = c.icon;
    EXPECT_EQ(platform::shell::execArguments(application, path), withPath(c.expected, path));
  }
}

// Covers lines with no word, with a quote left open, and with words that all vanish: "%d %v"
// leaves nothing that could be a program. The answer is nullopt, not an empty vector.
TEST(ExecArguments, ALineThatCannotBeSplitGivesNoVector) {
  for (const char* exec : {"", "   ", "tool \"open %f", "%d %v", "\"unterminated"}) {
    SCOPED_TRACE(exec);
    DesktopApplication application = kApplication;
    application.exec = exec;
    EXPECT_EQ(platform::shell::execArguments(application, "/tmp/a.txt"), std::nullopt);
  }
}

// Desktop entries in private XDG folders, their programs stand-ins on PATH

class OpenWith : public ::testing::Test {
 protected:
  void SetUp() override {
    // The config folder stays empty, so no association lists of the user or the system can add to
    // or reorder the applications.
    for (const char* folder : {"home/applications", "dirs/applications", "config"}) {
      std::filesystem::create_directories(xdg_.file(folder));
    }
    setenv("XDG_DATA_HOME", xdg_.file("home").c_str(), 1);
    setenv("XDG_DATA_DIRS", xdg_.file("dirs").c_str(), 1);
    setenv("XDG_CONFIG_HOME", xdg_.file("config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", xdg_.file("config").c_str(), 1);
    // Entries and association lists can depend on the desktop named here, so the result would vary
    // from one machine to another.
    unsetenv("XDG_CURRENT_DESKTOP");
    // No program of the system answers for a stand-in that is gone.
    standIns_.hideOtherPrograms();
    // The chooser's dialog comes from these resources; without them it cannot be shown, as the
    // test of early failures checks.
    ASSERT_TRUE(hostresources::registerHostResources());
  }
  // Also runs after the test that unregisters the resources itself, so a second call must do no
  // harm.
  void TearDown() override { hostresources::unregisterHostResources(); }

  // "home" is the user's data folder and "dirs" the system's, as SetUp assigned them. The body
  // supplies the keys that differ, Name, Exec and MimeType among them.
  void entry(const std::string& folder, const std::string& id, const std::string& body) {
    testsupport::writeFile(xdg_.file(folder + "/applications/" + id),
                           "[Desktop Entry]\nType=Application\n" + body + "\n");
  }

  // The test's set: four text/plain applications to list, and four that must not be.
  void writeTextEntries() {
    // The programs that must not be listed get a recorder as well, so their absence is due to
    // their entries and not to a missing program.
    for (const char* program : {"editor", "viewer", "spaced tool", "bare", "secret", "gone", "painter"}) {
      standIns_.addRecorder(program);
    }
    entry("home", "editor.desktop", "Name=Plain Editor\nExec=editor --new-window %f\nMimeType=text/plain;");
    // A desktop entry is unescaped twice. Reading the file turns the double backslash into one,
    // which gives \"hi\" and \$HOME in the Exec value; splitting that line then removes the other,
    // leaving "hi" in quotes and a literal $HOME.
    entry("dirs", "viewer.desktop",
          R"entry(Name=viewer
Exec=viewer %U --title "Report; $(touch RAN)" "say \\"hi\\"" \\$HOME
MimeType=text/markdown;text/plain;)entry");
    // No file code here, so the path is added at the end. "%d" vanishes, and the program's own
    // name has a blank and therefore needs the quotes.
    entry("dirs", "spaced.desktop",
          "Name=Spaced Tool\nExec=\"spaced tool\" %i --name %c %d\nIcon=spaced-icon\nMimeType=text/plain;");
    entry("dirs", "bare.desktop", "Name=Bare\nExec=bare --flag\nMimeType=text/plain;");
    entry("dirs", "secret.desktop", "Name=Secret\nExec=secret %f\nMimeType=text/plain;\nNoDisplay=true");
    // The user's Hidden entry hides the system's entry of the same id.
    entry("dirs", "gone.desktop", "Name=Gone\nExec=gone %f\nMimeType=text/plain;");
    entry("home", "gone.desktop", "Name=Gone\nExec=gone %f\nMimeType=text/plain;\nHidden=true");
    entry("dirs", "painter.desktop", "Name=Painter\nExec=painter %f\nMimeType=image/png;");
  }

  // The name holds a blank, a semicolon and a command substitution, so any pass through a shell
  // would split it or create RAN.
  std::string reportCopy() {
    const std::string file = standIns_.scratch().file("EW06pr03 copy; $(touch RAN).txt");
    testsupport::writeFile(file, "EMPLOYEE W-2 LIST\r\n");
    return file;
  }

  // Looks in the scratch folder and in the current one, since a command run by mistake could have
  // started in either.
  bool ranAnything() const {
    return std::filesystem::exists(standIns_.scratch().file("RAN")) || std::filesystem::exists("RAN");
  }

  testsupport::TempDir xdg_;
  shelltest::StandIns standIns_;
};

std::vector<std::string> namesOf(const std::vector<DesktopApplication>& applications) {
  std::vector<std::string> names;
  for (const DesktopApplication& application : applications) names.push_back(application.name);
  return names;
}

HWND listOf(HWND chooser) { return GetDlgItem(chooser, platform::shell::openWithList); }

// The order is that of the shown names, not of the folders or entry files. Later tests choose by
// this position: 0 is Bare, 1 Plain Editor, 2 Spaced Tool and 3 viewer.
TEST_F(OpenWith, TheTypesShownEntriesAreListedByName) {
  writeTextEntries();
  const std::vector<DesktopApplication> listed = platform::shell::applicationsForType("text/plain");
  EXPECT_EQ(namesOf(listed), (Vector{"Bare", "Plain Editor", "Spaced Tool", "viewer"}));
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[2].icon, "spaced-icon");
  EXPECT_EQ(listed[2].entryFile, xdg_.file("dirs/applications/spaced.desktop"));
  // This is the value after the first unescaping; the quotes and the remaining backslashes are
  // left for execArguments.
  EXPECT_EQ(listed[3].exec, R"x(viewer %U --title "Report; $(touch RAN)" "say \"hi\"" \$HOME)x");
  EXPECT_EQ(namesOf(platform::shell::applicationsForType("image/png")), Vector{"Painter"});
  EXPECT_TRUE(platform::shell::applicationsForType("application/pdf").empty());
}

// How the user chooses, on the chooser in front.
enum class Choice { doubleClick, keysAndEnter, clickOk };

void choose(HWND chooser, Choice how, int item) {
  HWND list = listOf(chooser);
  RECT rect{};
  // The rectangle is in the list's client coordinates, while the mouse input needs screen
  // coordinates, hence the conversion below.
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &centre);
  switch (how) {
    case Choice::doubleClick:
      input::doubleClick(centre);
      break;
    case Choice::keysAndEnter:
      // Home first, so that the number of Down keys equals the item's index whatever was selected
      // before.
      press(VK_HOME);
      for (int i = 0; i < item; ++i) press(VK_DOWN);
      press(VK_RETURN);
      break;
    case Choice::clickOk:
      input::click(centre);
      // The selection must have arrived before OK is pressed, or the button would act on the item
      // selected earlier.
      input::waitUntilIdle();
      input::clickWindow(GetDlgItem(chooser, IDOK));
      break;
  }
  input::waitUntilIdle();
}

struct ChoiceCase {
  const char* name;
  Choice how;
  int item;
  const char* program;
  Vector expected;  // {P} stands for the path
};

// Runs `call`, which shows the chooser, on this thread while `act` works on the chooser from another; keeps
// the last error `call` left.
template <class Call>
auto withChooser(const std::function<void(HWND)>& act, Call call, DWORD* error) {
  decltype(call()) answer{};
  // Must be started before the call, which blocks this thread in the chooser until `act` closes
  // it. An `act` that leaves the chooser open would keep the call from returning.
  User user([&] {
    HWND chooser = waitForDialog("Open With");
    // Leaves only this function on failure; the test itself goes on.
    ASSERT_NE(chooser, nullptr);
    act(chooser);
  });
  // The last error belongs to the thread, so it is read here, on the calling thread, before
  // anything else can change it.
  answer = call();
  *error = GetLastError();
  return answer;
}

// Goes through the three ways to confirm a choice, each with a different entry. The expected
// vectors start after the program's name, and the path is one item whether it stands first, as for
// viewer, or was added at the end, as for bare.
TEST_F(OpenWith, TheChosenApplicationGetsItsVectorWithThePathAsOneItem) {
  writeTextEntries();
  const ChoiceCase cases[] = {
      {"double click", Choice::doubleClick, 3, "viewer",
       {"{P}", "--title", "Report; $(touch RAN)", "say \"hi\"", "$HOME"}},
      {"keys", Choice::keysAndEnter, 2, "spaced tool", {"--icon", "spaced-icon", "--name", "Spaced Tool", "{P}"}},
      {"OK", Choice::clickOk, 1, "editor", {"--new-window", "{P}"}},
      {"no file code", Choice::keysAndEnter, 0, "bare", {"--flag", "{P}"}},
  };
  const std::string path = reportCopy();
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD error = 0;
    EXPECT_TRUE(withChooser([&](HWND chooser) { choose(chooser, c.how, c.item); },
                            [&] { return platform::shell::openWithChooser(path); }, &error));
    EXPECT_EQ(standIns_.argumentsOf(c.program), withPath(c.expected, path));
    std::filesystem::remove(standIns_.folder().file(std::string(c.program) + ".args"));
  }
  EXPECT_FALSE(ranAnything());
}

// The state is read on the user's thread and judged after the chooser has closed. OK is enabled
// and the list has the focus before any key is pressed, so Enter alone would start something.
TEST_F(OpenWith, TheChooserNamesTheFileAndListsTheApplications) {
  writeTextEntries();
  std::vector<std::string> items;
  std::string fileLine;
  bool okEnabled = false;
  bool listFocused = false;
  DWORD error = 0;
  const BOOL started = withChooser(
      [&](HWND chooser) {
        items = listItems(listOf(chooser));
        fileLine = windowText(GetDlgItem(chooser, platform::shell::openWithFileText));
        okEnabled = input::controlState(GetDlgItem(chooser, IDOK)).enabled;
        listFocused = input::controlState(listOf(chooser)).focused;
        // The reference picture shows the chooser after one Down key, so it has to be compared
        // before Escape. Its folder is found from this source file's own path, which must
        // therefore exist where the test runs.
        press(VK_DOWN);
        EXPECT_TRUE(testsupport::matchesReferencePng(
            chooser, std::filesystem::path(__FILE__).parent_path() / "reference" / "openwith_chooser.png"));
        press(VK_ESCAPE);
      },
      [&] { return platform::shell::openWithChooser(reportCopy()); }, &error);
  EXPECT_EQ(items, (Vector{"Bare", "Plain Editor", "Spaced Tool", "viewer"}));
  // Just the file's name is shown, without its folder and with its odd characters as they are.
  EXPECT_EQ(fileLine, "File: EW06pr03 copy; $(touch RAN).txt");
  EXPECT_TRUE(okEnabled);
  EXPECT_TRUE(listFocused);
  EXPECT_FALSE(started);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_CANCELLED));
}

TEST_F(OpenWith, CancelStartsNothing) {
  writeTextEntries();
  DWORD error = 0;
  EXPECT_FALSE(withChooser(
      [](HWND chooser) {
        input::clickWindow(GetDlgItem(chooser, IDCANCEL));
        input::waitUntilIdle();
      },
      [&] { return platform::shell::openWithChooser(reportCopy()); }, &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_CANCELLED));
  for (const char* program : {"editor", "viewer", "spaced tool", "bare"}) EXPECT_FALSE(standIns_.hasRun(program));
}

// The program goes while the chooser is open, when its entry is already listed. Choosing it must
// then report the failed start, and since SetUp hid the system's programs, no real editor can step
// in.
TEST_F(OpenWith, AProgramGoneSinceTheListingIsAFailedStart) {
  writeTextEntries();
  DWORD error = 0;
  EXPECT_FALSE(withChooser(
      [&](HWND chooser) {
        std::filesystem::remove(standIns_.folder().file("editor"));
        choose(chooser, Choice::doubleClick, 1);
      },
      [&] { return platform::shell::openWithChooser(reportCopy()); }, &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(OpenWith, ATypeWithoutApplicationsShowsAnEmptyListThatOnlyCancelCloses) {
  entry("dirs", "painter.desktop", "Name=Painter\nExec=painter %f\nMimeType=image/png;");
  standIns_.addRecorder("painter");
  // These start with values opposite to the expected ones, so a chooser that never appeared cannot
  // pass unnoticed.
  std::vector<std::string> items{"unread"};
  bool okEnabled = true;
  bool openAfterEnter = false;
  DWORD error = 0;
  const BOOL started = withChooser(
      [&](HWND chooser) {
        items = listItems(listOf(chooser));
        okEnabled = input::controlState(GetDlgItem(chooser, IDOK)).enabled;
        // With nothing to select and OK disabled, Enter must leave the chooser open. Escape then
        // closes it and lets the waiting call return.
        press(VK_RETURN);
        openAfterEnter = IsWindow(chooser) && IsWindowVisible(chooser);
        press(VK_ESCAPE);
      },
      [&] { return platform::shell::openWithChooser(reportCopy()); }, &error);
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(openAfterEnter);
  EXPECT_FALSE(started);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_CANCELLED));
}

// Called without a user at hand, because no chooser may appear; if one did, the call would wait
// for input that never comes. A folder is answered like a file that doesn't exist.
TEST_F(OpenWith, FailuresBeforeTheChooserAnswerTheirError) {
  writeTextEntries();
  EXPECT_FALSE(platform::shell::openWithChooser(standIns_.scratch().file("absent.txt")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(platform::shell::openWithChooser(standIns_.scratch().path()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // The file is there this time, so the error tells of the dialog that can no longer be loaded.
  hostresources::unregisterHostResources();
  EXPECT_FALSE(platform::shell::openWithChooser(reportCopy()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_FALSE(standIns_.hasRun("editor"));
}

TEST_F(OpenWith, WinExecShowsTheChooserByDefault) {
  writeTextEntries();
  const std::string path = reportCopy();
  // Null removes any entry set before, so WinExec falls back to the built-in chooser.
  platform::shell::setOpenWithEntry(nullptr);
  DWORD error = 0;
  const UINT answer = withChooser([](HWND chooser) { choose(chooser, Choice::doubleClick, 1); },
                                  [&] {
                                    // The path follows the prefix without quotes, blanks and
                                    // semicolon included, and must still reach the editor as one
                                    // argument.
                                    const std::string line = platform::shell::openWithCommandPrefix + path;
                                    return WinExec(line.c_str(), SW_SHOWNORMAL);
                                  },
                                  &error);
  // WinExec reports success by a value above 31.
  EXPECT_GT(answer, 31u);
  EXPECT_EQ(standIns_.argumentsOf("editor"), (Vector{"--new-window", path}));
  EXPECT_FALSE(ranAnything());
}

}  // namespace
