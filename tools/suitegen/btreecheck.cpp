/*
 * Checks a key file that holds a B-tree and collects its keys in ascending order. checkKeyFile
 * reads the file and passes the bytes to checkKeyFileBytes, which runs a TreeWalk;
 * checkKeysCommand puts a command line and exit codes around that. The walk checks the header and
 * record sizes, then visits the nodes from the root, then looks at the records the tree did not
 * reach. That order matters, because the later steps index and read by numbers the earlier ones
 * have checked. The first fault ends the walk as an Error, whose message becomes the result's
 * error.
 */
#include "tools/suitegen/btreecheck.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "tools/suitegen/keyfile.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

// Reads big-endian, the highest byte first: 00 00 01 02 is 258. The offset is not checked, so the
// caller must know that four bytes are there.
std::uint32_t read32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::uint16_t read16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[offset]) << 8) |
                                    static_cast<unsigned char>(bytes[offset + 1]));
}

std::string shownByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Space counts as unprintable, so it shows as 0x20, while A shows in quotes.
  if (byte > 0x20 && byte < 0x7F) return "\"" + std::string(1, c) + "\"";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// "deleted" or "never used" for a free record, none for one in use.
const char* freeMark(std::string_view record) {
  static constexpr char kDeleted[] = "\xff\xff\xff\xff\xff\xff";
  static constexpr char kNeverUsed[] = "\x1a\x1a\x1a\x1a\x1a\x1a";
  // Only the first six bytes decide. The record must be at least that long, which checkRecords
  // ensures by demanding room for the header in each record.
  if (std::memcmp(record.data(), kDeleted, 6) == 0) return "deleted";
  if (std::memcmp(record.data(), kNeverUsed, 6) == 0) return "never used";
  return nullptr;
}

// Needs the header's full length in bytes; checkHeader tests that before calling it.
IndexHeader readHeader(std::string_view bytes) {
  IndexHeader header;
  header.nextFree = read32(bytes, 0);
  header.activeCount = read32(bytes, 4);
  header.capacity = read32(bytes, 8);
  header.highWater = read32(bytes, 12);
  header.root = read32(bytes, 16);
  header.levels = read16(bytes, 20);
  header.keyLength = read16(bytes, 22);
  header.keysPerNode = read16(bytes, 24);
  header.maxLevels = read16(bytes, 26);
  header.damageFlag = bytes[28];
  return header;
}

std::string n(std::uint64_t value) { return std::to_string(value); }

// How a node was reached: from its parent's child, or as the root (parent 0).
struct Reach {
  bool reached = false;
  // 0 can stand for the root's missing parent because nodes are numbered from 1; record 0 is the
  // header.
  std::uint32_t parent = 0;
  std::size_t child = 0;

  std::string text() const { return parent == 0 ? "the root" : "child " + n(child) + " of node " + n(parent); }
};

// One walk over one file. It keeps references to the options and the result, and header_ is the
// result's own header, so what was read of the header stays in the result even when a later check
// fails.
class TreeWalk {
 public:
  TreeWalk(std::string_view bytes, const KeyFileCheckOptions& options, KeyFileCheck& result)
      : bytes_(bytes), options_(options), result_(result), header_(result.header) {}

  void run() {
    checkHeader();
    // One entry for each record, 0 included, so that a node number is the index. The sum is made
    // in size_t, not in the header's 32 bits, and checkHeader has already shown that the file
    // holds that many records, which keeps a false capacity from asking for huge memory.
    reached_.assign(std::size_t{header_.capacity} + 1, Reach{});
    // The active count says how many nodes there should be; it is only trusted as far as a hint.
    const std::size_t nodes = std::min<std::size_t>({header_.activeCount, header_.capacity, std::size_t{1} << 16});
    result_.keys.reserve(nodes * header_.keysPerNode);
    // A tree of 0 levels has no node to visit; the next check then demands that each record after
    // the header is free and the active count 0.
    if (header_.levels > 0) visit(header_.root, 1, Reach{true, 0, 0});
    checkOutsideTheTree();
  }

