// Plays another workstation for multi-process tests: reads one command a line from standard input,
// acts on it, and answers one line ("ok ..." or "error ...") on standard output. The commands are listed
// in tests/support/workstationclient.h; "quit" (or end of input) ends the process.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/keyinsert.h"
#include "brimla/data/recordop.h"
#include "platform/core/cfile.h"
#include "platform/core/fileapi.h"
#include "platform/core/lasterror.h"
#include "tests/support/programhooks.h"
#include "tests/support/workstationclient.h"

namespace {
// Looks up a line's first word in handlers_ and lets the handler read its arguments from the rest
// of the same stream. Files opened through CFile belong to this object, while the record engine's
// slots live in the process-wide fileTable, which is why most engine handlers are static. The
// handlers capture this, so the object must stay where it was built: in a moved one they would
// still act on the old object.
class Workstation {
 public:
  // The answer line to one command line.
  std::string answer(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    auto handler = handlers_.find(command);
    if (handler == handlers_.end()) return "error unknown command " + command;
    try {
      return handler->second(words);
    } catch (CFileException* failure) {
      // The exception arrives as a pointer that the catcher has to release, so the code is copied
      // into the text before Delete().
      std::string text = "error " + std::to_string(failure->m_lOsError);
      failure->Delete();
      return text;
    } catch (const std::exception& failure) {
      return std::string("error ") + failure.what();
    }
  }

 private:
  using Handler = std::function<std::string(std::istringstream&)>;

  using Files = std::map<int, std::unique_ptr<CFile>>;

  // Answers the iterator rather than the file so that close can erase the entry without a second
  // lookup.
  Files::iterator entry(std::istringstream& words) {
    int id = number<int>(words);
    auto found = files_.find(id);
    if (found == files_.end()) throw std::invalid_argument("no file " + std::to_string(id));
    return found;
  }
  CFile& file(std::istringstream& words) { return *entry(words)->second; }

  template <class T>
  static T number(std::istringstream& words) {
    T value{};
    // Extraction fails on a missing word, on text that is no number and on a value too large for
    // T, such as 70000 for a 16-bit record length; all three give this same message.
    if (!(words >> value)) throw std::invalid_argument("a number is missing");
    return value;
  }

  // "open <path> <mode>": the mode is the last word, the path everything before it.
  std::string open(std::istringstream& words) {
    std::string rest;
    std::getline(words >> std::ws, rest);
    // Splitting at the last blank lets the path hold blanks: "open /tmp/a b.dat 1" gives the path
    // "/tmp/a b.dat" and mode 1.
    auto space = rest.find_last_of(' ');
    if (space == std::string::npos) throw std::invalid_argument("open <path> <mode>");
    auto opened = std::make_unique<CFile>();
    CFileException failure;
    if (!opened->Open(rest.substr(0, space).c_str(), testsupport::recordOpenFlags(std::stoi(rest.substr(space + 1))),
                      &failure)) {
      return "error " + std::to_string(failure.m_lOsError);
    }
    // The id is used up only by a successful open, and nextId_ only grows, so the id of a closed
    // file is not given out again.
    files_[nextId_] = std::move(opened);
    return "ok " + std::to_string(nextId_++);
  }

