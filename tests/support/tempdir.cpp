/*
 * Creates and removes the folders the tests write in, and reads and writes whole files. The root
 * is made on the first call of processTempRoot and lives in a static holder, whose destructor
 * deletes the tree at a normal exit. Each TempDir adds a numbered folder below it, t0, t1 and so
 * on, from an atomic counter, so threads do not get the same name.
 */
#include "tests/support/tempdir.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {
namespace {
std::string makeRoot() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/brimla-test-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create the test folder " + pattern);
  return pattern + "/";
}

struct RootHolder {
  std::string path = makeRoot();
  ~RootHolder() {
    if (std::getenv("KEEP_TEST_FILES") == nullptr) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }
};
}  // namespace

const std::string& processTempRoot() {
  static RootHolder root;
  return root.path;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = processTempRoot() + "t" + std::to_string(counter++) + "/";
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken rights off its folder, which would block the removal, so the owner's
  // rights are added back first. Errors are dropped, as a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
