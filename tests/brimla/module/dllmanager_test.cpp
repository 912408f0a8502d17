// The module manager driving stand-in module libraries from the test's programs folder: the login and the
// terminal log's header, startModule's order and its failures, the log's slots read back byte by byte, the
// Window menu of running modules with the tool-tips item, OnDllDone and dropModule, a module that refuses to
// stop, killAll and forceKillAll over a list that changes while they walk it, a duplicate start, reinit, and
// the unload of a library that waits for the worker threads it left running or for a frame of it on the stack
// to return.
#include "brimla/module/dllmanager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/module/modulelibrary.h"
#include "platform/core/thread.h"
#include "tests/support/tempdir.h"
#include "platform/core/registry.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "tests/brimla/data/suitefixture.h"
#include "tests/brimla/module/modulefixture.h"

namespace {

namespace fs = std::filesystem;
using moduletest::Box;
using Calls = std::vector<std::string>;
using Items = std::vector<std::pair<UINT, std::string>>;

constexpr std::size_t kHeader = 273;
constexpr std::size_t kSlot = 276;

std::string hostName() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return host;
}

// The bytes a slot must hold, laid out field by field from the offsets of the log's format.
std::string expectedSlot(const std::string& code, int number, const std::string& name, const std::string& time,
                         bool free) {
  std::string slot(kSlot, '\0');
  slot.replace(0, code.size(), code);
  slot[6] = static_cast<char>(number & 0xFF);
  slot[7] = static_cast<char>((number >> 8) & 0xFF);
  slot.replace(8, name.size(), name);
  slot.replace(58, time.size(), time);
  slot[78] = free ? 1 : 0;
  return slot;
}

std::string slotOf(const std::string& log, std::size_t index) {
  return log.size() >= kSlot * (index + 1) ? log.substr(kSlot * index, kSlot) : "(no slot)";
}

std::string startTimeIn(const std::string& slot) { return std::string(slot.c_str() + 58); }

bool isStartTime(const std::string& text) {
  return std::regex_match(text, std::regex("(0[1-9]|1[0-2]):[0-5][0-9] (AM|PM)"));
}

// The slot's bytes with its start time as the slot holds it, checked for its form first; a slot freed from the
// record startModule filled has none (the time is the manager's copy's).
std::string expectedSlotAt(const std::string& log, std::size_t index, const std::string& code, int number,
                           const std::string& name, bool free, bool timed = true) {
  const std::string slot = slotOf(log, index);
  if (!timed) return expectedSlot(code, number, name, "", free);
  EXPECT_TRUE(isStartTime(startTimeIn(slot))) << startTimeIn(slot);
  return expectedSlot(code, number, name, startTimeIn(slot), free);
}

std::string loginBytes(const LoginRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class DllManagerTest : public moduletest::ModuleTest {
 protected:
  // Starts three whole stand-ins, named First, Second and Third, as JXAA 1, JXBB 2 and JXCC 3.
  void startThree() {
    const char* codes[] = {"JXAA", "JXBB", "JXCC"};
    const char* names[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
      const std::string file = std::string(codes[i]) + ".so";
      prepare(file, "standin", names[i]);
      start(file, codes[i], static_cast<std::int16_t>(i + 1));
      records[i] = registered(codes[i], static_cast<std::int16_t>(i + 1));
    }
  }
  DllRecord records[3];

  // Starts a stand-in whose close leaves a worker thread running; answers its library's handle.
  ModuleHandle startHolding(const std::string& file, const char* code, std::int16_t number) {
    prepare(file, "standin", "Holding");
    testsupport::writeFile(programsFolder() + file + ".closing", std::string(code) + " " + std::to_string(number));
    start(file, code, number);
    const LoadedModule* module = manager->findModule(code, number);
    return module != nullptr ? module->handle : nullptr;
  }
  // Lets the copy's worker end.
  void releaseWorker(const std::string& file) { testsupport::writeFile(programsFolder() + file + ".release", ""); }
  static bool has(const Calls& calls, const std::string& event) {
    return std::find(calls.begin(), calls.end(), event) != calls.end();
  }
  static long count(const Calls& calls, const std::string& event) {
    return std::count(calls.begin(), calls.end(), event);
  }
  // Lets a few unload timer periods pass with the messages taken.
  static void letTicksPass() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * unloadRetryMilliseconds);
    pumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
  }
};

