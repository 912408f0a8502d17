#include "tools/suitegen/keyfileblock.h"

#include <array>
#include <map>

#include "tools/suitegen/keyfile.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr std::string_view kKeyFileUsage =
    "keyfile NAME key-length L keys-per-node N capacity C [max-levels M] [length R] [fill F]";
constexpr std::string_view kHeaderUsage =
    "header FIELD VALUE... (next-free, active, capacity, high-water, root, "
    "levels, key-length, keys-per-node, max-levels)";
constexpr std::string_view kNodeUsage = "node N count C | node N child I VALUE | node N key I \"HEX\" | node N free";

// Each range stands alone: how settings limit each other, such as fill against keys-per-node, does
// not show here. Capacity stops one below the largest 32-bit number, so the highest node number
// plus one still fits in 32 bits.
constexpr std::array<SettingKind, 6> kKeyFileSettings = {{
    {"key-length", static_cast<long long>(kMinKeyLength), static_cast<long long>(kMaxKeyLength)},
    {"keys-per-node", static_cast<long long>(kMinLoadedKeysPerNode), static_cast<long long>(kMaxKeysPerNode)},
    {"capacity", 0, 4294967294LL},
    {"max-levels", 1, static_cast<long long>(kMaxLevels)},
    {"length", 16, 65535},
    {"fill", 1, static_cast<long long>(kMaxKeysPerNode)},
}};

struct HeaderName {
  std::string_view keyword;
  IndexField field;
};

constexpr std::array<HeaderName, 9> kHeaderNames = {{
    {"next-free", IndexField::NextFree},
    {"active", IndexField::ActiveCount},
    {"capacity", IndexField::Capacity},
    {"high-water", IndexField::HighWater},
    {"root", IndexField::Root},
    {"levels", IndexField::Levels},
    {"key-length", IndexField::KeyLength},
    {"keys-per-node", IndexField::KeysPerNode},
    {"max-levels", IndexField::MaxLevels},
}};

// Reading starts at word 2, past the keyword and the name. A length or fill left out becomes 0,
// which the shape takes as the smallest record and as full nodes.
KeyFileShape readShape(const Line& opening) {
  const Settings settings(opening, 2, kKeyFileSettings, kKeyFileUsage);
  KeyFileShape shape;
  shape.keyLength = static_cast<std::size_t>(settings.required("key-length"));
  shape.keysPerNode = static_cast<std::size_t>(settings.required("keys-per-node"));
  shape.capacity = static_cast<std::uint32_t>(settings.required("capacity"));
  shape.maxLevels = static_cast<std::size_t>(settings.number("max-levels").value_or(kMaxLevels));
  shape.recordLength = static_cast<std::size_t>(settings.number("length").value_or(0));
  shape.fill = static_cast<std::size_t>(settings.number("fill").value_or(0));
  return shape;
}

// Starts at 1 because a key's record number may not be 0.
std::uint32_t recordNumber(const Word& word) {
  return static_cast<std::uint32_t>(wholeNumber(word, 1, 4294967295LL, "record number"));
}

