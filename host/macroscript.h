// A macro script: plain text, one step a line, parsed into the steps the macro player plays
// (host/macroplayer.h; host/README.md describes the language).
//
// A line is a step name followed by its arguments, separated by blanks. An argument is a bare word or a
// text in double quotes (\" and \\ stand for the characters, \n for Enter and \t for Tab). A line whose
// first character other than blanks is '#' is a comment; comments and blank lines are skipped but counted,
// so line numbers are those of the file. Step names and key names are taken without regard to case.
//
// Texts stay as the script holds them (UTF-8); the player converts what goes into windows. Pure functions:
// any thread.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/core/wintypes.h"

namespace macroscript {

inline constexpr DWORD kDefaultIdleMilliseconds = 60000;
inline constexpr DWORD kDefaultWindowMilliseconds = 30000;

// A control: its id, or a pattern of its text.
struct ControlRef {
  bool byId = false;
  int id = 0;
  std::string text;
};

// A key with the modifiers (platform::testinput::Modifiers) held around it.
struct KeyChord {
  UINT key = 0;
  UINT modifiers = 0;
};

// `window` is a pattern of a top-level window's title; empty: the foreground window.
struct Click {
  ControlRef control;
  std::string window;
};
struct TypeText {
  std::string text;
};
struct PressKeys {
  std::vector<KeyChord> keys;
};
// A menu item by its command id, or by the texts of the items on the way to it.
struct ChooseMenu {
  bool byId = false;
  UINT id = 0;
  std::vector<std::string> path;
  std::string window;
};
struct SelectEntry {
  int combo = 0;
  std::string entry;
  std::string window;
};
struct WaitIdle {
  DWORD milliseconds = kDefaultIdleMilliseconds;
};
struct WaitWindow {
  std::string title;
  DWORD milliseconds = kDefaultWindowMilliseconds;
};
struct SaveWindow {
  std::string path;
  std::string window;
};
struct SavePreview {
  UINT page = 1;
  std::string path;
};
struct SetFileName {
  std::string path;
  std::string window;
};
struct Echo {
  std::string text;
};

using Action = std::variant<Click, TypeText, PressKeys, ChooseMenu, SelectEntry, WaitIdle, WaitWindow, SaveWindow,
                            SavePreview, SetFileName, Echo>;

struct Step {
  int line = 0;
  Action action;
};

// The steps of a script. On the first line that is no step: false, with "line N: <reason>" in `error`.
bool parseScript(const std::string& text, std::vector<Step>& steps, std::string& error);

// A key name ("Enter", "F4", "Alt+P", "Ctrl+Shift+Tab"); false when it names no key.
bool parseKeyChord(const std::string& name, KeyChord& chord);

// The texts of a menu path "File > Print": its parts between '>', without surrounding blanks.
std::vector<std::string> splitMenuPath(const std::string& path);

}  // namespace macroscript
