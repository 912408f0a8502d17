// The launcher run in the test's own process on a generated suite: the login suite of logintest::LoginTest
// with security on (ANN logs in with "SECRET"; TERMNO 3, so the terminal log is system/WINTRM03.LOG), the
// terminal configuration, the application table and a message file whose message 700 is fatal, the barcode
// control registered in the test's classes hive, and the real EW06.so copied into the programs folder.
//
// runLauncher runs on the test's thread, which becomes the launcher's window thread; a user plays the steps
// from a thread of its own meanwhile (modaltest::User), and the test reads what the user saw afterwards.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/launcher/commandline.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/loginfixture.h"
#include "tests/support/tempdir.h"

namespace launchertest {

inline constexpr char userName[] = "ANN";
inline constexpr char userPassword[] = "SECRET";
inline constexpr std::int16_t fatalMessage = 700;
inline constexpr char fatalTitle[] = "Launcher Must Stop";

class LauncherTest : public logintest::LoginTest {
 protected:
  void SetUp() override;

  // Runs the launcher while a user plays the steps; answers its exit code. A launcher still running a minute
  // later fails the test and has its loop ended.
  int run(std::vector<modaltest::Step> steps, const LaunchOptions& options = {});

  // The programs folder's copy of EW06.so, and whether it is loaded in the process now.
  std::string libraryPath() const { return programsFolder() + "EW06.so"; }
  bool libraryLoaded() const;
  std::string terminalLogPath() const { return systemFolder() + "WINTRM03.LOG"; }

  // The module manager's stand-in module library (tests/brimla/module/standin) copied into the programs
  // folder as standin.so, its kill answering `killAnswer`; its close (kill answering 0, or forceKill) posts
  // WM_MODULE_CLOSED and its workers end at once, as its .release file exists. Answers the options that
  // start it as JXST 9. standInFile(".kill") and the like are its side files.
  LaunchOptions prepareStandIn(int killAnswer = 0) const;
  std::string standInFile(const char* suffix) const { return programsFolder() + "standin.so" + suffix; }
  // What the stand-in recorded, one event a line.
  std::vector<std::string> standInCalls() const;
};

// The login dialog, answered with the name and password (or exited with cancel).
modaltest::Step logIn(const char* name = userName, const char* password = userPassword);
modaltest::Step cancelLogin();
// The module's main dialog (the window holding the W-2 module's tab control) in the foreground.
modaltest::Step moduleWindow(modaltest::Act act);
// A message box of the caption in the foreground: its text is put in `text`, then OK is clicked.
modaltest::Step messageBox(const char* caption, std::string& text);

// The launcher's main window (found by its title), the module's main dialog, the Window menu's items from
// position 3 on (command id and text); null and empty when missing. Any thread.
HWND launcherWindow();
HWND moduleDialog();
std::vector<std::pair<UINT, std::string>> moduleItems();

// How the launcher program ended: its exit code (-1 when it did not exit) and what it wrote.
struct Finished {
  int exitCode = -1;
  std::string out;
  std::string errors;
};

// Runs the launcher executable with the arguments and the test's environment, its output and errors kept in
// files of the folder.
Finished runLauncherProgram(const std::vector<std::string>& arguments, const testsupport::TempDir& folder);

// Polls the condition from the calling thread (not the launcher's) until it holds; false after ten seconds.
bool eventually(const std::function<bool()>& condition);

}  // namespace launchertest