 private:
  std::string_view record(std::uint32_t number) const { return bytes_.substr(number * length_, length_); }

  void checkHeader() {
    if (bytes_.size() < kIndexHeaderLength) {
      throw Error("the file holds " + n(bytes_.size()) + " bytes, less than the 32-byte key-file header");
    }
    header_ = readHeader(bytes_);
    if (header_.damageFlag != kUsableIndex) {
      throw Error("the key file is marked damaged: its damage flag is " + shownByte(header_.damageFlag));
    }
    // These ranges come before checkRecords, which computes the node length from the key length
    // and the keys per node.
    checkRange(header_.keyLength, kMinKeyLength, kMaxKeyLength, "the key length");
    checkRange(header_.keysPerNode, 1, kMaxKeysPerNode, "the keys per node");
    checkRange(header_.maxLevels, 1, kMaxLevels, "the maximum levels");
    if (header_.levels > header_.maxLevels) {
      throw Error("the tree's " + n(header_.levels) + " levels are more than its maximum levels " +
                  n(header_.maxLevels));
    }
    checkRecords();
    if (header_.levels == 0 && header_.root != 0)
      throw Error("the empty tree (levels 0) has the root " + n(header_.root));
    if (header_.levels > 0 && (header_.root < 1 || header_.root > header_.capacity)) {
      throw Error("the root " + n(header_.root) + " of a tree of " + n(header_.levels) +
                  " levels is outside the nodes 1.." + n(header_.capacity));
    }
  }

  void checkRecords() {
    const std::uint64_t records = std::uint64_t{header_.capacity} + 1;
    length_ = options_.recordLength;
    // Length 0 means it is worked out from the size, which must then divide evenly: capacity 9
    // makes 10 records, so 5120 bytes give records of 512. With a length given, bytes beyond the
    // last needed record are accepted.
    if (length_ == 0) {
      if (bytes_.size() % records != 0) {
        throw Error("the file's " + n(bytes_.size()) + " bytes are not capacity + 1 = " + n(records) +
                    " whole records; give the record length");
      }
      length_ = static_cast<std::size_t>(bytes_.size() / records);
    }
    result_.recordLength = length_;
    // Record 0 has the same length as the nodes, so a record must fit the header even where a node
    // is smaller.
    const std::size_t needed = std::max(nodeLength(header_.keyLength, header_.keysPerNode), kIndexHeaderLength);
    if (length_ < needed) {
      throw Error("the record length " + n(length_) + " cannot hold a node of " + n(header_.keysPerNode) + " keys of " +
                  n(header_.keyLength) + " bytes and the header (" + n(needed) + " bytes)");
    }
    // Dividing avoids the overflow that records * length_ could run into; length_ is not 0 here,
    // as it passed the test above.
    if (bytes_.size() / length_ < records) {
      throw Error("the file's " + n(bytes_.size()) + " bytes do not hold records 0 to the capacity " +
                  n(header_.capacity) + " of " + n(length_) + " bytes");
    }
  }

  // Visits a node and what lies below it in key order. The depth of the recursion is the number of
  // levels, which checkHeader has limited. The node number must be within the capacity, as it
  // indexes reached_.
  void visit(std::uint32_t node, std::size_t level, const Reach& from) {
    Reach& reach = reached_[node];
    if (reach.reached)
      throw Error("node " + n(node) + " is reached twice: as " + reach.text() + " and as " + from.text());
    // Noted before going down, so a child pointing back to an ancestor is caught as reached twice,
    // as is a node with two parents.
    reach = from;
    ++result_.nodes;
    const std::string_view bytes = record(node);
    // Tested before the count is read, since a deleted record's first two bytes would otherwise
    // pass for a count of 65535.
    if (const char* mark = freeMark(bytes)) {
      throw Error("node " + n(node) + ", " + from.text() + ", is a free record (" + mark + ")");
    }
    const std::size_t count = checkCount(node, level, read16(bytes, 0));
    checkChildren(node, level, bytes, count);
    if (options_.withNodes) keepNode(node, level, bytes, count);
    // A node has one child more than keys, and each key stands between two children. With 2 keys
    // the order is child 0, key 1, child 1, key 2, child 2, which is what lets takeKey compare
    // each key with the one just before it.
    for (std::size_t i = 0; i <= count; ++i) {
      if (level < header_.levels)
        visit(read32(bytes, nodeChildOffset(header_.keyLength, i)), level + 1, Reach{true, node, i});
      if (i < count) takeKey(node, i + 1, bytes.substr(nodeKeyOffset(header_.keyLength, i + 1), header_.keyLength));
    }
  }

