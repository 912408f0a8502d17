#include "tests/platform/shell/standins.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace shelltest {
namespace {

// Makes the text one single-quoted shell word. A quote inside closes the word, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string result = "'";
  for (const char ch : text) result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return result + "'";
}

}  // namespace

StandIns::StandIns() {
  if (const char* path = std::getenv("PATH")) oldPath_ = path;
  const std::string path = bin_.path() + (oldPath_ ? ":" + *oldPath_ : "");
  setenv("PATH", path.c_str(), 1);
}

StandIns::~StandIns() {
  if (oldPath_) {
    setenv("PATH", oldPath_->c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}

void StandIns::addScript(const std::string& name, const std::string& body) {
  const std::string file = bin_.file(name);
  testsupport::writeFile(file, "#!/bin/sh\n" + body + "\n");
  ::chmod(file.c_str(), 0755);
}

void StandIns::addRecorder(const std::string& name, int exitCode) {
  const std::string record = recordOf(name);
  // Without arguments printf would still write one NUL, which would read back as one empty
  // argument, hence the test of $#. The full path of mv keeps the script working after
  // hideOtherPrograms.
  addScript(name, "{ [ $# -eq 0 ] || printf '%s\\0' \"$@\"; } > " + quoted(record + ".part") + " && /bin/mv " +
                      quoted(record + ".part") + " " + quoted(record) + "\nexit " + std::to_string(exitCode));
}

void StandIns::hideOtherPrograms() { setenv("PATH", bin_.path().c_str(), 1); }

bool StandIns::hasRun(const std::string& name) const { return std::filesystem::exists(recordOf(name)); }

std::vector<std::string> StandIns::argumentsOf(const std::string& name) const {
  while (!hasRun(name)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string bytes = testsupport::readFile(recordOf(name));
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // Cuts at each NUL, so two NULs in a row give an empty argument and an empty record gives an
  // empty list.
  for (std::size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace shelltest
