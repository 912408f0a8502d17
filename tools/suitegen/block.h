// The blocks of a description. A block opens with a line whose keyword is a block kind's and takes the
// lines after it up to the next such line; at its end it makes its files. blockKinds() lists the kinds.
// Blocks throw suitegen::Error for a bad line; the reader of the description turns it into
// "source:line: message" and goes on with the next line.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/descriptionline.h"

namespace suitegen {

// One file a description makes: its name relative to the output folder and its bytes.
struct SuiteFile {
  std::string name;
  std::string bytes;
  std::string origin;  // "source:line" of the block that made it
};

class Block {
 public:
  Block() = default;
  virtual ~Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // One line of the block after its opening line.
  virtual void directive(const Line& line) = 0;
  // The block's files, once all its lines are read; a failure here is reported at the opening line.
  virtual std::vector<SuiteFile> finish() = 0;
};

struct BlockKind {
  std::string_view keyword;
  // Reads the opening line; throws for a bad one.
  std::unique_ptr<Block> (*open)(const Line& opening);
};

// Every kind of block, by its opening keyword.
std::span<const BlockKind> blockKinds();

// Throws unless the name is a relative path of plain segments (no empty, "." or ".." segment).
void checkFileName(const std::string& name);

// The file name an opening line gives as its first argument, checked; throws with the usage when it has none.
std::string openingFileName(const Line& opening, std::string_view usage);

}  // namespace suitegen
