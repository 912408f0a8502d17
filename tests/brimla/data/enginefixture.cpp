/*
 * Puts the record engine's shared state into a known condition around each test and supplies
 * helpers that write, open and read test files. Set-up empties the tables and points AFILES at a
 * freshly written message file; a test then lays out registers and data with suitegen, opens them
 * through the engine and compares stored bytes. Tear-down empties the tables again and removes
 * hooks a test may have installed.
 */
#include "tests/brimla/data/enginefixture.h"

#include <chrono>
#include <thread>

#include "brimla/data/filetable.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/recordio.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/messagefile.h"

namespace enginetest {

namespace {

// The framework's message file in the AFILES folder, so that showError answers as it does in a suite.
void useFrameworkMessages(const std::string& folder) {
  suitegen::Suite messages;
  messages.addDescriptionFile(suitegen::frameworkMessagesSource());
  messages.write(folder);
  setenv("AFILES", folder.c_str(), 1);
}

}  // namespace

void EngineTest::SetUp() {
  resetFileTable();
  resetLockTable();
  clearShownErrors();
  readRetries = 20;
  useFrameworkMessages(path("AFILES/"));
}

void EngineTest::TearDown() {
  resetLockTable();
  resetFileTable();
  setLockWaitHook(nullptr);
  setErrorDisplay(nullptr);
  setFileExpansionHook(nullptr);
}

suitegen::RegisterFiles moduleRegister(const std::string& folder, const std::string& company) {
  suitegen::RegisterFiles files(folder + "JXPR" + company + "FR.DAT");
  // The company record is number 1: the code fills bytes 0 and 1, the name the 30 bytes after
  // them.
  files.fileRegister().file().record(1).putTextBytes(0, 2, company).putTextBytes(2, 30, "Test Company");
  return files;
}

void defineEmpty(suitegen::RegisterFiles& files, const suitegen::FileDefinition& definition, char damageFlag,
                 const std::string& folder) {
  files.define(definition, folder);
  if (definition.kind == 'M') {
    files.data(definition.file);
  } else {
    files.index(definition.file, {.keysPerNode = 4, .damageFlag = damageFlag});
  }
}

FileStatus quickWait(const LockWaitRequest& request) {
  FileStatus status = FS_LOCKED;
  // There is no limit on the tries, so the holder has to release the lock for this to return.
  while (status == FS_LOCKED) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    status = request.attempt(request.context);
  }
  return status;
}

std::int16_t openOrFail(const std::string& path, std::int16_t mode) {
  std::int16_t slot = -1;
  EXPECT_EQ(openFile(path.c_str(), mode, slot), FS_OK) << path;
  return slot;
}

std::string storedRecord(const std::string& path, std::size_t recordLength, std::uint32_t number) {
  std::string bytes = testsupport::readFile(path);
  std::size_t start = number * recordLength;
  // A record past the end gives an empty string; one cut off by the end of the file comes back
  // shorter than its length.
  if (start >= bytes.size()) return {};
  return bytes.substr(start, recordLength);
}

std::vector<std::int16_t> shownMessages() {
  std::vector<std::int16_t> numbers;
  for (const ShownError& shown : recentShownErrors()) numbers.push_back(shown.message);
  return numbers;
}

std::string recordRange(std::uint32_t number, std::size_t recordLength) {
  // The number is widened before multiplying, so large offsets do not wrap. Record 3 of length 100
  // gives "300 100".
  return std::to_string(std::uint64_t{number} * recordLength) + " " + std::to_string(recordLength);
}

}  // namespace enginetest
