// Private temporary folders for tests. Every test process gets its own root (removed at exit unless
// KEEP_TEST_FILES is set); TempDir makes a fresh folder below it and removes it when it goes.
#pragma once

#include <string>

namespace testsupport {

// The test process's own root folder, ending with '/'.
const std::string& processTempRoot();

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending with '/'.
  const std::string& path() const { return path_; }
  // The folder joined with a relative name.
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Writes a whole file (binary); throws std::runtime_error when it cannot.
void writeFile(const std::string& path, const std::string& bytes);
// Reads a whole file (binary); throws std::runtime_error when it cannot.
std::string readFile(const std::string& path);

}  // namespace testsupport