TEST_F(DllManagerTest, TheLoginWritesTheLogsHeaderAndTheDestructorDeletesTheLog) {
  startManager();
  EXPECT_EQ(manager->startFailed, 0);
  EXPECT_EQ(std::string(manager->logPath), systemFolder() + "WINTRM03.LOG");
  EXPECT_EQ(dllManager, manager.get());
  EXPECT_EQ(manager->logSlot, -1) << "the log is open only inside an operation";
  EXPECT_EQ(suitetest::openEntries(), 0);
  const std::string log = logBytes();
  ASSERT_EQ(log.size(), kHeader);
  std::string name = hostName().substr(0, 24);
  name.resize(25, '\0');
  EXPECT_EQ(log.substr(0, 25), name) << "the host name cut to its field and terminated";
  EXPECT_EQ(std::string(login.name, 8), "ANN     ");
  EXPECT_EQ(log.substr(25), loginBytes(login));

  manager.reset();
  EXPECT_EQ(logBytes(), "(none)");
  EXPECT_EQ(dllManager, nullptr);
}

TEST_F(DllManagerTest, ACancelledLoginOrALogThatCannotBeOpenedMarksTheStartFailed) {
  startManager(true);
  EXPECT_EQ(manager->startFailed, 1);
  EXPECT_EQ(logBytes(), "(none)");
  manager.reset();

  // A folder in the log's place: neither the login nor the manager can have the file.
  fs::create_directory(systemFolder() + "WINTRM03.LOG");
  clearShownErrors();
  startManager();
  EXPECT_EQ(manager->startFailed, 1);
  const std::vector<ShownError> shown = recentShownErrors();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, "WINTRM03.LOG");
  EXPECT_GT(shown.back().message, 0);
  EXPECT_EQ(suitetest::openEntries(), 0);
}

TEST_F(DllManagerTest, StartModuleCallsTheExportsInOrderAndRegistersTheModule) {
  const struct Case {
    const char* what;
    const char* initText;
    Calls expected;
  } cases[] = {
      {"no init data", nullptr, {"load", "getProgramName", "setSecurity ANN     ", "startDialog"}},
      {"empty init data", "", {"load", "getProgramName", "setSecurity ANN     ", "startDialog"}},
      {"init data",
       "COMPANY=02",
       {"load", "getProgramName", "setSecurity ANN     ", "setInitData COMPANY=02", "startDialog"}},
  };
  startManager();
  std::int16_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static char block[2048];
    std::memset(block, 0, sizeof block);
    if (c.initText != nullptr) std::strcpy(block, c.initText);
    const std::string file = moduletest::numberedFile("ORDER", ++number);
    prepare(file, "standin", "Paper W2s");
    const DllRecord record = start(file, "JXEWXX", number, c.initText != nullptr ? block : nullptr);
    EXPECT_EQ(calls(file), c.expected);
    EXPECT_EQ(std::string(record.moduleCode), "JXEW") << "the code cut to four characters";
    EXPECT_EQ(record.programNumber, number);
    EXPECT_EQ(std::string(record.programName), "Paper W2s");
    const LoadedModule* registered = manager->findModule("JXEW", number);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->handle, loadModuleLibrary(file.c_str()));
    freeModuleLibrary(registered->handle);
    EXPECT_EQ(registered->record.slotFree, 0);
    EXPECT_TRUE(isStartTime(registered->record.startTime)) << registered->record.startTime;
  }
  EXPECT_EQ(moduleItems(), (Items{{32901, "Paper W2s"}, {32902, "Paper W2s"}, {32903, "Paper W2s"}}));
  const std::string log = logBytes();
  ASSERT_EQ(log.size(), 4 * kSlot);
  EXPECT_EQ(log.substr(0, 25).c_str(), hostName().substr(0, 24)) << "the header stays";
  for (std::size_t slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(slotOf(log, slot), expectedSlotAt(log, slot, "JXEW", static_cast<int>(slot), "Paper W2s", false));
  }
  EXPECT_EQ(suitetest::openEntries(), 0) << "the log is closed again";
}

