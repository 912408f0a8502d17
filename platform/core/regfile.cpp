/*
 * Turns REGEDIT4 text into a tree of keys and back. Reading joins continued lines, lets each
 * section line choose the current key and stores the value lines after it there; writing walks the
 * tree depth first and gives each key its full path. The two directions have to agree on escapes,
 * terminators and line breaks, or a value would change on its way through the file. Value lookup
 * compares folded names one by one, while subkeys are found in a map under their folded name, so
 * both rest on the same character folding.
 */
#include "platform/core/regfile.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/core/registry.h"

namespace platform::regfile {
namespace {

unsigned char foldChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // 0xF7 is the division sign and 0xD7 the multiplication sign: they lie 0x20 apart like the
  // letters around them but are no case pair.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);  // à..þ
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

bool sameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes its length from a alone and would run
  // past a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return foldChar(static_cast<unsigned char>(x)) == foldChar(static_cast<unsigned char>(y));
         });
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Carriage returns go too, so text with CR LF line ends reads like text with plain line feeds.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (isSpace(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (isSpace(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A hexadecimal number of 1 to `maxDigits` digits filling all of `text`.
std::optional<DWORD> parseHexNumber(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  DWORD value = 0;
  for (char c : text) {
    int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    // The callers allow at most 8 digits, so no bit is shifted out of the DWORD. "1f" gives 1,
    // then 1 * 16 + 15 = 31.
    value = (value << 4) | static_cast<DWORD>(digit);
  }
  return value;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && sameName(text.substr(0, prefix.size()), prefix);
}

// A quoted text starting at text[pos] with \\ and \" escapes; pos moves past the closing quote.
std::optional<std::string> parseQuoted(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  std::string out;
  for (++pos; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    // Just these two pairs are escapes; a backslash before another character stays as it is, so \n
    // is read as a backslash and an n.
    if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '\\' || text[pos + 1] == '"')) c = text[++pos];
    out.push_back(c);
  }
  // The text ended before a closing quote.
  return std::nullopt;
}

// Comma-separated bytes of one or two hex digits; an empty list is no bytes.
std::optional<std::string> parseHexBytes(std::string_view text) {
  std::string out;
  text = trim(text);
  if (text.empty()) return out;
  while (true) {
    std::size_t comma = text.find(',');
    // Without a comma the substring runs to the end. A trailing comma leaves an empty last item,
    // which parseHexNumber refuses, and with it the whole list.
    auto byte = parseHexNumber(trim(text.substr(0, comma)), 2);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

std::optional<RegValue> parseData(std::string_view data) {
  RegValue value;
  if (!data.empty() && data.front() == '"') {
    std::size_t pos = 0;
    auto text = parseQuoted(data, pos);
    if (!text || !trim(data.substr(pos)).empty()) return std::nullopt;
    value.type = REG_SZ;
    // The quoted form leaves out the terminator that REG_SZ data ends with, so it is put back
    // here; appendValue strips it when writing.
    value.data = *text + '\0';
    return value;
  }
  if (startsWithNoCase(data, "dword:")) {
    auto number = parseHexNumber(data.substr(6), 8);
    if (!number) return std::nullopt;
    value.type = REG_DWORD;
    // Stored low byte first, as a DWORD lies in memory on Windows: 0x12345678 becomes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) value.data.push_back(static_cast<char>((*number >> shift) & 0xFF));
    return value;
  }
  // Stays unset when neither hex prefix matches, so unknown forms and malformed bytes are refused
  // by the same check below.
  std::optional<std::string> bytes;
  if (startsWithNoCase(data, "hex:")) {
    value.type = REG_BINARY;
    bytes = parseHexBytes(data.substr(4));
  } else if (startsWithNoCase(data, "hex(")) {
    std::size_t close = data.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    // In "hex(7):61,00" the parenthesis closes at 5, so the type is the one character at 4 and the
    // bytes start at 7.
    auto type = parseHexNumber(data.substr(4, close - 4), 8);
    if (!type) return std::nullopt;
    value.type = *type;
    bytes = parseHexBytes(data.substr(close + 2));
  }
  if (!bytes) return std::nullopt;
  value.data = std::move(*bytes);
  return value;
}

// `"name"=data` or `@=data`.
std::optional<RegValue> parseValueLine(std::string_view line) {
  // The line must not be empty, since its first character is read unchecked; parseHive skips empty
  // lines beforehand.
  std::size_t pos = 0;
  std::string name;
  if (line.front() == '@') {
    pos = 1;
  } else {
    auto quoted = parseQuoted(line, pos);
    if (!quoted) return std::nullopt;
    name = std::move(*quoted);
  }
  while (pos < line.size() && isSpace(line[pos])) ++pos;
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  auto value = parseData(trim(line.substr(pos + 1)));
  // For an @ line the name is still empty, which marks the default value.
  if (value) value->name = std::move(name);
  return value;
}

// The key a section line "[ROOT\a\b]" names, created when missing; null for another root or a bad name.
RegKey* parseSection(std::string_view line, RegKey& root, std::string_view rootName) {
  // The last bracket ends the path, so a key name may itself contain one: "[ROOT\a]b]" names the
  // key a]b.
  std::size_t close = line.rfind(']');
  if (close == std::string_view::npos || close < 1) return nullptr;
  auto parts = splitKeyPath(line.substr(1, close - 1));
  if (parts.empty() || !sameName(parts.front(), rootName)) return nullptr;
  RegKey* key = &root;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].size() > maxKeyNameLength) return nullptr;
    key = &key->ensureChild(parts[i]);
  }
  return key;
}

// The text's lines, with hex data continued by a trailing ",\" joined into one line.
std::vector<std::string> logicalLines(std::string_view text) {
  std::vector<std::string> lines;
  bool continues = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The comma stays and the backslash goes, so "hex:01,\" followed by "  02" becomes
    // "hex:01,02"; the indent is lost in trim.
    bool next = line.size() >= 2 && line.substr(line.size() - 2) == ",\\";
    if (next) line.remove_suffix(1);
    if (continues && !lines.empty()) {
      lines.back().append(line);
    } else {
      lines.emplace_back(line);
    }
    continues = next;
  }
  return lines;
}

void appendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
}

void appendHexBytes(std::string& out, std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    // Breaks the line before bytes 25, 50 and so on, in the form that logicalLines joins again.
    if (i > 0) out.append(i % 25 == 0 ? ",\\\n  " : ",");
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0xF]);
  }
}

// Text data that fits a quoted line: one terminator at the end and no other zero or line break.
bool isQuotableText(const RegValue& value) {
  const std::string& d = value.data;
  // The first zero or line break has to be the last character. Text with an inner zero or break
  // fails this and is written as hex bytes, which keep it exactly. The explicit length 3 is needed
  // because the set begins with a zero.
  return value.type == REG_SZ && !d.empty() && d.back() == '\0' &&
         d.find_first_of(std::string_view("\0\r\n", 3)) == d.size() - 1;
}

void appendValue(std::string& out, const RegValue& value) {
  if (value.name.empty()) {
    out.push_back('@');
  } else {
    appendQuoted(out, value.name);
  }
  out.push_back('=');
  if (isQuotableText(value)) {
    // Drops the terminator, which parseData adds again.
    appendQuoted(out, std::string_view(value.data).substr(0, value.data.size() - 1));
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    DWORD number = 0;
    // Starts at the highest byte: 78 56 34 12 is read back as 0x12345678. A REG_DWORD of another
    // size goes to the hex form below, so that its bytes survive.
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
    char text[16];
    std::snprintf(text, sizeof text, "dword:%08x", number);
    out.append(text);
  } else {
    if (value.type == REG_BINARY) {
      out.append("hex:");
    } else {
      char text[24];
      std::snprintf(text, sizeof text, "hex(%x):", value.type);
      out.append(text);
    }
    appendHexBytes(out, value.data);
  }
  out.push_back('\n');
}

