/*
 * Builds a complete demo suite in a folder and supplies what is needed to start the launcher on
 * it. The constructor has suitegen write the data and messages, adds the library and a registry
 * file that points at the folder, and then runs suitegen once more under programEnvironment. Paths
 * are made by plain concatenation, so the folder must be given with its trailing slash.
 */
#include "tests/e2e/demosuite.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/e2e/childprocess.h"
#include "tests/support/tempdir.h"

namespace e2e {

namespace {

std::string sourcePath(const std::string& relative) { return std::string(SOURCE_ROOT) + "/" + relative; }

// The text as a REGEDIT4 value.
std::string registryText(const std::string& text) {
  // Backslashes and quotes each get a backslash in front, so a"b is written as "a\"b".
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void runSuitegen(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 const std::string& folder) {
  std::vector<std::string> command = {std::getenv("SUITEGEN_PROGRAM")};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::string log = folder + "suitegen.log";
  // runProgram also gives -1 for a program that did not start or ran out of time, so these throw
  // as well. The log is appended to, so the message can hold the output of earlier runs in the
  // folder.
  if (runProgram(command, environment, folder, log, std::chrono::minutes(2)) != 0)
    throw std::runtime_error("suitegen " + arguments.front() + " failed: " + testsupport::readFile(log));
}

}  // namespace

DemoSuite::DemoSuite(const std::string& folder) : folder_(folder) {
  namespace fs = std::filesystem;
  // The library copy and the registry file below need their folders to exist already.
  for (const char* sub : {"APROGS", "output", "registry"}) fs::create_directories(folder_ + sub);
  std::vector<std::string> descriptions = {sourcePath("tools/suitegen/payroll/w2forms.sgd")};
  // The iterator has no fixed order: w2forms.sgd always comes first, the demo descriptions follow
  // in whatever order the file system gives.
  for (const auto& entry : fs::directory_iterator(sourcePath("tools/suitegen/demo")))
    if (entry.path().extension() == ".sgd") descriptions.push_back(entry.path().string());
  std::vector<std::string> write = {"-o", folder_};
  write.insert(write.end(), descriptions.begin(), descriptions.end());
  runSuitegen(write, {}, folder_);
  std::vector<std::string> messages = {"-o", folder_ + "AFILES"};
  for (const auto& entry : fs::directory_iterator(sourcePath("tools/suitegen/messages")))
    if (entry.path().extension() == ".sgd") messages.push_back(entry.path().string());
  runSuitegen(messages, {}, folder_);
  fs::copy_file(EW06_LIBRARY_FOR_DEMO, folder_ + "APROGS/EW06.so", fs::copy_options::overwrite_existing);
  std::string user = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Halvertone Software\\WinJex]\n";
  user += "\"AUSER\"=" + registryText(folder_ + "AUSER/") + "\n";
  user += "\"AFILES\"=" + registryText(folder_ + "AFILES/") + "\n";
  user += "\"APROGS\"=" + registryText(folder_ + "APROGS/") + "\n";
  user += "\"PDFDIR\"=" + registryText(output()) + "\n";
  user += "\"TERMNO\"=\"1\"\n";
  testsupport::writeFile(folder_ + "registry/user.reg", user);
  // Comes last because the environment passed here names user.reg, which exists only from the line
  // above.
  runSuitegen({"barcode-control"}, programEnvironment(), folder_);
}

std::vector<std::string> DemoSuite::programEnvironment() const {
  // Of these three registry files the constructor itself writes only user.reg.
  return {"PLATFORM_REGISTRY_HKCU=" + folder_ + "registry/user.reg",
          "PLATFORM_REGISTRY_HKLM=" + folder_ + "registry/machine.reg",
          "PLATFORM_REGISTRY_HKCR=" + folder_ + "registry/classes.reg",
          "LSAN_OPTIONS=suppressions=" + sourcePath("tests/lsan.supp") + ":print_suppressions=0"};
}

// Overwrites an earlier copy, so it can be called again; the path returned is what launcherCommand
// takes.
std::string DemoSuite::installMacro() const {
  const std::string macro = folder_ + "demo.macro";
  std::filesystem::copy_file(sourcePath("scripts/demo.macro"), macro,
                             std::filesystem::copy_options::overwrite_existing);
  return macro;
}

std::vector<std::string> DemoSuite::launcherCommand(const std::string& macro) const {
  std::vector<std::string> command = {LAUNCHER_PROGRAM};
  // An empty macro path starts the launcher without arguments.
  if (!macro.empty()) command.insert(command.end(), {"--macro", macro});
  return command;
}

}  // namespace e2e