TEST_F(DllManagerTest, AFailedStartShowsItsMessageAndDropsTheModule) {
  const struct Case {
    const char* what;
    const char* variant;
    bool barcode;
    Box box;
    Calls expected;
  } cases[] = {
      {"no setSecurity",
       "standin_without_setSecurity",
       true,
       {"Function Not Found",
        "Function \"setSecurity\" was not found in the DLL.\r\nLikely program files need to be updated."},
       {"load", "getProgramName", "unload"}},
      {"no setInitData",
       "standin_without_setInitData",
       true,
       {"Function Not Found",
        "Function \"setInitData\" was not found in the DLL.\r\nLikely program files need to be updated."},
       {"load", "getProgramName", "setSecurity ANN     ", "unload"}},
      {"no startDialog",
       "standin_without_startDialog",
       true,
       {"Function Not Found",
        "Function \"startDialog\" was not found in the DLL.\r\nLikely program files need to be updated."},
       {"load", "getProgramName", "setSecurity ANN     ", "setInitData GO", "unload"}},
      {"no barcode control",
       "standin",
       false,
       {"Error", "TAL Barcode Library is not not installed on this computer"},
       {"load", "getProgramName", "setSecurity ANN     ", "setInitData GO", "unload"}},
  };
  startManager();
  std::int16_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.barcode) RegDeleteKey(HKEY_CLASSES_ROOT, "TALBarCd.TALBarCd");
    static char block[2048] = "GO";
    const std::string file = moduletest::numberedFile("FAIL", ++number);
    const ModuleHandle handle = load(file, c.variant, "Failing");
    DllRecord record;
    const std::vector<Box> boxes =
        answeringBoxes([&] { startModule(handle, &record, "JXFF", number, &login, block); }, 1);
    EXPECT_EQ(boxes, std::vector<Box>{c.box});
    EXPECT_EQ(calls(file), c.expected) << "the library is unloaded";
    EXPECT_TRUE(manager->modules.empty());
    EXPECT_TRUE(moduleItems().empty());
    const std::string log = logBytes();
    EXPECT_EQ(slotOf(log, 1), expectedSlotAt(log, 1, "JXFF", number, "Failing", true, false))
        << "the slot it had is free again";
  }
}

TEST_F(DllManagerTest, WithoutItsProgramNameNothingIsRegisteredAndTheLibraryIsUnloaded) {
  startManager();
  const ModuleHandle handle = load("NONAME.so", "standin_without_getProgramName");
  DllRecord record;
  const std::vector<Box> boxes = answeringBoxes([&] { startModule(handle, &record, "JXNN", 4, &login, nullptr); }, 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(calls("NONAME.so"), (Calls{"load", "unload"}));
  EXPECT_TRUE(manager->modules.empty());
  EXPECT_EQ(logBytes().size(), kHeader) << "no slot written";

  const std::vector<Box> empty = answeringBoxes([&] { startModule(nullptr, &record, "JXNN", 4, &login, nullptr); }, 1);
  EXPECT_EQ(empty, (std::vector<Box>{{"DLL load error", "DLL load error\r\nDLL HANDLE is empty"}}));
  EXPECT_TRUE(manager->modules.empty());
}

TEST_F(DllManagerTest, ALongProgramNameIsKeptToFortyNineCharactersInTheRecordTheMenuAndTheLog) {
  startManager();
  const std::string longName(70, 'W');
  prepare("LONG.so", "standin", longName);
  const DllRecord record = start("LONG.so", "JXLG", 9);
  EXPECT_EQ(std::string(record.programName), longName.substr(0, 49));
  EXPECT_EQ(moduleItems(), (Items{{32901, longName.substr(0, 49)}}));
  const std::string log = logBytes();
  EXPECT_EQ(slotOf(log, 1), expectedSlotAt(log, 1, "JXLG", 9, longName.substr(0, 49), false));
}

TEST_F(DllManagerTest, TheToolTipsItemFollowsUseTooltipsWhenItCanBeRead) {
  const struct Case {
    const char* what;
    const char* value;  // null: no value
    bool checkedBefore;
    bool checkedAfter;
  } cases[] = {
      {"Y checks", "Y", false, true},
      {"Yes checks", "Yes", false, true},
      {"N unchecks", "N", true, false},
      {"No unchecks", "No", true, false},
      {"a lower-case y unchecks", "yes", true, false},
      {"no value leaves it checked", nullptr, true, true},
      {"no value leaves it unchecked", nullptr, false, false},
  };
  startManager();
  std::int16_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setUseTooltips(c.value);
    CheckMenuItem(GetMenu(window->m_hWnd), tooltipsCommand, MF_BYCOMMAND | (c.checkedBefore ? MF_CHECKED : 0));
    const std::string file = moduletest::numberedFile("TIPS", ++number);
    prepare(file);
    start(file, "JXTT", number);
    EXPECT_EQ((menuState(tooltipsCommand) & MF_CHECKED) != 0, c.checkedAfter);
  }
}