void appendKey(std::string& out, const RegKey& key, const std::string& path, bool isRoot) {
  if (!isRoot || !key.values().empty()) {
    out.append("[").append(path).append("]\n");
    for (const RegValue& value : key.values()) appendValue(out, value);
    out.push_back('\n');
  }
  // The path is built from the names as spelled, while the order follows the folded names in the
  // map.
  for (const auto& [folded, child] : key.children()) appendKey(out, *child, path + '\\' + child->name(), false);
}

}  // namespace

std::string foldName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(foldChar(static_cast<unsigned char>(c)));
  return out;
}

// The pointer refers into the vector, so it holds only until a value is added or deleted.
const RegValue* RegKey::findValue(std::string_view name) const {
  auto found = std::find_if(values_.begin(), values_.end(), [&](const RegValue& v) { return sameName(v.name, name); });
  return found == values_.end() ? nullptr : &*found;
}

void RegKey::setValue(std::string_view name, DWORD type, std::string data) {
  auto found = std::find_if(values_.begin(), values_.end(), [&](const RegValue& v) { return sameName(v.name, name); });
  if (found == values_.end()) {
    values_.push_back(RegValue{std::string(name), type, std::move(data)});
    return;
  }
  found->type = type;
  // An existing value keeps its place and its first spelling.
  found->data = std::move(data);
}

bool RegKey::deleteValue(std::string_view name) {
  auto found = std::find_if(values_.begin(), values_.end(), [&](const RegValue& v) { return sameName(v.name, name); });
  if (found == values_.end()) return false;
  values_.erase(found);
  return true;
}

RegKey* RegKey::findChild(std::string_view name) const {
  auto found = children_.find(foldName(name));
  return found == children_.end() ? nullptr : found->second.get();
}

RegKey& RegKey::ensureChild(std::string_view name) {
  // The index operator adds an empty slot for a new name, filled on the next line; an existing key
  // keeps its first spelling.
  auto& slot = children_[foldName(name)];
  if (!slot) slot = std::make_unique<RegKey>(std::string(name));
  return *slot;
}

bool RegKey::deleteChild(std::string_view name) { return children_.erase(foldName(name)) > 0; }

RegKey* RegKey::findPath(const std::vector<std::string>& path) {
  // An empty path answers this key itself, which callers use to address a key without naming a
  // subkey.
  RegKey* key = this;
  for (const std::string& part : path) {
    key = key->findChild(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

std::vector<std::string> splitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('\\');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.emplace_back(part);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return parts;
}

// The text form has no escape for line breaks, and logicalLines would split the name at one.
bool isStorableName(std::string_view name) { return name.find_first_of("\r\n") == std::string_view::npos; }

std::unique_ptr<RegKey> parseHive(std::string_view text, std::string_view rootName) {
  auto root = std::make_unique<RegKey>(std::string(rootName));
  // Null until a section of this root is met, and again after a section that parseSection refuses,
  // so the value lines below such a section are dropped instead of landing in the key before it.
  RegKey* current = nullptr;
  for (const std::string& line : logicalLines(text)) {
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      current = parseSection(line, *root, rootName);
    } else if (current != nullptr && (line.front() == '"' || line.front() == '@')) {
      // When a name occurs twice in a section the later line wins, since setValue replaces the
      // data.
      if (auto value = parseValueLine(line)) current->setValue(value->name, value->type, std::move(value->data));
    }
  }
  return root;
}

std::string formatHive(const RegKey& root, std::string_view rootName) {
  std::string out = "REGEDIT4\n\n";
  appendKey(out, root, std::string(rootName), true);
  return out;
}

}  // namespace platform::regfile
