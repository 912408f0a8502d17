/*
 * Writes bytes to a new temporary file beside the target and renames it over the target on commit.
 * Each staged pair stays in staged_ until its rename succeeds, so the destructor removes just what
 * was not put in place. A failure during commit leaves the files already renamed where they are.
 */
#include "tools/suitegen/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "tools/suitegen/encoding.h"

namespace suitegen {

namespace fs = std::filesystem;

namespace {

std::string randomSuffix() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix;
  // Takes the low four bits first, one hex digit a round: bits ending in 0x1f begin the suffix
  // with "f1".
  for (std::uint64_t bits = generator(); suffix.size() < 12; bits >>= 4) suffix += kDigits[bits & 0xF];
  return suffix;
}

// Opens a new file of a name no one else has ("x": the open fails when the name exists).
std::FILE* createUnique(const fs::path& path, fs::path& temporary) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = ".";
    name += path.filename().string();
    name += ".suitegen-";
    name += randomSuffix();
    temporary = path.parent_path() / name;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
    // Another name helps only when this one was taken; other errors would come back on each
    // attempt.
    if (errno != EEXIST) break;
  }
  throw Error("cannot write " + path.string() + ": " + std::strerror(errno));
}

void removeQuietly(const fs::path& path) {
  // The error code overload keeps remove from throwing on a file system error, which inside the
  // destructor would end the program.
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

PendingWrites::~PendingWrites() {
  for (const auto& [temporary, final] : staged_) removeQuietly(temporary);
}

void PendingWrites::stage(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), error);
  if (error) throw Error("cannot make the folder " + path.parent_path().string() + ": " + error.message());
  fs::path temporary;
  std::FILE* file = createUnique(path, temporary);
  // Recorded before the write, so a failed write still gets its temporary file removed.
  staged_.emplace_back(temporary, path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes the buffered bytes, so a full disk may show up only here. The file is closed
  // even after a short write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw Error("cannot write " + path.string());
}

void PendingWrites::commit() {
  while (!staged_.empty()) {
    const auto [temporary, final] = staged_.front();
    std::error_code error;
    fs::rename(temporary, final, error);
    if (error) throw Error("cannot write " + final.string() + ": " + error.message());
    // Dropped only after its rename, so the destructor no longer touches it.
    staged_.erase(staged_.begin());
  }
}

void writeWhole(const fs::path& path, std::string_view bytes) {
  PendingWrites writes;
  writes.stage(path, bytes);
  writes.commit();
}

}  // namespace suitegen