TEST_F(DllManagerTest, WhenTheSecondOfThreeEndsTheMenuRenumbersAndItsSlotIsReused) {
  startManager();
  startThree();
  EXPECT_EQ(moduleItems(), (Items{{32901, "First"}, {32902, "Second"}, {32903, "Third"}}));
  manager->OnDllDone(records[1]);
  EXPECT_EQ(calls("JXBB.so").back(), "unload");
  EXPECT_EQ(calls("JXBB.so")[calls("JXBB.so").size() - 2], "kill") << "asked before it is freed";
  EXPECT_EQ(moduleItems(), (Items{{32901, "First"}, {32902, "Third"}}));
  std::string log = logBytes();
  EXPECT_EQ(slotOf(log, 2), expectedSlotAt(log, 2, "JXBB", 2, "Second", true));
  EXPECT_EQ(slotOf(log, 3), expectedSlotAt(log, 3, "JXCC", 3, "Third", false));

  manager->showModule(2);
  EXPECT_EQ(calls("JXCC.so").back(), "showDialog");
  for (const std::int32_t outside : {0, 3, -1}) manager->showModule(outside);
  EXPECT_EQ(calls("JXAA.so").back(), "startDialog");
  EXPECT_EQ(calls("JXCC.so").back(), "showDialog");

  prepare("JXDD.so", "standin", "Fourth");
  start("JXDD.so", "JXDD", 4);
  log = logBytes();
  EXPECT_EQ(log.size(), 4 * kSlot) << "no slot beyond the freed one";
  EXPECT_EQ(slotOf(log, 2), expectedSlotAt(log, 2, "JXDD", 4, "Fourth", false));
  EXPECT_EQ(moduleItems(), (Items{{32901, "First"}, {32902, "Third"}, {32903, "Fourth"}}));

  manager->dropModule(records[0]);
  EXPECT_EQ(calls("JXAA.so"), (Calls{"load", "getProgramName", "setSecurity ANN     ", "startDialog", "unload"}))
      << "dropped without being asked";
  EXPECT_EQ(moduleItems(), (Items{{32901, "Third"}, {32902, "Fourth"}}));
  log = logBytes();
  EXPECT_EQ(slotOf(log, 1), expectedSlotAt(log, 1, "JXAA", 1, "First", true));
  EXPECT_EQ(suitetest::openEntries(), 0);
}

TEST_F(DllManagerTest, AModuleBusyWithATaskRefusesToEndAndStaysRegistered) {
  startManager();
  startThree();
  setKillAnswer("JXBB.so", 1);
  const std::string logBefore = logBytes();
  const std::vector<Box> boxes = answeringBoxes([&] { manager->OnDllDone(records[1]); }, 1);
  EXPECT_EQ(
      boxes,
      (std::vector<Box>{{"Unfinished Task", "There is an unfinished task.\nPlease wait until the task is complete"}}));
  EXPECT_EQ(calls("JXBB.so").back(), "kill") << "asked, and not unloaded";
  EXPECT_NE(manager->findModule("JXBB", 2), nullptr);
  EXPECT_EQ(moduleItems(), (Items{{32901, "First"}, {32902, "Second"}, {32903, "Third"}}));
  EXPECT_EQ(logBytes(), logBefore);
  EXPECT_EQ(suitetest::openEntries(), 0);

  setKillAnswer("JXBB.so", 0);
  manager->OnDllDone(records[1]);
  EXPECT_EQ(manager->findModule("JXBB", 2), nullptr) << "once the task is done it ends";
}

