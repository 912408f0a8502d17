/*
 * Decides which include edges between tree files are allowed, working on root-relative path text.
 * The scan collects the source files in sorted order, picks out include lines by regex and
 * resolves each name to a file of the tree; a name that resolves to none gives no edge. Each edge
 * then passes through the layer rules, which compare the kind and rank of both ends, and only an
 * edge they allow is tested for the internal mark. Judging touches no file, while the scan and the
 * reading of the mark do. Edge lists kept in text files are parsed separately, into the same edge
 * type.
 */
#include "tests/tree/includerules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace includecheck {
namespace {

namespace fs = std::filesystem;

// A lower rank lies lower in the stack, so an include has to point to a lower rank or stay in its
// own folder.
struct Ranked {
  std::string_view name;
  int rank;
};

// print and shell share a rank: neither is below the other.
constexpr std::array platformAreas{Ranked{"core", 0}, Ranked{"gdi", 1},   Ranked{"display", 2},
                                   Ranked{"win", 3},  Ranked{"print", 4}, Ranked{"shell", 4}};
// No two rooms share a rank, so judgeRoom can accept an equal rank as the same room.
constexpr std::array brimlaRooms{Ranked{"data", 0}, Ranked{"dialog", 1}, Ranked{"report", 2},
                                 Ranked{"grid", 3}, Ranked{"ranges", 4}, Ranked{"module", 5}};

enum class Kind { platform, brimla, tools, product };

// Where a file sits: its top folder's kind and, for platform/ and brimla/, the area or room.
struct Layer {
  Kind kind = Kind::product;
  std::string part;  // area or room; empty for a file directly in platform/ or brimla/
  // Empty for tools, products and folders in no order, so it has to be tested before it is
  // dereferenced.
  std::optional<int> rank;

  std::string name() const { return (kind == Kind::platform ? "platform/" : "brimla/") + part; }
};

template <std::size_t N>
std::optional<int> rankIn(const std::array<Ranked, N>& order, std::string_view part) {
  for (const Ranked& entry : order) {
    if (entry.name == part) return entry.rank;
  }
  return std::nullopt;
}

// Works from the path's components alone; the path must not be empty, since the first one is read
// unchecked.
Layer layerOf(const std::string& path) {
  const fs::path p(path);
  auto component = p.begin();
  const std::string top = component->string();
  Layer layer;
  if (top == "tools") layer.kind = Kind::tools;
  if (top != "platform" && top != "brimla") return layer;
  layer.kind = top == "platform" ? Kind::platform : Kind::brimla;
  if (++component != p.end() && std::next(component) != p.end()) layer.part = component->string();
  layer.rank = layer.kind == Kind::platform ? rankIn(platformAreas, layer.part) : rankIn(brimlaRooms, layer.part);
  return layer;
}

Verdict refuse(Rule rule, std::string reason) { return Verdict{rule, std::move(reason)}; }

// Needs from.rank to be set, which judgeLayers checks before calling.
Verdict judgePlatform(const Layer& from, const Layer& to, const std::string& target) {
  if (to.kind != Kind::platform)
    return refuse(Rule::outsideLayer, from.name() + " includes " + target + ", outside platform/");
  if (!to.rank) return refuse(Rule::unknownLayer, target + " is in no area of the platform's order");
  // The names are compared first because equal ranks don't mean the same area: print to print
  // passes by name, but print to shell is 4 < 4 and is refused.
  if (to.part == from.part || *to.rank < *from.rank) return {};
  return refuse(Rule::higherArea, from.name() + " includes " + to.name() + ", which is not below it");
}

Verdict judgeRoom(const Layer& from, const Layer& to, const std::string& target) {
  if (to.kind == Kind::platform) return {};
  if (to.kind != Kind::brimla)
    return refuse(Rule::outsideLayer, from.name() + " includes " + target + ", which a room never uses");
  if (!to.rank) return refuse(Rule::unknownLayer, target + " is in no room of the rooms' order");
  // Grid (3) to data (0) passes, report (2) to grid (3) doesn't.
  if (*to.rank <= *from.rank) return {};
  return refuse(Rule::laterRoom, from.name() + " includes " + to.name() + ", a later room");
}

// The file name counts too: tools/suitegen/main.cpp has depth 3, tools/suitegen/repair/a.cpp has
// 4.
std::size_t depthOf(const std::string& path) {
  const fs::path p(path);
  return static_cast<std::size_t>(std::distance(p.begin(), p.end()));
}

// A file directly in tools/<tool>/ (suitegen's encoders) stays independent of the framework; the tool's
// subfolders (suitegen's repair/) may open files through it.
Verdict judgeTool(const IncludeEdge& edge, const Layer& to) {
  if (to.kind == Kind::tools || to.kind == Kind::platform) return {};
  if (to.kind == Kind::product) return refuse(Rule::outsideLayer, edge.from + " includes " + edge.to + ", a product");
  // Only a brimla/ target gets this far, so the depth of the including file alone decides.
  if (depthOf(edge.from) > 3) return {};
  return refuse(Rule::outsideLayer,
                edge.from + " includes " + edge.to + ": a tool's own folder stays apart from brimla/");
}

Verdict judgeLayers(const IncludeEdge& edge) {
  const Layer from = layerOf(edge.from);
  const Layer to = layerOf(edge.to);
  if (from.kind == Kind::product) return {};
  // Tools carry no rank, so they must branch off before the rank test below, which would refuse
  // them all.
  if (from.kind == Kind::tools) return judgeTool(edge, to);
  if (!from.rank) return refuse(Rule::unknownLayer, edge.from + " is in no area or room of the orders");
  return from.kind == Kind::platform ? judgePlatform(from, to, edge.to) : judgeRoom(from, to, edge.to);
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().generic_string(); }

bool isSource(const fs::path& file) {
  static const std::array extensions{".h", ".hpp", ".c", ".cc", ".cpp"};
  const std::string extension = file.extension().string();
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// The root must come without a trailing slash, or the parent comparison for build/ would not
// match.
bool isSkippedFolder(const fs::path& root, const fs::path& folder) {
  const std::string name = folder.filename().string();
  if (name.starts_with(".")) return true;
  if (folder.parent_path() == root && name == "build") return true;
  return fs::exists(folder / "CMakeCache.txt");
}

std::vector<fs::path> treeSources(const fs::path& root) {
  std::vector<fs::path> sources;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    if (entry->is_directory() && isSkippedFolder(root, entry->path())) {
      // Keeps the next increment from descending into the folder.
      entry.disable_recursion_pending();
    } else if (entry->is_regular_file() && isSource(entry->path())) {
      sources.push_back(entry->path());
    }
  }
  // Directory iteration has no specified order; sorting makes the edges come out the same on each
  // run.
  std::sort(sources.begin(), sources.end());
  return sources;
}

// The tree file an include names, relative to the root; nothing when it is not in the tree.
std::optional<std::string> resolve(const fs::path& root, const fs::path& includer, bool quoted,
                                   const std::string& name) {
  std::vector<fs::path> candidates;
  if (quoted) candidates.push_back(includer.parent_path() / name);
  candidates.push_back(root / name);
  for (const fs::path& candidate : candidates) {
    // Collapses "..", so platform/core/../win/local.h becomes platform/win/local.h and the layer
    // rules see the real folder.
    const fs::path normal = candidate.lexically_normal();
    const fs::path relative = normal.lexically_relative(root);
    // A candidate that climbs out of the root is no tree file, even if it exists on disk.
    if (relative.empty() || *relative.begin() == "..") continue;
    if (fs::is_regular_file(normal)) return relative.generic_string();
  }
  return std::nullopt;
}

}  // namespace