  std::string read(std::istringstream& words) {
    CFile& target = file(words);
    auto offset = number<ULONGLONG>(words);
    std::string bytes(number<UINT>(words), '\0');
    target.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    // Read may deliver less than asked, so the string is cut to the count it returns: 10 bytes
    // asked with 5 left give 10 hex digits. When nothing is read the answer is "ok " with nothing
    // after the blank.
    bytes.resize(target.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return "ok " + testsupport::toHex(bytes);
  }

  std::string write(std::istringstream& words) {
    CFile& target = file(words);
    auto offset = number<ULONGLONG>(words);
    std::string hex;
    words >> hex;
    // Decoding comes before Seek, so bad hex throws while the file is still untouched. A missing
    // hex word decodes to no bytes and leads to a write of length 0.
    std::string bytes = testsupport::fromHex(hex);
    target.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    target.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return "ok";
  }

  // Serves both "lock" and "unlock". Failures are not checked here: a CFileException thrown by the
  // call becomes the error answer in answer().
  std::string lock(std::istringstream& words, bool take) {
    CFile& target = file(words);
    auto offset = number<ULONGLONG>(words);
    auto length = number<ULONGLONG>(words);
    if (take) {
      target.LockRange(offset, length);
    } else {
      target.UnlockRange(offset, length);
    }
    return "ok";
  }

  // LockFileEx with the flags: a shared lock failing at once, or an exclusive one waiting until granted.
  std::string lockEx(std::istringstream& words, DWORD flags) {
    CFile& target = file(words);
    auto offset = number<ULONGLONG>(words);
    auto length = number<ULONGLONG>(words);
    // LockFileEx takes the start of the range from this structure, not from the file position, as
    // two 32-bit halves: offset 0x100000002 gives Offset 2 and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // Without LOCKFILE_FAIL_IMMEDIATELY this call blocks until the lock is granted, and the child
    // reads no other command meanwhile.
    if (!LockFileEx(target.m_hFile, flags, 0, static_cast<DWORD>(length), static_cast<DWORD>(length >> 32), &at)) {
      return "error " + std::to_string(GetLastError());
    }
    return "ok";
  }

  std::string close(std::istringstream& words) {
    auto found = entry(words);
    // The file is taken out of the map before Close(), so the id is gone even if Close() throws;
    // closing then frees the object on the way out.
    std::unique_ptr<CFile> closing = std::move(found->second);
    files_.erase(found);
    closing->Close();
    return "ok";
  }

  // the record engine

  static std::int16_t engineSlot(std::istringstream& words) {
    const auto slot = number<int>(words);
    // An entry that is free counts as unknown too, so the engine handlers go on only with a slot
    // that holds an open file.
    if (!isValidSlot(static_cast<std::int16_t>(slot)) || fileTable[slot].isFree()) {
      throw std::invalid_argument("no slot " + std::to_string(slot));
    }
    return static_cast<std::int16_t>(slot);
  }

  static std::string hexWord(std::istringstream& words) {
    std::string hex;
    if (!(words >> hex)) throw std::invalid_argument("the bytes are missing");
    return testsupport::fromHex(hex);
  }

  // The path is a single word here, so unlike in "open" it cannot hold blanks. The record length
  // is read before openFile, so a missing number throws with nothing opened.
  static std::string openKeyFile(std::istringstream& words) {
    std::string path;
    words >> path;
    const auto recordLength = number<std::uint16_t>(words);
    std::int16_t slot = -1;
    if (FileStatus status = openFile(path.c_str(), 1, slot); status != FS_OK) {
      return "error " + std::to_string(status);
    }
    // openFile is given neither the kind nor the record length, so both are entered in the table
    // by hand before any key command uses the slot.
    fileTable[slot].kind = 'K';
    fileTable[slot].recordLength = recordLength;
    return "ok " + std::to_string(slot);
  }

  static std::string updateKey(std::istringstream& words, bool inserting) {
    const std::int16_t slot = engineSlot(words);
    std::string key = hexWord(words);
    // insertKey and deleteKey get a bare pointer without a length, so the buffer is filled with
    // zero bytes up to maxKeyLength. A longer key is not cut.
    key.resize(std::max<std::size_t>(key.size(), maxKeyLength), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(key.data());
    // Any status follows "ok", a failing one too, so the caller has to look at the number.
    return "ok " + std::to_string(inserting ? insertKey(bytes, slot) : deleteKey(bytes, slot));
  }

  std::string openSet(std::istringstream& words) {
    std::string prefix;
    std::string company;
    words >> prefix >> company;
    std::vector<FileRequest> requests;
    for (std::int16_t file; words >> file;) {
      // Each request keeps the address of its slot variable. A deque leaves earlier elements in
      // place on push_back; a growing vector would move them and leave those pointers dangling.
      setSlots_.push_back(-1);
      requests.push_back({file, 1, &setSlots_.back()});
    }
    // The list is passed without a count; this entry with file number 0 and no slot marks its end.
    requests.push_back({0, 0, nullptr});
    const std::int16_t status = openFileSet(prefix.c_str(), company.c_str(), requests.data(), 1, 0, 0, 0);
    // The sign is turned for the answer: a status of -5 is sent as "error 5".
    if (status != 0) return "error " + std::to_string(-status);
    std::string answer = "ok";
    // Stops one short of the end because the closing entry has a null slot pointer.
    for (std::size_t each = 0; each + 1 < requests.size(); ++each) {
      answer += ' ';
      answer += std::to_string(*requests[each].slot);
    }
    return answer;
  }

  static std::string addRecord(std::istringstream& words) {
    const std::int16_t slot = engineSlot(words);
    const std::string bytes = hexWord(words);
    unsigned char* buffer = fileTable[slot].recordBuffer();
    // The size must match exactly: a longer text would overrun the record buffer, and a shorter
    // one would leave old bytes in the record.
    if (buffer == nullptr || bytes.size() != fileTable[slot].recordLength) {
      throw std::invalid_argument("not a data file's record");
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    std::int32_t record = 0;
    // The call needs its own statement, because it sets record, and the operands of the + chain
    // below have no fixed order of evaluation.
    const FileStatus status = recordOp(2, record, slot, 'A');
    return "ok " + std::to_string(status) + " " + std::to_string(record);
  }

  static std::string deleteRecord(std::istringstream& words) {
    const std::int16_t slot = engineSlot(words);
    // Not const, since recordOp takes the record number by reference.
    auto record = number<std::int32_t>(words);
    return "ok " + std::to_string(recordOp(2, record, slot, 'D'));
  }

  Files files_;
  std::deque<std::int16_t> setSlots_;  // the slot variables of the file sets opened, for as long as the child runs
  int nextId_ = 1;
  const std::map<std::string, Handler> handlers_ = {
      {"ping", [](std::istringstream&) { return std::string("ok pong"); }},
      {"open", [this](std::istringstream& words) { return open(words); }},
      {"read", [this](std::istringstream& words) { return read(words); }},
      {"write", [this](std::istringstream& words) { return write(words); }},
      {"lock", [this](std::istringstream& words) { return lock(words, true); }},
      {"unlock", [this](std::istringstream& words) { return lock(words, false); }},
      {"lockshared", [this](std::istringstream& words) { return lockEx(words, LOCKFILE_FAIL_IMMEDIATELY); }},
      {"lockwait", [this](std::istringstream& words) { return lockEx(words, LOCKFILE_EXCLUSIVE_LOCK); }},
      {"close", [this](std::istringstream& words) { return close(words); }},
      {"keyfile", [](std::istringstream& words) { return openKeyFile(words); }},
      {"insertkey", [](std::istringstream& words) { return updateKey(words, true); }},
      {"deletekey", [](std::istringstream& words) { return updateKey(words, false); }},
      {"fileset", [this](std::istringstream& words) { return openSet(words); }},
      {"add", [](std::istringstream& words) { return addRecord(words); }},
      {"delete", [](std::istringstream& words) { return deleteRecord(words); }},
  };
};
}  // namespace

int main() {
  testsupport::installTestProgramHooks();
  Workstation workstation;
  std::string line;
  while (std::getline(std::cin, line)) {
    // Only the exact line "quit" ends the loop, and it gets no answer.
    if (line == "quit") break;
    // std::endl flushes, so the answer has left the process before the loop blocks on the next
    // line.
    std::cout << workstation.answer(line) << std::endl;
  }
  return 0;
}