TEST_F(DllManagerTest, KillAllAsksEveryModuleInOrderAndAnswersTheSumOfTheRefusals) {
  startManager();
  startThree();
  setKillAnswer("JXBB.so", 1);
  EXPECT_EQ(manager->killAll(), 1);
  setKillAnswer("JXCC.so", 2);
  EXPECT_EQ(manager->killAll(), 3);
  setKillAnswer("JXBB.so", 0);
  setKillAnswer("JXCC.so", 0);
  EXPECT_EQ(manager->killAll(), 0);
  for (const char* file : {"JXAA.so", "JXBB.so", "JXCC.so"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(calls(file),
              (Calls{"load", "getProgramName", "setSecurity ANN     ", "startDialog", "kill", "kill", "kill"}))
        << "killAll only asks: the modules close themselves";
  }
  EXPECT_EQ(manager->modules.size(), 3u);

  EXPECT_EQ(manager->forceKillAll(), 0);
  for (const char* file : {"JXAA.so", "JXBB.so", "JXCC.so"}) EXPECT_EQ(calls(file).back(), "forceKill") << file;
}

TEST_F(DllManagerTest, KillAllAndForceKillAllWalkACopyOfTheListThatModulesLeaveMeanwhile) {
  // The first module lacks the export: while its message box is up, the launcher's window handles a
  // module-closed message for it, which drops it from the list the walk is on.
  const struct Case {
    const char* what;
    const char* variant;
    std::function<std::int16_t(DllManager&)> walk;
    const char* asked;
  } cases[] = {
      {"killAll", "standin_without_kill", [](DllManager& m) { return m.killAll(); }, "kill"},
      {"forceKillAll", "standin_without_forceKill", [](DllManager& m) { return m.forceKillAll(); }, "forceKill"},
  };
  startManager();
  std::int16_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = moduletest::numberedFile("GONE", ++number);
    const std::string second = moduletest::numberedFile("STAY", number);
    prepare(first, c.variant, "Leaving");
    const DllRecord leaving = start(first, "JXGO", number);
    prepare(second, "standin", "Staying");
    const DllRecord staying = start(second, "JXST", number);
    window->onApp = [&] { manager->dropModule(leaving); };
    const std::vector<Box> boxes = answeringBoxes(
        [&] {
          PostMessage(window->m_hWnd, WM_APP, 0, 0);
          EXPECT_EQ(c.walk(*manager), 0);
        },
        1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(calls(first).back(), "unload") << "dropped during the walk";
    EXPECT_EQ(calls(second).back(), c.asked) << "the walk went on to the next module";
    EXPECT_EQ(manager->modules.size(), 1u);
    window->onApp = nullptr;
    manager->dropModule(staying);
  }
}

TEST_F(DllManagerTest, StartingAModuleThatRunsReachesTheRunningOneWithoutASecondRegistration) {
  startManager();
  static char block[2048] = "FIRST";
  prepare("DUP.so", "standin", "Twice");
  const DllRecord record = start("DUP.so", "JXDU", 7, block);
  const std::string logBefore = logBytes();
  std::strcpy(block, "SECOND");
  const DllRecord again = start("DUP.so", "JXDU", 7, block);
  EXPECT_TRUE(again.sameModule(record));
  EXPECT_EQ(calls("DUP.so"),
            (Calls{"load", "getProgramName", "setSecurity ANN     ", "setInitData FIRST", "startDialog",
                   "getProgramName", "setSecurity ANN     ", "setInitData SECOND", "startDialog"}));
  EXPECT_EQ(manager->modules.size(), 1u);
  EXPECT_EQ(moduleItems(), (Items{{32901, "Twice"}}));
  EXPECT_EQ(logBytes(), logBefore) << "no second slot";
  EXPECT_EQ(suitetest::openEntries(), 0) << "the log it opened is closed";

  manager->dropModule(record);
  EXPECT_EQ(calls("DUP.so").back(), "unload") << "the second load's reference was given back";
}

TEST_F(DllManagerTest, ReinitLogsInAgainWithAFreshLogAndACancelledLoginClosesTheLauncher) {
  startManager();
  startThree();
  ASSERT_EQ(logBytes().size(), 4 * kSlot);
  reinitAs(false);
  EXPECT_EQ(manager->startFailed, 0);
  const std::string log = logBytes();
  EXPECT_EQ(log.size(), kHeader) << "the running modules are not written again";
  EXPECT_EQ(log.substr(25), loginBytes(sessionLogin));
  EXPECT_EQ(manager->modules.size(), 3u);
  EXPECT_EQ(moduleItems().size(), 3u);
  EXPECT_EQ(window->closeRequests, 0);

  reinitAs(true);
  EXPECT_EQ(logBytes(), "(none)");
  MSG posted{};
  while (PeekMessage(&posted, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&posted);
  EXPECT_EQ(window->closeRequests, 1) << "the launcher closes";
  EXPECT_EQ(manager->modules.size(), 3u);
}

TEST_F(DllManagerTest, AClosedModulesLibraryStaysLoadedWhileItsWorkerRunsAndATimerUnloadsItAfter) {
  const struct Case {
    const char* what;
    bool drop;  // the launcher drops the module instead of OnDllDone
  } cases[] = {{"OnDllDone", false}, {"dropModule", true}};
  startManager();
  std::int16_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = moduletest::numberedFile("HOLD", ++number);
    window->dropOnClose = c.drop;
    window->modulesClosed.clear();
    const ModuleHandle handle = startHolding(file, "JXHO", number);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(platform::liveThreadsOf(handle), 0);

    EXPECT_EQ(manager->killAll(), 0);
    EXPECT_EQ(platform::liveThreadsOf(handle), 1) << "the close left its worker running";
    ASSERT_TRUE(pumpUntil([&] { return !window->modulesClosed.empty(); }));
    EXPECT_EQ(window->modulesClosed, (std::vector<std::pair<std::string, LPARAM>>{{"JXHO", number}}));
    EXPECT_EQ(manager->findModule("JXHO", number), nullptr) << "unregistered at once";
    EXPECT_TRUE(moduleItems().empty());
    const std::string log = logBytes();
    EXPECT_EQ(slotOf(log, 1), expectedSlotAt(log, 1, "JXHO", number, "Holding", true));
    EXPECT_TRUE(mapped(file)) << "not unloaded under its worker";
    EXPECT_TRUE(manager->unloads.isPending(handle));
    letTicksPass();
    EXPECT_TRUE(mapped(file)) << "each tick finds the worker alive";
    EXPECT_FALSE(has(calls(file), "unload"));

    releaseWorker(file);
    ASSERT_TRUE(pumpUntil([&] { return has(calls(file), "unload"); }));
    const Calls seen = calls(file);
    EXPECT_EQ(Calls(seen.end() - 2, seen.end()), (Calls{"worker ended", "unload"}));
    EXPECT_FALSE(mapped(file));
    EXPECT_FALSE(manager->unloads.isPending(handle));
    EXPECT_EQ(manager->unloads.size(), 0u);
  }
}

TEST_F(DllManagerTest, AModuleStartedAgainWhileItsUnloadWaitsRunsInTheLibraryStillLoaded) {
  startManager();
  const ModuleHandle handle = startHolding("AGAIN.so", "JXAG", 8);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(manager->killAll(), 0);
  ASSERT_TRUE(pumpUntil([&] { return !window->modulesClosed.empty(); }));
  ASSERT_TRUE(manager->unloads.isPending(handle));

  start("AGAIN.so", "JXAG", 8);
  const LoadedModule* again = manager->findModule("JXAG", 8);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->handle, handle) << "the library still loaded";
  EXPECT_FALSE(manager->unloads.isPending(handle)) << "its unload is cancelled";
  EXPECT_EQ(manager->unloads.size(), 0u);
  EXPECT_EQ(moduleItems(), (Items{{32901, "Holding"}}));
  Calls seen = calls("AGAIN.so");
  EXPECT_EQ(count(seen, "load"), 1) << "not loaded afresh";
  EXPECT_EQ(Calls(seen.end() - 3, seen.end()), (Calls{"getProgramName", "setSecurity ANN     ", "startDialog"}));
  letTicksPass();
  EXPECT_FALSE(has(calls("AGAIN.so"), "unload"));

  // It ends again while the first worker still runs: its unload waits once more, for that worker.
  manager->OnDllDone(again->record);
  EXPECT_EQ(manager->findModule("JXAG", 8), nullptr);
  EXPECT_TRUE(manager->unloads.isPending(handle));
  EXPECT_TRUE(mapped("AGAIN.so"));
  releaseWorker("AGAIN.so");
  ASSERT_TRUE(pumpUntil([&] { return has(calls("AGAIN.so"), "unload"); }));
  seen = calls("AGAIN.so");
  EXPECT_EQ(count(seen, "load"), 1);
  EXPECT_EQ(count(seen, "unload"), 1);
  EXPECT_FALSE(mapped("AGAIN.so"));
}

