// A stand-in module library for the module manager's tests: the seven exports of the module protocol, each
// recording its call. Its files sit beside the library's own file (found through dladdr), so each copy of it
// in a programs folder keeps its own:
//   <library>.calls  one line per event, appended: "load", "getProgramName", "setSecurity NAME" (the login
//                    record's eight name characters), "setInitData TEXT", "startDialog", "showDialog", "kill",
//                    "forceKill", "unload"
//   <library>.name   the program name it answers ("Stand-in Module" without the file)
//   <library>.kill   the number kill answers (0 without the file)
//   <library>.closing "CODE NUMBER": a kill answering 0, or a forceKill, closes the module as a real one does,
//                    once per load:
//                    it leaves a worker thread running (recording "worker ended" when it ends, once
//                    <library>.release exists) and posts WM_MODULE_CLOSED with the code (a text inside this
//                    library) and the number to the main window
//   <library>.job    startDialog starts a job: a worker thread of this library that runs until
//                    <library>.release exists (recording "worker ended")
// Besides, callFromLibrary calls the caller back from a frame of the library, as a modal loop of a module's
// dialog dispatches the launcher's messages.
// Built once per variant; STANDIN_WITHOUT_<export> leaves that export out.
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "brimla/data/rights.h"
#include "platform/core/thread.h"
#include "platform/win/cwnd.h"
#include "platform/win/msgqueue.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string libraryFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&libraryFile), &info) == 0 || info.dli_fname == nullptr) return "standin";
  return info.dli_fname;
}

void record(const std::string& line) {
  std::ofstream calls(libraryFile() + ".calls", std::ios::app);
  calls << line << '\n';
}

std::string sideFile(const char* suffix, const std::string& fallback) {
  std::ifstream in(libraryFile() + suffix);
  if (!in) return fallback;
  std::ostringstream text;
  text << in.rdbuf();
  std::string value = text.str();
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

[[maybe_unused]] char programName[256] = {};
[[maybe_unused]] char initData[2049] = {};

__attribute__((constructor)) void loaded() { record("load"); }
__attribute__((destructor)) void unloaded() { record("unload"); }

constexpr UINT moduleClosedMessage = 0x807D;
char closedCode[8] = {};
bool closed = false;
std::atomic<int> callsBack{0};

DWORD worker(LPVOID) {
  while (!std::filesystem::exists(libraryFile() + ".release")) Sleep(5);
  record("worker ended");
  return 0;
}

void startWorker() {
  HANDLE thread = CreateThread(nullptr, 0, worker, nullptr, 0, nullptr);
  if (thread != nullptr) CloseHandle(thread);
}

// The module's close when it has a .closing file: a worker left running, the launcher told.
[[maybe_unused]] void closeWithWorker() {
  std::istringstream closing(sideFile(".closing", ""));
  std::string code;
  long number = 0;
  if (closed || !(closing >> code >> number)) return;
  closed = true;
  std::snprintf(closedCode, sizeof closedCode, "%s", code.c_str());
  startWorker();
  if (CWnd* main = AfxGetMainWnd()) {
    PostMessage(main->m_hWnd, moduleClosedMessage, reinterpret_cast<WPARAM>(closedCode), number);
  }
}

}  // namespace

#ifndef STANDIN_WITHOUT_getProgramName
STANDIN_EXPORT const char* getProgramName() {
  record("getProgramName");
  const std::string name = sideFile(".name", "Stand-in Module");
  std::snprintf(programName, sizeof programName, "%s", name.c_str());
  return programName;
}
#endif

#ifndef STANDIN_WITHOUT_setSecurity
STANDIN_EXPORT void setSecurity(LoginRecord* login) {
  LoginRecord copy;
  std::memcpy(&copy, login, sizeof copy);
  record(std::string("setSecurity ") + std::string(copy.name, 8));
}
#endif

#ifndef STANDIN_WITHOUT_setInitData
STANDIN_EXPORT void setInitData(const char* text) {
  std::memcpy(initData, text, 2048);
  record(std::string("setInitData ") + initData);
}
#endif

#ifndef STANDIN_WITHOUT_startDialog
STANDIN_EXPORT void startDialog() {
  record("startDialog");
  if (std::filesystem::exists(libraryFile() + ".job")) startWorker();
}
#endif

#ifndef STANDIN_WITHOUT_showDialog
STANDIN_EXPORT void showDialog() { record("showDialog"); }
#endif

#ifndef STANDIN_WITHOUT_kill
STANDIN_EXPORT std::int16_t kill() {
  record("kill");
  const auto answer = static_cast<std::int16_t>(std::stoi(sideFile(".kill", "0")));
  if (answer == 0) closeWithWorker();
  return answer;
}
#endif

#ifndef STANDIN_WITHOUT_forceKill
STANDIN_EXPORT std::int16_t forceKill() {
  record("forceKill");
  closeWithWorker();
  return 0;
}
#endif

// Calls back(context) from a frame of this library (not a tail call: the count follows) and answers how many
// times it has.
STANDIN_EXPORT int callFromLibrary(void (*back)(void*), void* context) {
  back(context);
  return ++callsBack;
}
