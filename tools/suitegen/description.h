// Reading plain descriptions of suite files (the format is in tools/suitegen/README.md) and writing the
// files they describe. A Suite gathers the files of any number of descriptions and every error found in
// them as "source:line: message"; it writes only a suite without errors, all files or none. A Suite is a
// plain value owned by its caller; one thread at a time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/block.h"

namespace suitegen {

struct Diagnostic {
  std::string source;
  int line = 0;  // 0 when the error is about the whole source
  std::string message;

  // "source:line: message", or "source: message" for line 0.
  std::string text() const;
};

class Suite {
 public:
  // Reads one description's text; source names it in diagnostics.
  void addDescription(std::string_view text, const std::string& source);
  // Reads a description file; an unreadable one is a diagnostic of its own.
  void addDescriptionFile(const std::filesystem::path& path);

  const std::vector<SuiteFile>& files() const { return files_; }
  const std::vector<Diagnostic>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }

  // Writes every file below the folder (made when missing), all or none; throws Error when a file cannot
  // be written, and refuses a suite with errors the same way.
  void write(const std::filesystem::path& folder) const;

 private:
  void addFiles(std::vector<SuiteFile> files, const std::string& origin);

  std::vector<SuiteFile> files_;
  std::vector<Diagnostic> errors_;
};

}  // namespace suitegen
