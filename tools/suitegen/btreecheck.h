// The B-tree checker: reads a key file and either answers its keys in key order, each with its record
// number (and, when asked, its nodes), or the first fault found, as a precise text naming the node, key or
// child. It checks, in this order:
//   - the header: damage flag "N"; key length 5..80, keys per node 1..11, maximum levels 1..8, levels at
//     most the maximum; a record that holds a node and the header; a file that holds records 0 to the
//     capacity; levels 0 with root 0, or levels above 0 with a root in 1..capacity;
//   - the tree, walked from the root in key order: no node reached twice (a cycle or a shared node), no
//     free node reached, key counts 1..keys per node at the root and minimum fill..keys per node below it,
//     every child of a node above the leaf level a node in 1..capacity and every child of a leaf 0 (so
//     every leaf lies at the depth the header's levels say), keys strictly ascending as unsigned bytes over
//     the whole key (keys are unique: the record number ends each), record numbers not 0 and, when a
//     highest record is given, not above it;
//   - the rest: every node 1..capacity outside the tree is free, and the header's active count is the
//     number of nodes in the tree.
// The next-free hint and the high-water mark are hints and are not checked; records behind the capacity
// are not read.
//
// Pure functions of the bytes; any thread. checkKeysCommand is the `suitegen check-keys` command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace suitegen {

// The index header as stored: 32-bit fields unsigned, 16-bit fields unsigned.
struct IndexHeader {
  std::uint32_t nextFree = 0;
  std::uint32_t activeCount = 0;
  std::uint32_t capacity = 0;
  std::uint32_t highWater = 0;
  std::uint32_t root = 0;
  std::uint16_t levels = 0;
  std::uint16_t keyLength = 0;
  std::uint16_t keysPerNode = 0;
  std::uint16_t maxLevels = 0;
  char damageFlag = 0;
};

struct IndexKey {
  std::string key;  // the whole key, its big-endian record number last
  std::uint32_t record = 0;

  // The key without its record number.
  std::string segments() const { return key.substr(0, key.size() - 4); }
};

// One node of the tree as the checker walked it.
struct TreeNode {
  std::uint32_t number = 0;
  std::size_t level = 0;                // 1 for the root
  std::vector<std::string> keys;        // whole keys
  std::vector<std::uint32_t> children;  // key count + 1 of them; 0 in a leaf
};

struct KeyFileCheckOptions {
  // Bytes per record; 0 takes the file's size divided by capacity + 1 records.
  std::size_t recordLength = 0;
  // The highest record number a key may name (the data file's capacity); 0 checks only that it is not 0.
  std::uint32_t highestRecord = 0;
  // Also answer the nodes of the tree (slower; for tests of a tree's exact shape).
  bool withNodes = false;
};

struct KeyFileCheck {
  std::string error;             // empty when the file is sound
  IndexHeader header;            // as read, when the file holds one
  std::size_t recordLength = 0;  // as used
  std::uint32_t nodes = 0;       // in the tree
  std::vector<IndexKey> keys;    // in key order; empty when there is an error
  std::vector<TreeNode> tree;    // with withNodes: the root first, then depth first in key order

  bool ok() const { return error.empty(); }
};

KeyFileCheck checkKeyFile(const std::filesystem::path& path, const KeyFileCheckOptions& options = {});
KeyFileCheck checkKeyFileBytes(std::string_view bytes, const KeyFileCheckOptions& options = {});

// "1 key", "2 keys": the count and the word, plural unless the count is 1.
std::string counted(std::uint64_t count, const std::string& what);
// Bytes as lower-case hex digit pairs, as the reports show keys.
std::string hexBytes(std::string_view bytes);

// suitegen check-keys [-l LENGTH] [-r HIGHEST] FILE: prints "FILE: N keys in M nodes, L levels" and one line
// per key ("segments in hex" and the record number) on out and answers 0; a fault is "suitegen: FILE: text"
// on errors and answers 1; a wrong command line answers 2.
int checkKeysCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors);

}  // namespace suitegen