class KeyFileBlock final : public Block {
 public:
  explicit KeyFileBlock(const Line& opening)
      : name_(openingFileName(opening, kKeyFileUsage)), keys_(readShape(opening)) {}

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (keyword == "key") {
      line.expectArguments(2, "key \"TEXT\" RECORD");
      // With key-length 12 the segments take 8 bytes, so key "AB" 7 becomes AB, six blanks and the
      // record number 7.
      keys_.addKey(padded(quotedText(line.argument(0)), segmentLength()), recordNumber(line.argument(1)));
    } else if (keyword == "key-hex") {
      line.expectArguments(2, "key-hex \"HEX\" RECORD");
      keys_.addKey(hexBytes(line.argument(0)), recordNumber(line.argument(1)));
    } else if (keyword == "keys") {
      line.expectArguments(1, "keys FROM-TO");
      addNumberedKeys(recordRange(line.argument(0), 1, 4294967295U));
    } else if (keyword == "header") {
      setHeader(line);
    } else if (keyword == "damage-flag") {
      line.expectArguments(1, "damage-flag BYTE");
      keys_.setDamageFlag(oneCharacter(line.argument(0), "the damage flag"));
    } else if (keyword == "node") {
      patchNode(line);
    } else {
      throw Error("unknown directive '" + keyword + "' in a keyfile block");
    }
  }

  std::vector<SuiteFile> finish() override { return {{name_, keys_.bytes(), ""}}; }

 private:

  // Cannot wrap below zero: the smallest key-length, 5, still leaves one byte.
  std::size_t segmentLength() const { return keys_.shape().keyLength - kRecordNumberLength; }

  void addNumberedKeys(std::pair<std::uint32_t, std::uint32_t> range) {
    // The difference is one less than the count: 1-1000000 gives 999999 and passes, 1-1000001 is
    // refused.
    if (std::uint64_t{range.second} - range.first >= 1000000) throw Error("keys FROM-TO adds at most a million keys");
    // The counter has 64 bits because a range may end at 4294967295, where a 32-bit one would wrap
    // to 0 and the loop would not end.
    for (std::uint64_t number = range.first; number <= range.second; ++number) {
      const std::string digits = std::to_string(number);
      // Must come before the padding below, whose length would wrap for a number that is too long.
      if (digits.size() > segmentLength()) {
        throw Error("the number " + digits + " has more digits than the " + std::to_string(segmentLength()) +
                    "-byte key segments");
      }
      // Leading zeros make byte order equal number order: in 4-byte segments 37 becomes 0037 and
      // sorts before 0100.
      keys_.addKey(std::string(segmentLength() - digits.size(), '0') + digits, static_cast<std::uint32_t>(number));
    }
  }

  void setHeader(const Line& line) {
    readHeaderLine(line, std::span<const HeaderName>(kHeaderNames), headerLines_, kHeaderUsage,
                   [&](const HeaderName& name, long long value) { keys_.setHeaderField(name.field, value); });
  }

  void patchNode(const Line& line) {
    if (line.words.size() < 3) throw Error("usage: " + std::string(kNodeUsage));
    // Node 0 is refused because record 0 holds the index header.
    const auto node = static_cast<std::uint32_t>(wholeNumber(line.argument(0), 1, 4294967295LL, "node"));
    const std::string& what = line.argument(1).text;
    // The word count is part of each case, so a known word with too few or too many values ends at
    // the usage error.
    if (what == "free" && line.words.size() == 3) {
      keys_.markNodeFree(node);
    } else if (what == "count" && line.words.size() == 4) {
      // Spans what two bytes can hold, read as signed or as unsigned, so impossible counts can be
      // written on purpose.
      keys_.setNodeCount(node, wholeNumber(line.argument(2), -32768, 65535, "count"));
    } else if (what == "child" && line.words.size() == 5) {
      // Children count from 0 and keys from 1: a node of n keys has children 0 to n.
      const auto index = static_cast<std::size_t>(wholeNumber(line.argument(2), 0, 65535, "child"));
      keys_.setNodeChild(node, index, wholeNumber(line.argument(3), -2147483648LL, 4294967295LL, "child number"));
    } else if (what == "key" && line.words.size() == 5) {
      const auto index = static_cast<std::size_t>(wholeNumber(line.argument(2), 1, 65535, "key"));
      keys_.setNodeKey(node, index, hexBytes(line.argument(3)));
    } else {
      throw Error("usage: " + std::string(kNodeUsage));
    }
  }

  std::string name_;
  KeyFile keys_;
  std::map<std::string, int> headerLines_;
};

}  // namespace

std::unique_ptr<Block> openKeyFileBlock(const Line& opening) { return std::make_unique<KeyFileBlock>(opening); }

}  // namespace suitegen
