// A launcher for the module manager's tests: the login suite of logintest::LoginTest (users file with
// security off, TERMNO 3, so the terminal log is system/WINTRM03.LOG), the barcode control registered in the
// test's classes hive by suitegen, and a main window whose menu bar has the Window menu at position 3 with
// the launcher's three items (32791, 32792 and 32793). Stand-in module libraries (standin/standinmodule.cpp)
// are copied into the programs folder under names of their own, so each copy loads apart.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brimla/module/dllmanager.h"
#include "platform/core/thread.h"
#include "platform/win/cwnd.h"
#include "tests/brimla/ranges/loginfixture.h"

namespace moduletest {

// The main window; a message posted to it with WM_APP runs the action set for it, on its thread. WM_CLOSE is
// only counted. WM_MODULE_CLOSED is handled as the launcher does: the module's code read from the message at
// once, then OnDllDone (or dropModule with dropOnClose) of the module registered with that code and number.
class LauncherWindow : public CWnd {
 public:
  LauncherWindow();
  ~LauncherWindow() override;
  std::function<void()> onApp;
  int closeRequests = 0;
  bool dropOnClose = false;
  std::vector<std::pair<std::string, LPARAM>> modulesClosed;  // code and number, as they arrived

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// What a message box showed.
struct Box {
  std::string caption;
  std::string text;
  bool operator==(const Box&) const = default;
};

// A copy's file name: the prefix, the number and ".so" ("ORDER3.so").
std::string numberedFile(const char* prefix, int number);

class ModuleTest : public logintest::LoginTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Constructs the manager while a user logs in as ANN (or, with cancel, exits the login).
  void startManager(bool cancel = false);
  // Runs a login through reinit the same way.
  void reinitAs(bool cancel);

  // Copies a stand-in variant ("standin", "standin_without_kill", ...) into the programs folder as `file`,
  // with the program name it is to give (the stand-in's own when empty) and kill answering 0.
  void prepare(const std::string& file, const std::string& variant = "standin", const std::string& name = "");
  // prepare, then loads it.
  ModuleHandle load(const std::string& file, const std::string& variant = "standin", const std::string& name = "");
  // What that copy recorded, one event a line.
  std::vector<std::string> calls(const std::string& file) const;
  void setKillAnswer(const std::string& file, int answer) const;

  // Loads a prepared copy and starts it as module code/number with the login record and init text; answers
  // the record startModule filled.
  DllRecord start(const std::string& file, const char* code, std::int16_t number, const char* initText = nullptr);
  // The record the manager keeps of a module, as the launcher hands it back; an empty one when none.
  DllRecord registered(const char* code, std::int16_t number) const;

  // Runs an action while a user answers every message box with OK; answers the boxes in order.
  static std::vector<Box> answeringBoxes(const std::function<void()>& action, std::size_t boxes);

  // The Window menu's items from position 3 on: (command id, text).
  std::vector<std::pair<UINT, std::string>> moduleItems() const;
  UINT menuState(UINT command) const;
  // The terminal log's bytes.
  std::string logBytes() const;

  // Whether the copy's library is loaded (the loader finds it without loading it).
  bool mapped(const std::string& file) const;
  // Takes and dispatches the thread's messages (timers included) until `done` or a long patience is up;
  // answers `done`.
  static bool pumpUntil(const std::function<bool()>& done);

  static void setUseTooltips(const char* value);

  LauncherWindow* window = nullptr;
  std::unique_ptr<DllManager> manager;
  LoginRecord login{};

 private:
  std::unique_ptr<CWinThread> application_;
};

}  // namespace moduletest
