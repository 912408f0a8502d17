// Parsing macro scripts.
#include "host/macroscript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <utility>

#include "platform/display/virtualkeys.h"
#include "platform/win/testinput.h"

namespace macroscript {
namespace {

namespace input = platform::testinput;

struct Token {
  std::string text;
  bool quoted = false;
};

// A step's arguments once its name is taken, or why they cannot be read.
struct Arguments {
  std::vector<Token> tokens;
  std::string window;  // the text after a trailing "in"
  std::string error;
};

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char unescaped(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    default:
      return c;
  }
}

// Splits a line into words and quoted texts; false (with the reason) on an unterminated quote.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) return true;
    Token token;
    if (line[at] == '"') {
      token.quoted = true;
      ++at;
      while (at < line.size() && line[at] != '"') {
        char c = line[at++];
        if (c == '\\' && at < line.size()) c = unescaped(line[at++]);
        token.text += c;
      }
      if (at == line.size()) {
        error = "a text in quotes has no closing quote";
        return false;
      }
      ++at;
    } else {
      while (at < line.size() && !isBlank(line[at])) token.text += line[at++];
    }
    tokens.push_back(std::move(token));
  }
}

bool parseNumber(const Token& token, long long& value) {
  if (token.quoted || token.text.empty()) return false;
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  int base = 10;
  if (token.text.size() > 2 && token.text[0] == '0' && (token.text[1] == 'x' || token.text[1] == 'X')) {
    first += 2;
    base = 16;
  }
  const auto [end, problem] = std::from_chars(first, last, value, base);
  return problem == std::errc() && end == last && value >= 0;
}

// The tokens after the step name, a trailing "in <window>" taken apart.
Arguments argumentsOf(std::vector<Token> tokens) {
  Arguments arguments;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].quoted || lowered(tokens[i].text) != "in") continue;
    if (i + 2 != tokens.size() || tokens[i + 1].text.empty()) {
      arguments.error = "\"in\" takes one window title, at the end of the step";
      return arguments;
    }
    arguments.window = tokens[i + 1].text;
    tokens.resize(i);
    break;
  }
  arguments.tokens = std::move(tokens);
  return arguments;
}

ControlRef controlOf(const Token& token) {
  ControlRef control;
  long long id = 0;
  if (parseNumber(token, id) && id <= 0xFFFF) {
    control.byId = true;
    control.id = static_cast<int>(id);
  } else {
    control.text = token.text;
  }
  return control;
}

// A time-out in milliseconds, when given.
bool optionalMilliseconds(const std::vector<Token>& tokens, std::size_t index, DWORD& milliseconds) {
  if (tokens.size() <= index) return true;
  long long value = 0;
  if (tokens.size() != index + 1 || !parseNumber(tokens[index], value) || value > 0x7FFFFFFF) return false;
  milliseconds = static_cast<DWORD>(value);
  return true;
}

using StepParser = std::string (*)(const Arguments& arguments, Action& action);

std::string parseClick(const Arguments& arguments, Action& action) {
  if (arguments.tokens.size() != 1) return "click takes a control: its id or its text";
  action = Click{controlOf(arguments.tokens[0]), arguments.window};
  return {};
}

std::string parseType(const Arguments& arguments, Action& action) {
  if (arguments.tokens.size() != 1 || !arguments.window.empty()) return "type takes one text";
  action = TypeText{arguments.tokens[0].text};
  return {};
}

std::string parseKeys(const Arguments& arguments, Action& action) {
  if (arguments.tokens.empty() || !arguments.window.empty()) return "key takes one or more key names";
  PressKeys keys;
  for (const Token& token : arguments.tokens) {
    KeyChord chord;
    if (!parseKeyChord(token.text, chord)) return "\"" + token.text + "\" is no key name";
    keys.keys.push_back(chord);
  }
  action = keys;
  return {};
}

std::string parseMenu(const Arguments& arguments, Action& action) {
  if (arguments.tokens.size() != 1) return "menu takes an item: its command id or its path \"Menu > Item\"";
  ChooseMenu menu;
  menu.window = arguments.window;
  long long id = 0;
  if (parseNumber(arguments.tokens[0], id) && id <= 0xFFFF) {
    menu.byId = true;
    menu.id = static_cast<UINT>(id);
  } else {
    menu.path = splitMenuPath(arguments.tokens[0].text);
    if (std::any_of(menu.path.begin(), menu.path.end(), [](const std::string& part) { return part.empty(); })) {
      return "the menu path \"" + arguments.tokens[0].text + "\" has an empty part";
    }
  }
  action = menu;
  return {};
}

std::string parseSelect(const Arguments& arguments, Action& action) {
  long long id = 0;
  if (arguments.tokens.size() != 2 || !parseNumber(arguments.tokens[0], id) || id > 0xFFFF) {
    return "select takes a combo box's or tab control's id and the text of its entry or tab";
  }
  action = SelectEntry{static_cast<int>(id), arguments.tokens[1].text, arguments.window};
  return {};
}

std::string parseIdle(const Arguments& arguments, Action& action) {
  WaitIdle idle;
  if (!arguments.window.empty() || !optionalMilliseconds(arguments.tokens, 0, idle.milliseconds)) {
    return "idle takes at most a time-out in milliseconds";
  }
  action = idle;
  return {};
}

std::string parseWindow(const Arguments& arguments, Action& action) {
  WaitWindow wait;
  if (arguments.tokens.empty() || arguments.tokens[0].text.empty() || !arguments.window.empty() ||
      !optionalMilliseconds(arguments.tokens, 1, wait.milliseconds)) {
    return "window takes a window title and at most a time-out in milliseconds";
  }
  wait.title = arguments.tokens[0].text;
  action = wait;
  return {};
}

