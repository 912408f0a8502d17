/*
 * Prints note texts as wrapped columns that can run over several report lines. memoField loads one
 * note into the next free slot of the section and places its first display line; memoContinue then
 * writes further lines until no slot has text left. The two share memoPending and memoCount:
 * memoField raises both, and memoContinue clears memoPending so that the next section starts at
 * slot 0 again. A slot's text is held in memory, so the notes file can be closed again before the
 * continuation lines are written.
 */
#include "brimla/report/memofield.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "brimla/dialog/notetext.h"
#include "brimla/dialog/wrapline.h"
#include "brimla/report/printlayout.h"

MemoSlot memoSlots[memoSlotCount];
// Counts the slots handed out, including those whose text ended on the first line; the next memo
// takes the slot with this index.
std::int16_t memoCount = 0;

namespace {

constexpr std::int16_t messageRoutine = 0;
constexpr std::int16_t dictionaryRoutine = 38;
constexpr std::int16_t fileNotOpenMessage = 12;
constexpr std::int16_t ownerRecordSet = 2;
constexpr std::int16_t noteRecordSet = 2;
constexpr std::int16_t nextNoteField = 7;
// Spare bytes beyond the records' text, so that even a chain of no records yields a non-empty
// buffer.
constexpr int textSlack = 10;

// The module code of a prefix: its characters 3 and 4.
void moduleCodeOf(const char* prefix, char (&code)[3]) {
  // "ABCD" gives "CD"; a prefix of two characters or fewer gives an empty code, as the offset
  // stops at its end.
  const std::size_t length = strnlen(prefix, 4);
  std::snprintf(code, sizeof code, "%s", prefix + std::min<std::size_t>(length, 2));
}

// The records of the chain from first, counted while a record reads and at most as many as the file holds.
std::int32_t countChain(std::int16_t notesSlot, std::int32_t first) {
  std::int64_t lastRecord = 0;
  // The file's record count is the limit that ends a circular chain. With 40 records, at most 40
  // steps are made.
  if (lastWholeRecord(notesSlot, lastRecord) != FS_OK) return 0;
  unsigned char* buffer = fileTable[notesSlot].recordBuffer();
  const std::uint16_t length = fileTable[notesSlot].recordLength;
  if (buffer == nullptr) return 0;
  std::int32_t count = 0;
  for (std::int32_t number = first; number > 0 && count < lastRecord; ++count) {
    if (readRecord(buffer, number, length, notesSlot, false) != FS_OK) break;
    std::int32_t next = 0;
    if (getField(noteRecordSet, nextNoteField, &next, notesSlot) != FS_OK) {
      // The record itself was read, so it still counts; the break would skip the loop's own
      // increment.
      ++count;
      break;
    }
    number = next;
  }
  return count;
}

// The notes file of the slot's request, opened when no file set has it open; answers whether this call opened
// it, with the slot -1 on failure (shown).
bool openNotesFile(MemoSlot& slot, const char* prefix, const char* company, std::int16_t notesFile, bool& opened) {
  // The request keeps a pointer to this slot's notesSlot, so the slot must stay where it is until
  // the file list has been closed.
  slot.request[0] = {notesFile, 0, &slot.notesSlot};
  slot.request[1] = {0, 0, nullptr};
  opened = false;
  // A notes file that is already open is shared, and opened stays false so that memoField leaves
  // it open.
  slot.notesSlot = findOpenFile(prefix, company, notesFile);
  if (slot.notesSlot >= 0) return true;
  const std::int16_t answer = openFileSet(prefix, company, slot.request, 1, 0, 0, 0);
  if (answer != 0) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%s%02d.DAT", prefix, company, notesFile);
    // openFileSet's nonzero answer is negated to get the status to show.
    showError(messageRoutine, static_cast<std::int16_t>(-answer), name, 0, 0);
    slot.notesSlot = -1;
    return false;
  }
  opened = true;
  return true;
}

// Reads the note text of the chain into the slot; false (slot freed) when it cannot.
bool collectText(MemoSlot& slot, std::int32_t first, std::int32_t last) {
  const std::int32_t records = countChain(slot.notesSlot, first);
  // Three records make three times noteTextLength plus 10 bytes.
  const std::size_t size = static_cast<std::size_t>(records) * noteTextLength + textSlack;
  // The trailing parentheses zero the block, so unused bytes at its end act as the terminator
  // putNextLine looks for.
  slot.text.reset(new (std::nothrow) char[size]());
  if (slot.text == nullptr) {
    showError(messageRoutine, FS_NO_MEMORY, "", 0, 0);
    return false;
  }
  slot.textSize = static_cast<std::int32_t>(size);
  if (!collectNoteText(slot.text.get(), static_cast<unsigned>(size), slot.notesSlot, nullptr, first, last, 0, 0)) {
    slot.free();
    return false;
  }
  return true;
}