Verdict judge(const IncludeEdge& edge, bool targetIsInternal) {
  Verdict verdict = judgeLayers(edge);
  if (verdict.rule != Rule::allowed || !targetIsInternal) return verdict;
  const std::string home = folderOf(edge.to);
  const std::string includer = folderOf(edge.from);
  // Both comparisons are exact, so a subfolder of the home folder or of its test folder is
  // refused.
  if (includer == home || includer == "tests/" + home) return {};
  return refuse(Rule::internalHeader, edge.to + " is internal to " + home + "/");
}

bool isInternalHeader(const fs::path& header) {
  std::ifstream in(header);
  std::string first;
  return std::getline(in, first) && first.starts_with("// Internal to ");
}

std::vector<IncludeEdge> treeIncludes(const fs::path& root) {
  // The '#' must be the first non-blank character, which leaves out includes behind // or inside a
  // string on a code line. Group 1 is the opening delimiter, group 2 the name.
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  fs::path base = fs::absolute(root).lexically_normal();
  // A root such as "." normalizes to a path ending in a slash, whose file name is empty; taking
  // the parent drops that slash.
  if (!base.has_filename()) base = base.parent_path();
  std::vector<IncludeEdge> edges;
  for (const fs::path& source : treeSources(base)) {
    std::ifstream in(source);
    const std::string from = source.lexically_relative(base).generic_string();
    std::string line;
    while (std::getline(in, line)) {
      std::smatch match;
      if (!std::regex_search(line, match, includeLine)) continue;
      if (auto to = resolve(base, source, match[1] == "\"", match[2])) edges.push_back({from, *to});
    }
  }
  return edges;
}

std::vector<Violation> forbiddenIncludes(const fs::path& root) {
  std::vector<Violation> violations;
  for (const IncludeEdge& edge : treeIncludes(root)) {
    Verdict verdict = judge(edge, isInternalHeader(root / edge.to));
    if (verdict.rule != Rule::allowed) violations.push_back({edge, std::move(verdict)});
  }
  return violations;
}

std::vector<IncludeEdge> readEdgeList(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<IncludeEdge> edges;
  std::string line;
  // Blank and comment lines are counted as well, so the number in the error is the line's place in
  // the file.
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream words(line.substr(0, line.find('#')));
    IncludeEdge edge;
    std::string extra;
    if (!(words >> edge.from)) continue;
    if (!(words >> edge.to) || (words >> extra)) {
      throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": not a \"from to\" pair");
    }
    edges.push_back(std::move(edge));
  }
  return edges;
}

}  // namespace includecheck