TEST_F(DllManagerTest, AtTheManagersEndALibraryWhoseWorkerEndedIsUnloadedAndOneStillRunningStaysLoaded) {
  startManager();
  const ModuleHandle ended = startHolding("ENDED.so", "JXEN", 1);
  const ModuleHandle running = startHolding("RUNNING.so", "JXRU", 2);
  ASSERT_NE(ended, nullptr);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(manager->killAll(), 0);
  ASSERT_TRUE(pumpUntil([&] { return window->modulesClosed.size() == 2; }));
  EXPECT_EQ(manager->unloads.size(), 2u);
  releaseWorker("ENDED.so");
  // No message taken meanwhile: no tick has freed it before the end.
  for (int waited = 0; platform::liveThreadsOf(ended) != 0 && waited < 2000; ++waited) Sleep(10);
  ASSERT_EQ(platform::liveThreadsOf(ended), 0);
  EXPECT_TRUE(mapped("ENDED.so"));

  manager.reset();
  EXPECT_FALSE(mapped("ENDED.so"));
  EXPECT_EQ(calls("ENDED.so").back(), "unload");
  EXPECT_TRUE(mapped("RUNNING.so")) << "left loaded under its running worker";
  EXPECT_FALSE(has(calls("RUNNING.so"), "unload"));

  releaseWorker("RUNNING.so");
  for (int waited = 0; platform::liveThreadsOf(running) != 0 && waited < 2000; ++waited) Sleep(10);
  EXPECT_EQ(platform::liveThreadsOf(running), 0);
  letTicksPass();
  EXPECT_TRUE(mapped("RUNNING.so")) << "no timer is left to unload it";
}