// Puts the slot's next display line into line at its place, padded to its width; the slot is freed when its
// text is used up.
void putNextLine(MemoSlot& slot, char* line) {
  // The wrapped line is built apart from the report line, so that its line break and terminator
  // never reach the neighbouring fields.
  char text[reportLineSize];
  unsigned start = static_cast<unsigned>(slot.readPosition);
  const unsigned next = nextWrapLine(text, slot.width, slot.text.get(), &start, static_cast<unsigned>(slot.textSize));
  std::size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  // Positions count from 1: position 5 starts at line + 4.
  char* place = line + slot.position - 1;
  // Blanking the whole width first removes the previous display line where the new one is shorter.
  // Nothing past the width is touched.
  std::memset(place, ' ', static_cast<std::size_t>(slot.width));
  std::memcpy(place, text, std::min<std::size_t>(length, static_cast<std::size_t>(slot.width)));
  // A line that ends right before the terminator leaves nothing for another line.
  const bool usedUp = next == 0 || next >= static_cast<unsigned>(slot.textSize) || slot.text[next] == '\0';
  // Position 0 doubles as "no text left" in hasText, so a memo in progress always has a nonzero
  // position here.
  slot.readPosition = usedUp ? 0 : static_cast<std::int32_t>(next);
  if (usedUp) slot.free();
}

// The page-header routine, run with the section walk and repetition kept around it.
void runPageHeader(PageHeaderHook hook) {
  if (hook == nullptr) return;
  // Restores the section walk when it goes out of scope, after the hook has run its own sections;
  // repeatIndex is put back by hand.
  const SectionWalkKeeper walk;
  const std::int16_t keptRepetition = repeatIndex;
  // Raised only while the hook runs.
  inPageHeader = 1;
  hook();
  inPageHeader = 0;
  repeatIndex = keptRepetition;
}

}  // namespace

void MemoSlot::free() {
  text.reset();
  textSize = 0;
  readPosition = 0;
}

void clearMemoSlots(MemoSlot* slots) {
  for (int i = 0; i < memoSlotCount; ++i) slots[i].free();
}

std::int16_t memoField(MemoSlot* slots, const char* modulePrefix, const char* company, std::int16_t fileNumber,
                       std::int16_t fieldNumber, std::int16_t width, std::int16_t position, char* line) {
  char code[3];
  moduleCodeOf(modulePrefix, code);
  short notesFile = 0;
  short lastLinkField = 0;
  if (!findNoteLinkFields(code, static_cast<BYTE>(fileNumber), fieldNumber, &notesFile, &lastLinkField)) return 0;
  // No memo pending means this is the first one of a section, so numbering starts again at slot 0.
  if (memoPending == 0) memoCount = 0;
  // Answering 1 without printing keeps the caller from printing the raw link number as an ordinary
  // field.
  if (memoCount >= memoSlotCount) return 1;

  const std::int16_t owner = findOpenFile(modulePrefix, "00", fileNumber);
  if (owner < 0) {
    char name[32];
    std::snprintf(name, sizeof name, "%sxx%02d.DAT", modulePrefix, fileNumber);
    showError(dictionaryRoutine, fileNotOpenMessage, name, 0, 0);
    return 1;
  }
  std::int32_t first = 0;
  std::int32_t last = 0;
  // A first link below 1 means the record has no note; the field then stays empty without a
  // message.
  if (getField(ownerRecordSet, fieldNumber, &first, owner) != FS_OK ||
      getField(ownerRecordSet, lastLinkField, &last, owner) != FS_OK || first < 1) {
    return 1;
  }

  MemoSlot& slot = slots[memoCount];
  bool opened = false;
  if (!openNotesFile(slot, modulePrefix, company, notesFile, opened)) return 1;
  const bool collected = collectText(slot, first, last);
  // The text is in memory by now. The file is closed whether or not collecting worked, but only if
  // this call opened it.
  if (opened) closeFileList(slot.request);
  if (!collected) return 1;

  slot.position = position;
  const int lineEnd = std::min<int>(reportLineWidth, reportLineCapacity);
  // Cuts the column at the line's end: with a line end of 80, position 70 and width 20, the width
  // becomes 80 - 70 + 1 = 11. At position 81 it becomes 0 and the memo is dropped.
  slot.width = static_cast<std::int16_t>(std::min<int>(width, lineEnd - position + 1));
  if (slot.width < 1 || position < 1) {
    slot.free();
    return 1;
  }
  slot.readPosition = 0;
  // A note that fits on one line frees its slot here, yet the slot still counts as used for this
  // section.
  putNextLine(slot, line);
  memoPending = 1;
  ++memoCount;
  return 1;
}

void memoContinue(MemoSlot* slots, char* line, PageHeaderHook hook, std::int16_t usableLines, std::int16_t lineWidth,
                  std::int16_t linesToCome) {
  auto anyText = [slots] {
    return std::any_of(slots, slots + memoSlotCount, [](const MemoSlot& slot) { return slot.hasText(); });
  };
  // Afterwards a slot either has a line to print or holds no text, which is what the loop below
  // relies on.
  for (int i = 0; i < memoSlotCount; ++i) {
    if (!slots[i].hasText()) slots[i].free();
  }
  while (anyText()) {
    if (lineOnPage + 1 > usableLines) {
      runPageHeader(hook);
      blankLine(line, lineWidth);
    }
    // All memos with text put their next line into the same report line, which is how they advance
    // side by side. A shorter note simply drops out earlier.
    for (int i = 0; i < memoSlotCount; ++i) {
      if (slots[i].hasText()) putNextLine(slots[i], line);
    }
    writeReportLine(line);
  }
  if (linesToCome + lineOnPage > usableLines) {
    runPageHeader(hook);
    blankLine(line, lineWidth);
  }
  memoPending = 0;
}
