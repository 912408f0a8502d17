// Writing suite files so that none is ever seen half-written: each is first written whole under a
// temporary name in its own folder, and all are renamed into place only once every one was written.
// Failures throw suitegen::Error naming the file; temporary files that were not renamed are removed when
// the PendingWrites goes. One thread at a time.
#pragma once

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace suitegen {

class PendingWrites {
 public:
  PendingWrites() = default;
  ~PendingWrites();
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;

  // Writes the bytes under a temporary name beside the path, making the folders the path needs.
  void stage(const std::filesystem::path& path, std::string_view bytes);
  // Renames every staged file into place, replacing what was there.
  void commit();

 private:
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> staged_;  // temporary, final
};

// One file, written as above.
void writeWhole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace suitegen
