/*
 * Fills the fixture's folders with generated tables and a copy of the module library, then runs
 * the launcher against them, either on the test's own thread or as a child process. An in-process
 * run puts a user thread beside the launcher, and that thread plays steps made of a window test
 * and an action. The user and a watchdog are both joined before run returns, so what the steps
 * stored can be read from then on. The window finders return null or an empty list while the
 * launcher is not up, which lets a test poll them through eventually.
 */
#include "tests/host/launcher/launcherfixture.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <filesystem>
#include <sstream>
#include <thread>

#include "EW06/ew06resources.h"
#include "brimla/module/dllmanager.h"
#include "host/launcher/launcher.h"
#include "host/launcher/launcherhooks.h"
#include "host/resources/hostresources.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/machine/barcodecontrolcommand.h"

// POSIX leaves this declaration to the program. runLauncherProgram copies the array to build the
// child's environment.
extern char** environ;

namespace launchertest {

namespace {

// logIn and cancelLogin pick their window by this text, so it has to equal the dialog's title
// exactly.
constexpr char loginCaption[] = "HVT-Jexmoor Login";

// The tables the module's session reads and the messages the launcher may show, 700 fatal.
constexpr char suiteDescription[] =
    "config system/JXCONFIG.DAT terminals 4\n"
    "  options date-order 1 date-separator 1\n"
    "  terminal 3 date 2026-12-31\n"
    "applications system/JXAPPLTB.DAT\n"
    "  module \"JXEW\" company \"01\"\n"
    "messages system/JXMESSAG.DAT\n"
    "  message 585 W \"Login Refused\"\n"
    "    line \"The name or the password is wrong.\"\n"
    "  message 700 F \"Launcher Must Stop\"\n"
    "    line \"The launcher cannot go on: %s.\"\n";

// The files the W-2 module's pages read (the demo suite's payroll company, dictionary, lookups and paths,
// and the module's print layouts), written apart and moved into the configured folders; the tables the
// launcher's tests describe are written over them.
void writeModuleFiles(const std::string& folder, const std::string& system, const std::string& user) {
  // Three levels up from this source's folder is the root that holds tools. The path is fixed when
  // the file is compiled, so the source tree must still be there when the tests run.
  const std::filesystem::path suitegenFolder =
      std::filesystem::path(__FILE__).parent_path() / "../../../tools/suitegen";
  const std::string apart = folder + "module/";
  for (const char* description : {"demo/demo.sgd", "payroll/w2forms.sgd"}) {
    // A new Suite for each description keeps their errors and tables apart. An error is reported
    // but does not stop the writing, so one run shows the errors of both.
    suitegen::Suite suite;
    suite.addDescriptionFile(suitegenFolder / description);
    for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
    suite.write(apart);
  }
  const std::pair<const char*, const std::string&> moves[] = {{"AFILES/", system}, {"AUSER/", user}};
  for (const auto& [from, to] : moves) {
    std::filesystem::create_directories(to);
    // The walk is not recursive and copy_file refuses a folder, so AFILES and AUSER must be flat.
    for (const auto& entry : std::filesystem::directory_iterator(apart + from)) {
      std::filesystem::copy_file(entry.path(), to + entry.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  std::filesystem::remove_all(apart);
}

}  // namespace

// The order matters: the module's files go in first, so that the users file and the tables of
// suiteDescription replace the demo suite's files of the same name.
void LauncherTest::SetUp() {
  LoginTest::SetUp();
  writeModuleFiles(folder(), systemFolder(), userFolder());
  writeUsersFile(logintest::Security::on);
  describe(suiteDescription);
  std::ostringstream out;
  std::ostringstream errors;
  // A non-zero answer ends SetUp here with the command's error text, and the library is then not
  // copied.
  ASSERT_EQ(suitegen::barcodeControlCommand({}, out, errors), 0) << errors.str();
  std::filesystem::copy_file(EW06_LIBRARY_PATH, libraryPath(), std::filesystem::copy_options::overwrite_existing);
}

int LauncherTest::run(std::vector<modaltest::Step> steps, const LaunchOptions& options) {
  modaltest::User user(std::move(steps));
  // A launcher that does not end is a failure, and its loop is ended so the test can report it.
  std::mutex lock;
  std::condition_variable endedSignal;
  bool ended = false;
  // Taken before the watchdog starts, because inside its lambda the call would give the watchdog's
  // own id and WM_QUIT would go to the wrong queue.
  const DWORD windowThread = GetCurrentThreadId();
  std::thread watchdog([&] {
    std::unique_lock held(lock);
    // The predicate covers both a launcher that ended before the wait began and a spurious
    // wake-up. The wait gives false only when 60 seconds pass with `ended` still unset.
    if (endedSignal.wait_for(held, std::chrono::seconds(60), [&] { return ended; })) return;
    ADD_FAILURE() << "the launcher did not end";
    PostThreadMessage(windowThread, WM_QUIT, 0, 0);
  });
  const int exitCode = runLauncher(options);
  {
    // Setting the flag under the lock keeps the change from falling between the watchdog's check
    // and its sleep, where the notification would be lost.
    const std::lock_guard held(lock);
    ended = true;
  }
  endedSignal.notify_one();
  // The watchdog holds references to this function's locals, so it must have finished before they
  // go.
  watchdog.join();
  user.join();
  return exitCode;
}

// RTLD_NOLOAD gives a handle only if the library is already in the process. That handle counts as
// one more reference, and dlclose gives it back; otherwise asking would itself keep the library
// loaded.
bool LauncherTest::libraryLoaded() const {
  void* handle = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

LaunchOptions LauncherTest::prepareStandIn(int killAnswer) const {
  std::filesystem::copy_file(MODULE_STANDIN_FOLDER "/standin.so", standInFile(""),
                             std::filesystem::copy_options::overwrite_existing);
  testsupport::writeFile(standInFile(".kill"), std::to_string(killAnswer));
  // The text repeats the code and program number put into the options below, so the two must
  // change together.
  testsupport::writeFile(standInFile(".closing"), "JXST 9");
  testsupport::writeFile(standInFile(".release"), "");
  LaunchOptions options;
  options.library = "standin.so";
  options.code = "JXST";
  options.programNumber = 9;
  return options;
}

// No .calls file means nothing was recorded and gives an empty list. A file of "a\nb\n" gives two
// entries, since getline adds none after the last newline.
std::vector<std::string> LauncherTest::standInCalls() const {
  std::vector<std::string> calls;
  std::istringstream text(std::filesystem::exists(standInFile(".calls")) ? testsupport::readFile(standInFile(".calls"))
                                                                         : std::string());
  for (std::string line; std::getline(text, line);) calls.push_back(line);
  return calls;
}

// The step keeps the two pointers, not copies of the text, so the strings must live until the
// steps have been played. Each edit is clicked before its text is typed, so that the keys go to
// it.
modaltest::Step logIn(const char* name, const char* password) {
  return {modaltest::captioned(loginCaption), [name, password](HWND dialog) {
            modaltest::clickItem(dialog, hostresources::kLoginNameEdit);
            modaltest::type(name);
            modaltest::clickItem(dialog, hostresources::kLoginPasswordEdit);
            modaltest::type(password);
            modaltest::press(VK_RETURN);
          }};
}

modaltest::Step cancelLogin() {
  return {modaltest::captioned(loginCaption), [](HWND dialog) { modaltest::clickItem(dialog, IDCANCEL); }};
}

// The window is recognised by a control it holds, so its caption does not matter.
modaltest::Step moduleWindow(modaltest::Act act) {
  return {[](HWND window) { return GetDlgItem(window, ew06TabControl) != nullptr; }, std::move(act)};
}

// `text` is written from the user's thread and held by reference: it must outlive the run and be
// read after run has returned. It is taken before OK is clicked, while the box still exists.
modaltest::Step messageBox(const char* caption, std::string& text) {
  return {modaltest::captioned(caption), [&text](HWND box) {
            text = modaltest::itemText(box, hostresources::kMessageText);
            modaltest::clickItem(box, IDOK);
          }};
}

HWND launcherWindow() { return platform::testinput::findWindowByText(launcherProgramName); }

HWND moduleDialog() {
  struct Search {
    HWND found = nullptr;
  } search;
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        // TRUE goes on to the next top-level window and FALSE stops at the first match. The result
        // travels through the LPARAM because a callback without captures cannot reach `search`.
        if (GetDlgItem(window, ew06TabControl) == nullptr) return TRUE;
        reinterpret_cast<Search*>(parameter)->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::pair<UINT, std::string>> moduleItems() {
  std::vector<std::pair<UINT, std::string>> items;
  HWND window = launcherWindow();
  HMENU bar = window != nullptr ? GetMenu(window) : nullptr;
  HMENU menu = bar != nullptr ? GetSubMenu(bar, windowMenuPosition) : nullptr;
  if (menu == nullptr) return items;
  // Starts after the launcher's own entries, so the list holds just what was added behind them.
  for (int position = launcherWindowItems; position < GetMenuItemCount(menu); ++position) {
    char text[128] = {};
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    items.emplace_back(GetMenuItemID(menu, position), text);
  }
  return items;
}

Finished runLauncherProgram(const std::vector<std::string>& arguments, const testsupport::TempDir& folder) {
  const std::string outPath = folder.file("out.txt");
  const std::string errorsPath = folder.file("errors.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens both files as its descriptors 1 and 2 before the program starts. O_TRUNC drops
  // what an earlier run in the same folder left.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{LAUNCHER_PROGRAM_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are gathered once `words` is complete, since a growing vector may move its
  // strings and leave them dangling. posix_spawn needs the closing null in both arrays.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The test's environment, with the leak checker's suppressions of the system libraries in a sanitized build.
  std::vector<std::string> variables{"LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS_FILE ":print_suppressions=0"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // An inherited LSAN_OPTIONS is left out so that the variable occurs once, with the value set
    // above.
    if (std::string_view(*variable).rfind("LSAN_OPTIONS=", 0) != 0) variables.emplace_back(*variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  Finished finished;
  pid_t child = 0;
  const int spawned = posix_spawn(&child, LAUNCHER_PROGRAM_PATH, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error as a number. On failure there is no child to wait for, and the
  // result keeps -1 and empty texts.
  if (spawned != 0) return finished;
  int status = 0;
  // A child ended by a signal has no exit code, so -1 stays, but what it wrote is still read.
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) finished.exitCode = WEXITSTATUS(status);
  finished.out = testsupport::readFile(outPath);
  finished.errors = testsupport::readFile(errorsPath);
  return finished;
}

// The condition is tested before the clock, so it is asked at least once, and once more after the
// last sleep even if the deadline has passed meanwhile.
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    platform::testinput::waitUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace launchertest