  std::size_t checkCount(std::uint32_t node, std::size_t level, std::size_t count) const {
    // The count comes from the file and sets how far later loops read into the record, so its
    // upper limit is checked before anything uses it.
    if (count > header_.keysPerNode) {
      throw Error("node " + n(node) + " holds " + counted(count, "key") + ", more than the " + n(header_.keysPerNode) +
                  " a node holds");
    }
    // The root is exempt from the minimum fill and needs only one key.
    if (level == 1 && count == 0) throw Error("the root node " + n(node) + " holds no key");
    if (level > 1 && count < minimumFill(header_.keysPerNode)) {
      throw Error("node " + n(node) + " holds " + counted(count, "key") + ", fewer than the minimum fill " +
                  n(minimumFill(header_.keysPerNode)));
    }
    return count;
  }

  // Looks at all the node's children before visit follows the first, so a bad last child is
  // reported ahead of faults deeper in the tree.
  void checkChildren(std::uint32_t node, std::size_t level, std::string_view bytes, std::size_t count) const {
    const auto where = [&](std::size_t i) {
      return "child " + n(i) + " of node " + n(node) + " (level " + n(level) + " of " + n(header_.levels) + ")";
    };
    for (std::size_t i = 0; i <= count; ++i) {
      const std::uint32_t child = read32(bytes, nodeChildOffset(header_.keyLength, i));
      if (level == header_.levels && child != 0) {
        throw Error(where(i) + " is " + n(child) + ", but a leaf's children are 0");
      }
      if (level < header_.levels && child == 0) {
        throw Error(where(i) + " is 0, but the children of a node above the leaves are nodes");
      }
      // Leaves pass this with their 0; above them it guarantees that visit gets a number from 1 to
      // the capacity.
      if (child > header_.capacity) {
        throw Error(where(i) + " is " + n(child) + ", outside the nodes 1.." + n(header_.capacity));
      }
    }
  }

  void keepNode(std::uint32_t number, std::size_t level, std::string_view bytes, std::size_t count) {
    TreeNode node{number, level, {}, {}};
    for (std::size_t i = 0; i <= count; ++i) {
      node.children.push_back(read32(bytes, nodeChildOffset(header_.keyLength, i)));
      if (i < count) node.keys.emplace_back(bytes.substr(nodeKeyOffset(header_.keyLength, i + 1), header_.keyLength));
    }
    // Added before visit goes down to the children, so a parent stands ahead of its children in
    // the tree list.
    result_.tree.push_back(std::move(node));
  }

  void takeKey(std::uint32_t node, std::size_t index, std::string_view key) {
    const auto where = [&] { return "key " + n(index) + " of node " + n(node); };
    // The record number is the last part of the key itself.
    const std::uint32_t recordNumber = read32(key, key.size() - kRecordNumberLength);
    if (recordNumber == 0) throw Error(where() + " has the record number 0");
    if (options_.highestRecord != 0 && recordNumber > options_.highestRecord) {
      throw Error(where() + " names record " + n(recordNumber) + ", above the highest record " +
                  n(options_.highestRecord));
    }
    if (!result_.keys.empty()) {
      // Compares whole keys, record number included, so entries with equal segments must rise by
      // record number. memcmp takes bytes as unsigned, and with the number stored highest byte
      // first its order is the numeric one. Both keys have the header's key length.
      const int order = std::memcmp(result_.keys.back().key.data(), key.data(), key.size());
      if (order >= 0) {
        throw Error(where() + (order == 0 ? " equals" : " is below") + " the key before it, key " +
                    n(previous_.second) + " of node " + n(previous_.first));
      }
    }
    result_.keys.push_back({std::string(key), recordNumber});
    // Kept only for the message about the next key; it is not read until the first key is stored.
    previous_ = {node, index};
  }

