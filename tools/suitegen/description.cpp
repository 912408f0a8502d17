/*
 * Reads descriptions line by line and collects the files they describe, together with all errors.
 * Suite::addDescription() splits each line into words; a keyword from the block table closes the
 * open block and opens the next, and other lines go to the open block as directives. A block
 * yields its files only when it is finished, and addFiles() then takes them under unique names.
 * Errors thrown on the way become diagnostics and reading goes on, so one run reports as many as
 * it can. write() refuses to start while any diagnostic is present.
 */
#include "tools/suitegen/description.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "tools/suitegen/dictionaryblock.h"
#include "tools/suitegen/keyfileblock.h"
#include "tools/suitegen/layoutfile.h"
#include "tools/suitegen/lookupblock.h"
#include "tools/suitegen/messageblock.h"
#include "tools/suitegen/output.h"
#include "tools/suitegen/recordfileblock.h"
#include "tools/suitegen/registerblock.h"
#include "tools/suitegen/systemtablefiles.h"
#include "tools/suitegen/usersblock.h"

namespace suitegen {

namespace {

// The one list of block keywords: addDescription() finds the opening function here, and the error
// text for a line outside any block is built from it. A new kind of block needs only a new entry.
constexpr auto kBlockKinds = std::to_array<BlockKind>({
    {"file", openRecordFileBlock},
    {"register", openRegisterBlock},
    {"keyfile", openKeyFileBlock},
    {"messages", openMessagesBlock},
    {"user-messages", openUserMessagesBlock},
    {"config", openConfigBlock},
    {"applications", openApplicationsBlock},
    {"paths", openPathsBlock},
    {"users", openUsersBlock},
    {"layouts", openLayoutsBlock},
    {"dictionary", openDictionaryBlock},
    {"lookups", openLookupsBlock},
});

// The pointer leads into the constant table and stays valid; null means that the line is not the
// start of a block.
const BlockKind* findBlockKind(std::string_view keyword) {
  for (const BlockKind& kind : kBlockKinds) {
    if (kind.keyword == keyword) return &kind;
  }
  return nullptr;
}

std::string origin(const std::string& source, int line) { return source + ":" + std::to_string(line); }

// The keywords that start a block, as a list for a message ("file, register, ... or layouts").
std::string blockKeywords() {
  std::string text;
  for (std::size_t i = 0; i < kBlockKinds.size(); ++i) {
    if (i > 0) text += i + 1 == kBlockKinds.size() ? " or " : ", ";
    text += kBlockKinds[i].keyword;
  }
  return text;
}

}  // namespace

std::span<const BlockKind> blockKinds() { return kBlockKinds; }

std::string openingFileName(const Line& opening, std::string_view usage) {
  // words counts the keyword too, so fewer than two means that no file name was given.
  if (opening.words.size() < 2) throw Error("usage: " + std::string(usage));
  const std::string& name = opening.argument(0).text;
  checkFileName(name);
  return name;
}

// write() joins the name to the target folder, where a leading slash would replace the folder and
// ".." would climb out of it.
void checkFileName(const std::string& name) {
  if (name.empty() || name.front() == '/') throw Error("the file name '" + name + "' is not a relative path");
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2, the
  // name's size, and finds an empty segment. For "a/b" the segments are "a" and "b", then start is
  // 4 and the loop ends.
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view segment = std::string_view(name).substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") {
      throw Error("the file name '" + name + "' must be made of plain folder and file names");
    }
    start = slash + 1;
  }
}

std::string Diagnostic::text() const {
  return line > 0 ? origin(source, line) + ": " + message : source + ": " + message;
}

void Suite::addDescription(std::string_view text, const std::string& source) {
  // Marks where this description's errors begin, so the sort at the end leaves those of earlier
  // descriptions in place.
  const std::size_t firstError = errors_.size();
  std::unique_ptr<Block> block;
  int blockLine = 0;
  bool skipping = false;  // after a bad opening line, up to the next block
  // Does nothing without an open block. Errors from finish() or addFiles() are reported at the
  // block's opening line, and the block is dropped either way.
  auto finishBlock = [&] {
    if (!block) return;
    try {
      addFiles(block->finish(), origin(source, blockLine));
    } catch (const Error& error) {
      errors_.push_back({source, blockLine, error.what()});
    }
    block.reset();
  };
  std::istringstream lines{std::string(text)};
  std::string content;
  for (int number = 1; std::getline(lines, content); ++number) {
    try {
      const Line line{number, splitLine(content)};
      if (line.words.empty()) continue;
      if (const BlockKind* kind = findBlockKind(line.keyword())) {
        // The old block must be finished before blockLine changes, as its files and errors carry
        // that line. It also leaves block null, so if open() throws, skipping stays true and the
        // lines up to the next block are passed over without an error for each.
        finishBlock();
        skipping = true;
        block = kind->open(line);
        blockLine = number;
        skipping = false;
      } else if (block) {
        block->directive(line);
      } else if (!skipping) {
        throw Error("'" + line.keyword() + "' comes before any block (a block starts with " + blockKeywords() + ")");
      }
    } catch (const Error& error) {
      errors_.push_back({source, number, error.what()});
    }
  }
  finishBlock();
  // A block's own errors come at its end; show them in line order with the others.
  std::stable_sort(errors_.begin() + static_cast<std::ptrdiff_t>(firstError), errors_.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
}

void Suite::addDescriptionFile(const std::filesystem::path& path) {
  std::error_code error;
  std::ifstream in;
  // The error_code overload does not throw for a missing or unreachable path; the stream then
  // simply stays closed. Folders and other special files are not opened.
  if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  // Only the input stream is tested. An empty file makes the insertion set the fail bit of text,
  // which is no error here: it counts as an empty description.
  if (!in.is_open() || in.bad()) {
    errors_.push_back({path.string(), 0, "cannot read the description"});
    return;
  }
  addDescription(text.str(), path.string());
}

void Suite::addFiles(std::vector<SuiteFile> files, const std::string& origin) {
  for (SuiteFile& file : files) {
    // files_ grows inside the outer loop, so two files of the same block with one name collide as
    // well. Names are compared exactly, including case.
    for (const SuiteFile& earlier : files_) {
      if (earlier.name == file.name)
        throw Error("the file " + file.name + " is already described at " + earlier.origin);
    }
    file.origin = origin;
    files_.push_back(std::move(file));
  }
}

void Suite::write(const std::filesystem::path& folder) const {
  // Only the first diagnostic goes into the exception; errors() has them all.
  if (!ok()) throw Error(errors_.front().text());
  PendingWrites writes;
  // Nothing is committed until every file has been staged.
  for (const SuiteFile& file : files_) writes.stage(folder / file.name, file.bytes);
  writes.commit();
}

}  // namespace suitegen
