#include "brimla/report/printsection.h"

#include <algorithm>
#include <cstring>

#include "brimla/data/session.h"
#include "brimla/data/fields.h"
#include "brimla/report/fieldformat.h"
#include "brimla/report/memofield.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"

namespace {

constexpr int literalOffset = 10;
constexpr int literalLength = 24;
constexpr int fillLastColumnOffset = 11;
constexpr int fillCharacterOffset = 12;
constexpr int barcodeStyleOffset = 35;
constexpr int firstColumnOffset = 9;
constexpr int lastColumnIndex = 26;  // the columns record holds 27 start columns

bool isPrintable(unsigned char c) { return c >= 32 && c <= 126; }

void takeLineCharacters() {
  const unsigned char vertical = terminalConfig.bytes[TerminalConfig::lineCharacterOffset];
  const unsigned char horizontal = terminalConfig.bytes[TerminalConfig::lineCharacterOffset + 1];
  if (isPrintable(horizontal)) horizontalLineChar = static_cast<char>(horizontal);
  if (isPrintable(vertical)) verticalLineChar = static_cast<char>(vertical);
}

// The labels record with its 16-bit lengths in native order; as many labels across as the line holds.
LabelGeometry geometryOf(const LayoutEntry& repeat, BYTE width) {
  LabelGeometry geometry;
  geometry.labelsAcross = static_cast<BYTE>(std::max<int>(repeatCountOf(repeat, width), 1));
  geometry.labelsDown = repeat.byteAt(9);
  geometry.labelWidth = repeat.big16At(10);
  geometry.labelHeight = repeat.big16At(12);
  geometry.topMargin = repeat.big16At(14);
  geometry.leftMargin = repeat.big16At(16);
  geometry.verticalGap = repeat.big16At(18);
  geometry.horizontalGap = repeat.big16At(20);
  geometry.lineSpacing = repeat.big16At(22);
  geometry.fontPoints = repeat.byteAt(24);
  for (int i = 0; i < 10; ++i) geometry.reserved[i] = repeat.byteAt(25 + i);
  geometry.labelsMark = static_cast<char>(repeat.byteAt(35));
  return geometry;
}

void writeSectionLine() {
  replaceLineCharacters(reportLine);
  writeReportLine(reportLine);
}

void putLiteral(const LayoutEntry& entry, int p, int n) {
  const char* text = reinterpret_cast<const char*>(entry.data + (literalOffset - layoutDataOffset));
  const int length = std::min<int>(static_cast<int>(strnlen(text, literalLength)), n - p + 1);
  if (length > 0) std::memcpy(reportLine + p - 1, text, static_cast<std::size_t>(length));
}

void putFillRun(const LayoutEntry& entry, int offset, int p, int n) {
  const int last = std::min(offset + entry.byteAt(fillLastColumnOffset), n);
  for (int column = p; column <= last; ++column)
    reportLine[column - 1] = static_cast<char>(entry.byteAt(fillCharacterOffset));
}

void appendBarcode(const LayoutEntry& field) {
  char text[fieldTextSize];
  std::memcpy(text, fieldText, sizeof text);
  applyFieldFormat(text, &field, field.width());
  if (isBlank(text) != 0) return;
  appendBarcodeRecord(BarcodeRecord::of(field, text, barcodeLine, static_cast<std::int16_t>(repeatIndex + 1)));
}

void putField(const LayoutEntry& field, int p, int n, std::int16_t flag) {
  if (inPageHeader == 0 && field.source() == 'D' && p <= n) {
    char prefix[6];
    field.modulePrefix(prefix);
    if (memoField(memoSlots, prefix, companyCode, field.fileNumber(), static_cast<std::int16_t>(field.variableNumber()),
                  field.width(), static_cast<std::int16_t>(p), reportLine) != 0) {
      return;
    }
  }
  const std::int16_t mode = flag == 'X' ? testPatternMode : printFlagMode(static_cast<signed char>(flag));
  if (fetchFieldValue(&field, mode) != 0) return;
  if (field.byteAt(barcodeStyleOffset) != 0) appendBarcode(field);
  if (p > n) return;
  int width = std::min<int>(field.width(), n - p + 1);
  width = std::min<int>(width, static_cast<int>(std::strlen(fieldText)));
  applyFieldFormat(fieldText, &field, static_cast<std::int16_t>(width));
  // A text shorter than the width (never a terminator) leaves blanks.
  const std::size_t length = strnlen(fieldText, static_cast<std::size_t>(width));
  std::memcpy(reportLine + p - 1, fieldText, length);
  std::memset(reportLine + p - 1 + length, ' ', static_cast<std::size_t>(width) - length);
}

// An 'N' section: its lines one after another, each with the entries of that line.
void printLines(std::int16_t section, const LayoutEntry& header, int n, std::int16_t flag) {
  LayoutEntry entry;
  bool more = walkSection(1, section, &entry) == 0;
  const int lines = header.sectionLines();
  if (!more && lines == 0) return;
  blankLine(reportLine, n);
  const auto usableLines = static_cast<std::int16_t>(reportPageLength - reportFootLines);
  for (int line = 1; line <= lines; ++line) {
    while (more && entry.line == line) {
      formatEntry(entry, 0, n, flag);
      more = walkSection(1, section, &entry) == 0;
    }
    writeSectionLine();
    if (memoPending != 0 && inPageHeader == 0) {
      memoContinue(memoSlots, reportLine, pageHeaderHook, usableLines, static_cast<std::int16_t>(n),
                   static_cast<std::int16_t>(lines - line));
    }
  }
}

// One repetition of an 'R' section's line; the line is written after the last repetition.
void printRepetition(std::int16_t section, const LayoutEntry* repeat, int n, char startLine, std::int16_t flag) {
  if (repeatIndex == 0) blankLine(reportLine, n);
  int offset = 0;
  int count = 1;
  if (repeat != nullptr && labelGeometry.isLabels()) {
    offset = sectionWidth * repeatIndex;
    count = labelGeometry.labelsAcross;
  } else if (repeat != nullptr) {
    count = std::max<int>(repeatCountOf(*repeat, sectionWidth), 1);
    offset = repeat->byteAt(firstColumnOffset + std::min<int>(repeatIndex, lastColumnIndex)) - 1;
  }
  const auto wanted = static_cast<unsigned char>(startLine);
  LayoutEntry entry;
  while (walkSection(1, section, &entry) == 0 && entry.line <= wanted) {
    if (entry.line == wanted) formatEntry(entry, offset, n, flag);
  }
  ++repeatIndex;
  if (repeatIndex >= count) {
    writeSectionLine();
    repeatIndex = 0;
    return;
  }
  const int from = std::min(repeatIndex * sectionWidth, n);
  const int to = std::min(from + (count - repeatIndex) * sectionWidth, n);
  std::memset(reportLine + from, ' ', static_cast<std::size_t>(to - from));
}

}  // namespace