  // Each record from 1 to the capacity must be either in the tree or marked free, and the header's
  // active count must equal the nodes visited.
  void checkOutsideTheTree() const {
    for (std::uint32_t node = 1; node <= header_.capacity; ++node) {
      if (!reached_[node].reached && !freeMark(record(node)))
        throw Error("node " + n(node) + " is in use but not in the tree");
    }
    if (header_.activeCount != result_.nodes) {
      throw Error("the active count " + n(header_.activeCount) + " differs from the " + n(result_.nodes) +
                  " nodes in the tree");
    }
  }

  std::string_view bytes_;
  const KeyFileCheckOptions& options_;
  KeyFileCheck& result_;
  IndexHeader& header_;
  std::size_t length_ = 0;
  std::vector<Reach> reached_;                      // by node number
  std::pair<std::uint32_t, std::size_t> previous_;  // node and index of the last key taken
};

// The whole text must be digits: "12x", "-1", " 5" and an empty text fail, as does a number too
// big for 64 bits.
bool readNumber(const std::string& text, std::uint64_t highest, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value <= highest;
}

}  // namespace

std::string counted(std::uint64_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::string hexBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    // Through unsigned char, because a plain char may be negative and would then give a negative
    // index.
    text += kDigits[static_cast<unsigned char>(c) >> 4];
    text += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return text;
}

KeyFileCheck checkKeyFileBytes(std::string_view bytes, const KeyFileCheckOptions& options) {
  KeyFileCheck result;
  try {
    TreeWalk(bytes, options, result).run();
  } catch (const Error& fault) {
    result.error = fault.what();
    // Keys gathered before the fault are dropped, so a failed check offers no partial list; the
    // node count and header stay as far as they were read.
    result.keys.clear();
    result.tree.clear();
  }
  return result;
}

KeyFileCheck checkKeyFile(const std::filesystem::path& path, const KeyFileCheckOptions& options) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // An empty file is not a read error: it passes on as no bytes and is reported as shorter than
  // the header.
  if (in.is_open()) bytes << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    KeyFileCheck result;
    result.error = "cannot read " + path.string();
    return result;
  }
  return checkKeyFileBytes(bytes.str(), options);
}

// Returns 0 for a sound file, 1 for one that cannot be read or fails the check, and 2 for wrong
// arguments. The key list is written only after the whole file has passed.
int checkKeysCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors) {
  static constexpr const char* kUsage = "usage: suitegen check-keys [-l LENGTH] [-r HIGHEST] FILE\n";
  KeyFileCheckOptions options;
  std::string file;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::uint64_t value = 0;
    const bool hasValue = i + 1 < arguments.size();
    // An option with a missing or unfit value falls through to the usage message, because the
    // branch for the file name refuses a leading '-'. A value of 0 has checkRecords work the
    // length out itself.
    if (argument == "-l" && hasValue && readNumber(arguments[i + 1], 65535, value)) {
      options.recordLength = static_cast<std::size_t>(value);
      ++i;
    } else if (argument == "-r" && hasValue && readNumber(arguments[i + 1], 4294967295ULL, value)) {
      options.highestRecord = static_cast<std::uint32_t>(value);
      ++i;
    } else if (file.empty() && !argument.empty() && argument[0] != '-') {
      file = argument;
    } else {
      errors << kUsage;
      return 2;
    }
  }
  if (file.empty()) {
    errors << kUsage;
    return 2;
  }
  const KeyFileCheck check = checkKeyFile(file, options);
  if (!check.ok()) {
    errors << "suitegen: " << file << ": " << check.error << '\n';
    return 1;
  }
  out << file << ": " << counted(check.keys.size(), "key") << " in " << counted(check.nodes, "node") << ", "
      << counted(check.header.levels, "level") << "\n";
  for (const IndexKey& key : check.keys) out << hexBytes(key.segments()) << ' ' << key.record << '\n';
  return 0;
}

}  // namespace suitegen