std::string parseSave(const Arguments& arguments, Action& action) {
  const std::vector<Token>& tokens = arguments.tokens;
  const std::string what = tokens.empty() ? std::string() : lowered(tokens[0].text);
  if (what == "window" && tokens.size() == 2 && !tokens[1].text.empty()) {
    action = SaveWindow{tokens[1].text, arguments.window};
    return {};
  }
  long long page = 0;
  if (what == "preview" && tokens.size() == 3 && arguments.window.empty() && parseNumber(tokens[1], page) &&
      page >= 1 && page <= 0xFFFF && !tokens[2].text.empty()) {
    action = SavePreview{static_cast<UINT>(page), tokens[2].text};
    return {};
  }
  return "save takes \"window <path>\" or \"preview <page> <path>\"";
}

std::string parseFile(const Arguments& arguments, Action& action) {
  if (arguments.tokens.size() != 1 || arguments.tokens[0].text.empty()) return "file takes a file's path";
  action = SetFileName{arguments.tokens[0].text, arguments.window};
  return {};
}

const std::pair<const char*, StepParser> kStepParsers[] = {
    {"click", &parseClick},   {"type", &parseType},     {"key", &parseKeys},
    {"menu", &parseMenu},     {"select", &parseSelect}, {"idle", &parseIdle},
    {"window", &parseWindow}, {"save", &parseSave},     {"file", &parseFile},
};

// The text after the step name of an echo line, as written.
std::string restOfLine(const std::string& line, std::size_t nameEnd) {
  std::size_t from = nameEnd;
  while (from < line.size() && isBlank(line[from])) ++from;
  std::size_t to = line.size();
  while (to > from && isBlank(line[to - 1])) --to;
  return line.substr(from, to - from);
}

// One step line; the reason it is none, or empty.
std::string parseLine(const std::string& line, Action& action) {
  std::size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  std::size_t nameEnd = start;
  while (nameEnd < line.size() && !isBlank(line[nameEnd])) ++nameEnd;
  const std::string name = lowered(line.substr(start, nameEnd - start));
  if (name == "echo" || name == "log") {
    action = Echo{restOfLine(line, nameEnd)};
    return {};
  }
  std::vector<Token> tokens;
  std::string error;
  if (!tokenize(line.substr(nameEnd), tokens, error)) return error;
  for (const auto& [stepName, parser] : kStepParsers) {
    if (name != stepName) continue;
    Arguments arguments = argumentsOf(std::move(tokens));
    if (!arguments.error.empty()) return arguments.error;
    return parser(arguments, action);
  }
  return "unknown step \"" + line.substr(start, nameEnd - start) + "\"";
}

bool isSkipped(const std::string& line) {
  const auto first = std::find_if(line.begin(), line.end(), [](char c) { return !isBlank(c); });
  return first == line.end() || *first == '#';
}

struct NamedKey {
  const char* name;
  UINT key;
};

const NamedKey kKeyNames[] = {
    {"enter", VK_RETURN}, {"return", VK_RETURN},  {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},    {"tab", VK_TAB},
    {"space", VK_SPACE},  {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"del", VK_DELETE},    {"insert", VK_INSERT},
    {"home", VK_HOME},    {"end", VK_END},        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"up", VK_UP},
    {"down", VK_DOWN},    {"left", VK_LEFT},      {"right", VK_RIGHT},
};

bool parseKeyName(const std::string& name, UINT& key) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    return true;
  }
  for (const NamedKey& named : kKeyNames) {
    if (name == named.name) {
      key = named.key;
      return true;
    }
  }
  int number = 0;
  if (name.size() >= 2 && name[0] == 'f') {
    const auto [end, problem] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (problem == std::errc() && end == name.data() + name.size() && number >= 1 && number <= 12) {
      key = static_cast<UINT>(VK_F1 + number - 1);
      return true;
    }
  }
  return false;
}

bool parseModifier(const std::string& name, UINT& modifiers) {
  if (name == "shift") {
    modifiers |= input::kShift;
  } else if (name == "ctrl" || name == "control") {
    modifiers |= input::kControl;
  } else if (name == "alt") {
    modifiers |= input::kAlt;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool parseKeyChord(const std::string& name, KeyChord& chord) {
  std::vector<std::string> parts;
  std::stringstream stream(lowered(name));
  for (std::string part; std::getline(stream, part, '+');) parts.push_back(part);
  if (parts.empty() || name.back() == '+') return false;
  chord = KeyChord{};
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (!parseModifier(parts[i], chord.modifiers)) return false;
  }
  return parseKeyName(parts.back(), chord.key);
}

std::vector<std::string> splitMenuPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t to = std::min(path.find('>', from), path.size());
    std::size_t first = from;
    std::size_t last = to;
    while (first < last && isBlank(path[first])) ++first;
    while (last > first && isBlank(path[last - 1])) --last;
    parts.push_back(path.substr(first, last - first));
    if (to == path.size()) return parts;
    from = to + 1;
  }
}

bool parseScript(const std::string& text, std::vector<Step>& steps, std::string& error) {
  steps.clear();
  std::stringstream stream(text);
  int number = 0;
  for (std::string line; std::getline(stream, line);) {
    ++number;
    if (isSkipped(line)) continue;
    Step step{number, Echo{}};
    const std::string reason = parseLine(line, step.action);
    if (!reason.empty()) {
      error = "line " + std::to_string(number) + ": " + reason;
      steps.clear();
      return false;
    }
    steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace macroscript
