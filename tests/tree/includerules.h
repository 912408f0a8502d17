// Which folder of the tree may include which, and the scan of the tree's include lines against it.
//
// - platform/ areas stack core, gdi, display, win, then print and shell side by side on win: an area
//   includes itself and the areas below it, and nothing outside platform/.
// - brimla/ rooms stack data, dialog, report, grid, ranges, module: a room includes platform/, itself and
//   the rooms before it, never a later room, tools/ or a product.
// - tools/ never include a product; the files directly in a tool's folder never include brimla/ either
//   (suitegen's encoders write the files independently of the engine), its subfolders may (suitegen's repair/
//   opens a company's files through it).
// - The products (tests/, bench/, EW06/, host/ and any other top folder) include every layer.
// - An area or room missing from its order is refused on both sides of an edge until it is added here.
// - A header whose first line begins with "// Internal to " is internal to its folder: only files of that
//   folder and of its test folder (tests/<folder>/) include it.
// Paths are relative to the tree's root, with '/'. Everything here is pure but the scan, which reads files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace includecheck {

// One include line: the including file and the tree file it names.
struct IncludeEdge {
  std::string from;
  std::string to;
  bool operator==(const IncludeEdge&) const = default;
};

enum class Rule {
  allowed,
  laterRoom,       // a room includes a later room
  higherArea,      // a platform area includes an area above or beside it
  outsideLayer,    // platform/ beyond platform/, a room or a tool a folder it may never use
  unknownLayer,    // an area or room that is in no order
  internalHeader,  // an internal header included outside its folder
};

struct Verdict {
  Rule rule = Rule::allowed;
  std::string reason;  // empty when allowed
};

// The verdict on one edge; `targetIsInternal` says whether edge.to is an internal header.
Verdict judge(const IncludeEdge& edge, bool targetIsInternal);

// Whether the header's first line marks it internal. False for a file that cannot be read.
bool isInternalHeader(const std::filesystem::path& header);

// Every #include of the tree's C and C++ sources that names a file of the tree, in path order. A quoted name
// is looked up beside the including file, then at the root; an angled one at the root. Hidden folders and
// build trees (a folder holding CMakeCache.txt, or the root's build/) are skipped.
std::vector<IncludeEdge> treeIncludes(const std::filesystem::path& root);

struct Violation {
  IncludeEdge edge;
  Verdict verdict;
};

// The edges of treeIncludes that judge refuses.
std::vector<Violation> forbiddenIncludes(const std::filesystem::path& root);

// Reads a list of edges, one "from to" pair a line; blank lines and text after '#' are ignored. Throws
// std::runtime_error for a file that cannot be read or a line that is not a pair.
std::vector<IncludeEdge> readEdgeList(const std::filesystem::path& file);

}  // namespace includecheck
