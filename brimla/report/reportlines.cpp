/*
 * Writes the report into the spool file line by line and keeps the page and run counters in step.
 * Lines and page padding both go out through writeSpoolBytes and are counted even when the write
 * fails, so the counters follow the lines produced, not the bytes stored. closeReport pads before
 * it closes, because the padding is written through spoolSlot.
 */
#include "brimla/report/reportlines.h"

#include <algorithm>
#include <cstring>

#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "platform/core/fileapi.h"
#include "platform/core/lasterror.h"
#include "brimla/report/printlayout.h"

char reportLine[reportLineSize] = {};
BYTE lineOnPage = 0;
std::int32_t reportLineTotal = 0;
std::int16_t spoolSlot = -1;
std::int16_t barcodeSlot = -1;
char barcodeFileName[barcodeFileNameSize] = {};
std::int32_t barcodeLine = 0;
std::int16_t repeatIndex = 0;
BYTE sectionLines = 0;
BYTE sectionWidth = 0;
LabelGeometry labelGeometry;
char verticalLineChar = '|';
char horizontalLineChar = '-';
BYTE memoPending = 0;
PageHeaderHook pageHeaderHook = nullptr;
BYTE inPageHeader = 0;

namespace {

constexpr std::int16_t lineWriteRoutine = 66;

// The spool file's write of one line at its position. The file is open for this run alone (open mode 3), so
// no other open file's transfer can meet the write and it needs no short lock of the record layer.
FileStatus writeAtPosition(const char* bytes, DWORD length) {
  // Checked before the table is indexed, as spoolSlot is -1 while no spool file is open.
  if (!isValidSlot(spoolSlot) || fileTable[spoolSlot].file == nullptr) return FS_FILE_ERROR;
  DWORD written = 0;
  if (!WriteFile(fileTable[spoolSlot].file->m_hFile, bytes, length, &written, nullptr)) {
    return mapWindowsError(GetLastError());
  }
  // A write that succeeds but stores fewer bytes than asked is taken as a full disk.
  return written < length ? FS_DISK_FULL : FS_OK;
}

// Writes the bytes of a terminated line at the spool file's position; a failure is shown.
void writeSpoolBytes(const char* line) {
  if (const FileStatus status = writeAtPosition(line, static_cast<DWORD>(std::strlen(line))); status != FS_OK) {
    showError(lineWriteRoutine, status, "", 0, 0);
  }
}

void countLine() {
  ++lineOnPage;
  ++reportLineTotal;
}

}  // namespace

int spoolLineLength() {
  // With a reportLineWidth of 80 and 4 labels across, the product 320 would be cut to 245.
  const int across = labelGeometry.isLabels() ? labelGeometry.labelsAcross : 1;
  return std::min(reportLineWidth * across, reportLineCapacity);
}

void blankLine(char* line, int n) {
  // Keeps the terminator inside the buffer: 300 becomes 245, and a negative count gives an empty
  // line.
  n = std::clamp(n, 0, reportLineCapacity);
  std::memset(line, ' ', static_cast<std::size_t>(n));
  line[n] = '\0';
}

void replaceLineCharacters(char* line) {
  // The cast matters where char is signed: byte 200 would read as -56 and pass the test.
  for (; *line != '\0' && static_cast<unsigned char>(*line) <= 127; ++line) {
    if (*line == '|') *line = verticalLineChar;
    if (*line == '~') *line = horizontalLineChar;
  }
}

void writeReportLine(char* line) {
  const std::size_t length = strnlen(line, reportLineCapacity);
  // The three bytes are CR, LF and the terminator; at the full 245 characters they end exactly at
  // reportLineSize, 248.
  std::memcpy(line + length, "\r\n", 3);
  writeSpoolBytes(line);
  countLine();
  blankLine(line, spoolLineLength());
}

void finishPage() {
  char padding[reportLineSize];
  const int n = spoolLineLength();
  blankLine(padding, n);
  std::memcpy(padding + n, "\r\n", 3);
  // A page that is already full gets no padding, just the reset of lineOnPage.
  while (lineOnPage < reportPageLength) {
    writeSpoolBytes(padding);
    countLine();
  }
  lineOnPage = 0;
}

std::int16_t closeReport() {
  std::int16_t answer = -1;
  // Without this test, finishPage would add a whole blank page after a completed one.
  if (lineOnPage > 0) {
    finishPage();
    answer = 0;
  }
  if (spoolSlot >= 0) closeFile(spoolSlot);
  if (barcodeSlot >= 0) closeFile(barcodeSlot);
  spoolSlot = -1;
  barcodeSlot = -1;
  return answer;
}

void resetSpoolState() {
  reportLineTotal = 0;
  barcodeSlot = -1;
  barcodeFileName[0] = '\0';
}

void resetReportLines() {
  resetSpoolState();
  spoolSlot = -1;
  lineOnPage = 0;
  repeatIndex = 0;
  memoPending = 0;
  inPageHeader = 0;
  pageHeaderHook = nullptr;
  // An all-zero geometry is not a labels layout, so spoolLineLength counts a single width again.
  labelGeometry = LabelGeometry{};
  verticalLineChar = '|';
  horizontalLineChar = '-';
}