void formatEntry(const LayoutEntry& entry, int offset, int n, std::int16_t flag) {
  if (flag == 'Y' || entry.startColumn == 0) return;
  const int p = offset + entry.startColumn;
  if (p > n && entry.kind != fieldKind) return;
  switch (entry.kind) {
    case literalTextKind:
      putLiteral(entry, p, n);
      break;
    case fillRunKind:
      putFillRun(entry, offset, p, n);
      break;
    case fieldKind:
      putField(entry, p, n, flag);
      break;
    default:
      break;
  }
}

std::int16_t printSection(std::int16_t section, char startLine, std::int16_t flag) {
  takeLineCharacters();
  LayoutEntry header;
  if (walkSection(0, section, &header) != 0) return 0;
  sectionLines = header.sectionLines();
  sectionWidth = header.sectionWidth();
  labelGeometry = LabelGeometry{};
  barcodeLine = reportLineTotal - (startLine != 0 ? static_cast<unsigned char>(startLine) - 1 : 0);

  int n = std::min<int>(reportLineWidth, reportLineCapacity);
  LayoutEntry repeat;
  const bool repeating = walkSection(2, section, &repeat) == 0;
  if (repeating && repeat.isLabels()) {
    labelGeometry = geometryOf(repeat, sectionWidth);
    n = spoolLineLength();
  }
  walkSection(0, section, &header);
  if (inPageHeader == 0) clearMemoSlots(memoSlots);
  reportLine[n] = '\0';

  if (flag == 'A') {
    blankLine(reportLine, n);
    writeReportLine(reportLine);
    return 0;
  }
  if (header.sectionType() == 'N') {
    printLines(section, header, n, flag);
  } else if (header.sectionType() == 'R') {
    printRepetition(section, repeating ? &repeat : nullptr, n, startLine, flag);
  }
  return 0;
}
