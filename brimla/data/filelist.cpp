/*
 * Lists the files of a folder that match a pattern and hands the names over as an array of
 * fixed-size, zero-filled entries. listFiles gathers the names in a vector, sorts them on request
 * and copies them into the array, which the caller gives back through freeFileList with the same
 * count. FileList keeps one such array and frees it before listing again.
 */
#include "brimla/data/filelist.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/filestatus.h"
#include "platform/core/cfilefind.h"

namespace {

constexpr std::int16_t listRoutine = 92;
constexpr std::size_t longestName = fileListEntrySize - 1;

// "DATA.DAT" and "ABC." pass; "data.dat", ".DAT" and "A.B.C" do not.
bool isUpperCaseEightDotThree(const std::string& name) {
  if (name.empty() || name.size() > longestName) return false;
  if (std::any_of(name.begin(), name.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return false;
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return name.size() <= 8;
  if (name.find('.', dot + 1) != std::string::npos) return false;
  return dot >= 1 && dot <= 8 && name.size() - dot - 1 <= 3;
}

// The names of the matching files, as the folder lists them.
std::vector<std::string> matchingNames(const char* folder, const char* pattern) {
  std::vector<std::string> names;
  CFileFind finder;
  // The two are joined as they stand, so folder must bring its own trailing separator.
  const std::string mask = std::string(folder) + pattern;
  BOOL more = finder.FindFile(mask.c_str());
  // The cap of 32767 names keeps the count within its 16-bit type.
  while (more && names.size() < static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
    // FindNextFile must run before the finder's details can be read. It answers whether more
    // follow, so the last file is still handled in this pass.
    more = finder.FindNextFile();
    if (finder.IsDirectory()) continue;
    std::string name = finder.GetFileName().str();
    if (isUpperCaseEightDotThree(name)) names.push_back(std::move(name));
  }
  return names;
}

char** copyNames(const std::vector<std::string>& names) {
  char** array = new (std::nothrow) char*[names.size()];
  if (array == nullptr) return nullptr;
  for (std::size_t i = 0; i < names.size(); ++i) {
    array[i] = new (std::nothrow) char[fileListEntrySize];
    if (array[i] == nullptr) {
      // Just the i entries before the failed one exist, so only those are freed, along with the
      // array.
      freeFileList(array, static_cast<std::int16_t>(i));
      return nullptr;
    }
    std::memset(array[i], 0, fileListEntrySize);
    std::memcpy(array[i], names[i].data(), names[i].size());
  }
  return array;
}

}  // namespace

std::int16_t listFiles(const char* folder, const char* pattern, BYTE sorted, char*** names, std::int16_t* count) {
  *names = nullptr;
  *count = 0;
  std::vector<std::string> found = matchingNames(folder != nullptr ? folder : "", pattern != nullptr ? pattern : "");
  // No match answers -1 silently, while a lack of memory also shows a message; both leave null and
  // 0.
  if (found.empty()) return -1;
  if (sorted != 0) std::sort(found.begin(), found.end());  // std::string compares bytes as unsigned
  char** array = copyNames(found);
  if (array == nullptr) {
    showError(listRoutine, FS_NO_MEMORY, "", 0, 0);
    return -1;
  }
  *names = array;
  *count = static_cast<std::int16_t>(found.size());
  return 0;
}

void freeFileList(char** names, std::int16_t count) {
  if (names == nullptr) return;
  for (std::int16_t i = 0; i < count; ++i) delete[] names[i];
  delete[] names;
}

std::int16_t FileList::list(const char* folder, const char* pattern, BYTE sorted) {
  // The freed pointer does not linger: listFiles sets names_ and count_ to null and 0 before it
  // can fail.
  freeFileList(names_, count_);
  return listFiles(folder, pattern, sorted, &names_, &count_);
}