TEST_F(DllManagerTest, ALibraryEndedFromAFrameInsideItStaysLoadedUntilThatFrameHasReturned) {
  using CallFunction = int (*)(void (*back)(void*), void* context);
  const struct Case {
    const char* what;
    bool drop;
  } cases[] = {{"OnDllDone", false}, {"dropModule", true}};
  startManager();
  std::int16_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = moduletest::numberedFile("INNER", ++number);
    prepare(file, "standin", "Inner");
    start(file, "JXIN", number);
    const DllRecord record = registered("JXIN", number);
    const LoadedModule* module = manager->findModule("JXIN", number);
    ASSERT_NE(module, nullptr);
    const ModuleHandle handle = module->handle;
    const auto call = reinterpret_cast<CallFunction>(findModuleExport(handle, "callFromLibrary"));
    ASSERT_NE(call, nullptr);
    // The module's end dispatched from inside its library, as by a modal loop of its dialog, and the ticks
    // that such a loop goes on dispatching.
    bool ended = false, pending = false, pendingAfterTicks = false;
    std::function<void()> inside = [&] {
      if (c.drop) {
        manager->dropModule(record);
      } else {
        manager->OnDllDone(record);
      }
      ended = manager->findModule("JXIN", number) == nullptr;
      pending = mapped(file) && manager->unloads.isPending(handle);
      letTicksPass();
      pendingAfterTicks = mapped(file) && manager->unloads.isPending(handle);
    };
    call([](void* action) { (*static_cast<std::function<void()>*>(action))(); }, &inside);
    EXPECT_TRUE(ended) << "unregistered at once";
    EXPECT_TRUE(pending) << "not unloaded under the frame";
    EXPECT_TRUE(pendingAfterTicks) << "each tick finds the frame on the stack";
    EXPECT_FALSE(has(calls(file), "unload"));

    ASSERT_TRUE(pumpUntil([&] { return has(calls(file), "unload"); }));
    EXPECT_FALSE(mapped(file));
    EXPECT_FALSE(manager->unloads.isPending(handle));
    EXPECT_EQ(manager->unloads.size(), 0u);
  }
}

}  // namespace
