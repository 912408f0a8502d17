// Draws the framework's button pictures: one set of four (normal, pressed, hover, disabled) for each
// caption (buttonpicture.h), written as 24-bit BMP files named <set>_<state>.bmp into the folder given, and
// the lookup list's key marker, keymarker.bmp, and the picture toolbar's (toolbarpicture.h):
// tool_<tool>_<state>.bmp, tool_website.bmp and tool_strip.bmp.
//
//   buttonpictures host/resources/pictures
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/buttonpictures/buttonpicture.h"
#include "tools/buttonpictures/toolbarpicture.h"

namespace {

using buttonpictures::State;

struct PictureSet {
  const char* file;     // the files' first name part
  const char* caption;  // '&' marks the access key
  int width = buttonpictures::kWidth;
};

// The lookup's paging buttons are narrower, so that six buttons fit the lookup's narrowest width.
constexpr int kPagingWidth = 40;

constexpr PictureSet kSets[] = {
    {"ok", "&OK"}, {"cancel", "&Cancel"}, {"details", "&Details"}, {"yes", "&Yes"}, {"no", "&No"},
    {"save", "&Save"}, {"edit", "&Edit"}, {"stamp", "S&tamp"}, {"clear", "C&lear"},
    {"login", "&Log In"}, {"exit", "E&xit"},
    {"firstpage", "|<<", kPagingWidth},
    {"previouspage", "<<", kPagingWidth},
    {"nextpage", ">>", kPagingWidth},
    {"lastpage", ">>|", kPagingWidth},
};

struct StateName {
  State state;
  const char* name;
};

constexpr StateName kStates[] = {
    {State::normal, "normal"},
    {State::pressed, "pressed"},
    {State::hover, "hover"},
    {State::disabled, "disabled"},
};

struct ToolName {
  buttonpictures::Tool tool;
  const char* name;
  bool disabled;  // whether the toolbar has a disabled picture of it
};

constexpr ToolName kTools[] = {
    {buttonpictures::Tool::calculator, "calculator", false},
    {buttonpictures::Tool::calendar, "calendar", false},
    {buttonpictures::Tool::lookup, "lookup", true},
    {buttonpictures::Tool::notes, "notes", true},
    {buttonpictures::Tool::help, "help", true},
};

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int cannotWrite(const std::string& path) {
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  setenv("PLATFORM_DISPLAY", "headless", 1);
  const std::string folder = std::string(argv[1]) + "/";
  for (const PictureSet& set : kSets) {
    for (const StateName& state : kStates) {
      const std::string path = folder + set.file + "_" + state.name + ".bmp";
      if (!writeFile(path, buttonpictures::pictureFile(set.caption, state.state, set.width))) return cannotWrite(path);
    }
  }
  const std::string marker = folder + "keymarker.bmp";
  if (!writeFile(marker, buttonpictures::keyMarkerFile())) return cannotWrite(marker);
  for (const ToolName& tool : kTools) {
    for (const StateName& state : kStates) {
      if (state.state == State::disabled && !tool.disabled) continue;
      const std::string path = folder + "tool_" + tool.name + "_" + state.name + ".bmp";
      if (!writeFile(path, buttonpictures::toolPictureFile(tool.tool, state.state))) return cannotWrite(path);
    }
  }
  if (!writeFile(folder + "tool_website.bmp", buttonpictures::websitePictureFile())) {
    return cannotWrite(folder + "tool_website.bmp");
  }
  if (!writeFile(folder + "tool_strip.bmp", buttonpictures::stripPictureFile())) {
    return cannotWrite(folder + "tool_strip.bmp");
  }
  return 0;
}
