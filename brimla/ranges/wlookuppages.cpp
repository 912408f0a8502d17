// WLookup's pages: which records rows 1 to 10 show for each move, by the kind of the definition.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/data/recordreadstate.h"
#include "brimla/ranges/wlookup.h"

namespace {

constexpr std::int16_t dataRecords = 2;
// Added to the first of two adjacent link fields, for the owner's pair (chain head, then tail) as
// well as for a member's (next, then previous).
constexpr int nextLink = 0;
constexpr int previousLink = 1;
// The most getField writes: a text field of 255 characters and its terminator.
constexpr std::size_t fieldValueSize = 256;
constexpr std::size_t fetchBufferSize = (WLookup::pageSize + 1) * static_cast<std::size_t>(maxKeyLength);

// The key length counts the record number, which sits big-endian in the entry's last
// recordNumberSize bytes.
std::int32_t entryRecord(const unsigned char* entry, int keyLength) {
  return static_cast<std::int32_t>(loadBig32(entry + keyLength - recordNumberSize));
}

}  // namespace

// Rows are filled from the top without gaps, so the first 0 ends the count.
int WLookup::pageCount() const {
  int count = 0;
  while (count < pageSize && page[count] != 0) ++count;
  return count;
}

// The keys buffer is not cleared. Its old entries stay behind, so code that starts from a row's
// key tests page or pageCount() first.
void WLookup::clearPage() {
  std::memset(page, 0, sizeof page);
  std::memset(keyTexts, 0, sizeof keyTexts);
}

// Without a loaded definition the page stays as it is, and the answer is the same as for a move
// that did not wrap.
short WLookup::LoadPage(short mode, const char* text) {
  if (!definitionLoaded) return pageKept;
  if (text == nullptr) text = "";
  if (found.keyed()) return loadKeyedPage(mode, text);
  if (found.linked()) return loadLinkedPage(mode, text);
  return loadNumberedPage(mode, text);
}

// Kind 'K'

std::int16_t WLookup::indexSlot() const { return found.indexSlots[found.currentKey]; }
// Also the stride of keyEntry. Once currentKey changes, the entries already in keys no longer line
// up, so a page must be loaded for the new key before any move that starts from a row.
std::int16_t WLookup::indexKeyLength() const { return found.indexKeyLengths[found.currentKey]; }

namespace {

// Fetches keys with searchKey into buffer (fetchBufferSize bytes, the search key in its first slot); answers
// how many entries with a record number came, nearest first.
int fetchInto(unsigned char* buffer, std::int16_t significant, std::int16_t count, std::int16_t slot, int keyLength) {
  const std::int32_t fetched = searchKey(buffer, significant, count, slot);
  if (fetched <= 0) return 0;
  // A negative count asks for keys backwards, and its size is still the limit.
  const int most = count < 0 ? -count : count;
  int usable = 0;
  // The count ends at the first entry whose record number is not positive. Both bounds are tested
  // before the entry is read.
  while (usable < fetched && usable < most &&
         entryRecord(buffer + static_cast<std::size_t>(usable) * keyLength, keyLength) > 0) {
    ++usable;
  }
  return usable;
}

}  // namespace

// When nothing is fetched, page and keys stay untouched and the caller decides what to show:
// keyedFirstPage clears the page, nextPage wraps to the first one.
int WLookup::fetchKeysAfter(const unsigned char* from, std::int16_t significant) {
  const int keyLength = indexKeyLength();
  // A separate buffer, because `from` may point into keys (nextPage passps the last row's entry)
  // and the fetch overwrites its search key with the results.
  unsigned char buffer[fetchBufferSize] = {};
  std::memcpy(buffer, from, static_cast<std::size_t>(keyLength));
  const int fetched = fetchInto(buffer, significant, pageSize, indexSlot(), keyLength);
  if (fetched > 0) {
    std::memcpy(keys, buffer, static_cast<std::size_t>(fetched) * keyLength);
    pageFromKeys(fetched);
  }
  return fetched;
}

int WLookup::fetchKeysBefore(const unsigned char* from) {
  const int keyLength = indexKeyLength();
  unsigned char buffer[fetchBufferSize] = {};
  std::memcpy(buffer, from, static_cast<std::size_t>(keyLength));
  // The whole key counts here, record number included, so entries with equal key text are still
  // told apart.
  const int fetched = fetchInto(buffer, static_cast<std::int16_t>(keyLength), -pageSize, indexSlot(), keyLength);
  if (fetched > 0) takeNearestFirst(buffer, fetched);
  return fetched;
}

void WLookup::takeNearestFirst(const unsigned char* fetchedKeys, int fetched) {
  // Nearest first: the page wants them ascending.
  const int keyLength = indexKeyLength();
  // With three fetched, entries 2, 1, 0 go to rows 0, 1, 2. The source must not be keys itself, or
  // the first copies would overwrite entries still to be moved.
  for (int i = 0; i < fetched; ++i) {
    std::memcpy(keys + static_cast<std::size_t>(i) * keyLength,
                fetchedKeys + static_cast<std::size_t>(fetched - 1 - i) * keyLength,
                static_cast<std::size_t>(keyLength));
  }
  pageFromKeys(fetched);
}

// Expects the entries in keys already, in ascending order. Rows past `fetched` get record number
// 0.
void WLookup::pageFromKeys(int fetched) {
  clearPage();
  const int keyLength = indexKeyLength();
  for (int i = 0; i < fetched && i < pageSize; ++i) page[i] = entryRecord(keyEntry(i), keyLength);
}

short WLookup::keyedFirstPage() {
  unsigned char lowest[maxKeyLength] = {};
  // The fetch leaves the old page standing when it finds nothing, so an empty index needs the
  // explicit clear.
  if (fetchKeysAfter(lowest, 0) == 0) clearPage();
  return pageKept;
}

short WLookup::keyedLastPage() {
  // The highest key: built from a record of 0xFF bytes and record number 0.
  unsigned char highest[maxKeyLength] = {};
  std::int16_t built = 0;
  {
    // buildKey takes the key's fields from the data file's record buffer, which is overwritten for
    // this. The state must be kept before the memset and restored before either way out, or the
    // 0xFF bytes would remain as the current record.
    const RecordReadState kept(found.dataSlot);
    FileTableEntry& entry = fileTable[found.dataSlot];
    if (entry.recordBuffer() != nullptr) std::memset(entry.recordBuffer(), 0xFF, entry.recordLength);
    const FileStatus answer = buildKey(highest, 0, found.dataSlot, indexSlot(), built);
    kept.restore();
    // A key of another length than the index uses cannot serve as a search key, so it is treated
    // like a failed build and leaves an empty page.
    if (answer != FS_OK || built != indexKeyLength()) {
      clearPage();
      return pageKept;
    }
  }
  if (fetchKeysBefore(highest) == 0) clearPage();
  return pageKept;
}

short WLookup::keyedRowUp() {
  const int keyLength = indexKeyLength();
  unsigned char buffer[fetchBufferSize] = {};
  std::memcpy(buffer, keyEntry(0), static_cast<std::size_t>(keyLength));
  // An empty page and a top row with no key before it both wrap to the last page. keyedLastPage's
  // own answer is dropped, since it reports pageKept.
  if (page[0] == 0 || searchKey(buffer, static_cast<std::int16_t>(keyLength), searchPrevious, indexSlot()) <= 0) {
    keyedLastPage();
    return pageWrapped;
  }
  // From just below the key found, so that the fetch starts with it.
  unsigned char* number = buffer + keyLength - recordNumberSize;
  // The forward fetch answers only keys after its search key. If the preceding entry is "SMITH"
  // with record 57, searching from "SMITH" with 56 makes record 57 the first result, even when
  // record 56 has the same name.
  storeBig32(number, loadBig32(number) - 1);
  fetchKeysAfter(buffer, static_cast<std::int16_t>(keyLength));
  return pageKept;
}

// Answers how many leading bytes of the key count in the search. Typing "SM" into a left-justified
// text key gives 2, so the rest of the key is left open.
int WLookup::searchKeyFor(const char* text, unsigned char* key) const {
  const LookupColumn& column = found.definition.keys[found.currentKey];
  const int keyLength = column.length;
  if (column.type == 'I') {
    // The number is stored high byte first: 258 becomes the bytes 01 02. Text that is not a number
    // gives 0.
    storeBig16(key, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::atoi(text))));
    return 2;
  }
  char justified[searchTextSize + 256];
  if (column.justification == 'R') {
    // Pads on the left and cuts to the column's width: with width 6, "42" becomes four blanks and
    // "42", and all six characters count.
    std::snprintf(justified, sizeof justified, "%*.*s", column.width, column.width, text);
  } else {
    std::snprintf(justified, sizeof justified, "%s", text);
  }
  int length = static_cast<int>(std::strlen(justified));
  if (length > keyLength) length = keyLength;
  std::memcpy(key, justified, static_cast<std::size_t>(length));
  return length;
}

short WLookup::loadKeyedPage(short mode, const char* text) {
  const int keyLength = indexKeyLength();
  const auto fullKey = static_cast<std::int16_t>(keyLength);
  switch (mode) {
    case firstPage:
      return keyedFirstPage();
    case searchPage: {
      unsigned char key[maxKeyLength] = {};
      const int significant = searchKeyFor(text, key);
      unsigned char buffer[fetchBufferSize] = {};
      // The search key is kept apart from the buffer, because the trial fetch replaces it and the
      // second fetch needs it again.
      std::memcpy(buffer, key, sizeof key);
      if (fetchInto(buffer, static_cast<std::int16_t>(significant), pageSize, indexSlot(), keyLength) == 0) {
        return keyedFirstPage();
      }
      // If the best match is already the top row, the page and its key texts are left as they are.
      if (entryRecord(buffer, keyLength) == page[0]) return pageKept;
      fetchKeysAfter(key, static_cast<std::int16_t>(significant));
      return pageKept;
    }
    case nextPage:
      // A page with fewer than ten rows already shows the end of the index, so it wraps without a
      // fetch; row 9's entry would be stale then.
      if (pageCount() < pageSize || fetchKeysAfter(keyEntry(pageSize - 1), fullKey) == 0) {
        keyedFirstPage();
        return pageWrapped;
      }
      return pageKept;
    case previousPage: {
      unsigned char buffer[fetchBufferSize] = {};
      std::memcpy(buffer, keyEntry(0), static_cast<std::size_t>(keyLength));
      const int preceding = page[0] == 0 ? 0 : fetchInto(buffer, fullKey, -pageSize, indexSlot(), keyLength);
      // Nothing precedes the top row, so keyedRowUp does the wrap to the last page.
      if (preceding == 0) return keyedRowUp();
      // Fewer than ten preceding keys would make a short page. With the fifth key on top, four
      // precede it, and the first page is shown instead, overlapping the old one.
      if (preceding < pageSize) return keyedFirstPage();
      takeNearestFirst(buffer, preceding);
      return pageKept;
    }
    case lastPage:
      return keyedLastPage();
    case rowDown: {
      unsigned char buffer[fetchBufferSize] = {};
      std::memcpy(buffer, keyEntry(0), static_cast<std::size_t>(keyLength));
      // Ten keys after the top row are the nine below it and one new one. Fewer than ten means
      // there is nothing new to scroll in, so the move wraps; the fetch stays in the local buffer
      // until that is known.
      if (page[0] == 0 || fetchInto(buffer, fullKey, pageSize, indexSlot(), keyLength) < pageSize) {
        keyedFirstPage();
        return pageWrapped;
      }
      std::memcpy(keys, buffer, static_cast<std::size_t>(pageSize) * keyLength);
      pageFromKeys(pageSize);
      return pageKept;
    }
    case rowUp:
      return keyedRowUp();
    default:
      return pageKept;
  }
}

// Kind 'L'

std::int32_t WLookup::chainLink(std::int32_t link, std::int32_t from) const {
  return link >= 1 && link <= chainLimit && link != from ? link : 0;
}

std::int32_t WLookup::chainEnd(int which) const {
  const auto field = static_cast<std::int16_t>(found.definition.firstLinkField + which);
  std::int32_t member = 0;
  // Reads the owner file's current record, which must therefore still be the one the lookup was
  // opened for. A field that is no chain link or cannot be read counts as an empty chain.
  if (!isChainLinkField(found.ownerSlot, field) || getField(dataRecords, field, &member, found.ownerSlot) != FS_OK) {
    return 0;
  }
  // The end has no member of its own to point back at; 0 switches that test off, since valid links
  // start at 1.
  return chainLink(member, 0);
}

// The member's link as the file holds it, read without the lock check: a member another workstation holds
// keeps the chain going. The record buffer is left alone.
std::int32_t WLookup::chainStep(std::int32_t member, int which) {
  if (member < 1) return 0;
  const auto number = static_cast<std::int16_t>(found.definition.nextLinkField + which);
  const FieldDescriptor* field = findField(dataRecords, number, found.dataSlot);
  const FileTableEntry& entry = fileTable[found.dataSlot];
  if (!isChainLinkField(found.dataSlot, number) || field == nullptr || entry.recordBuffer() == nullptr) return 0;
  // The descriptor points into the file's shared record buffer. The difference is the field's
  // offset, which is then applied to the private copy read below.
  const auto at = static_cast<std::size_t>(field->data - entry.recordBuffer());
  std::vector<unsigned char> record(entry.recordLength);
  // The size tests come before the read, so that neither the free mark nor the link is taken from
  // beyond the record. A freed record ends the chain.
  if (record.size() < freeMarkLength || at + recordNumberSize > record.size() ||
      peekRecord(record.data(), member, entry.recordLength, found.dataSlot) != FS_OK || isFreeRecord(record.data())) {
    return 0;
  }
  return chainLink(static_cast<std::int32_t>(loadBig32(record.data() + at)), member);
}

// A start of 0 gives an empty page. The start comes by value, so rowDown can pass page[1] although
// clearPage wipes it.
void WLookup::pageFromChain(std::int32_t start) {
  clearPage();
  page[0] = start;
  for (int i = 1; i < pageSize && page[i - 1] != 0; ++i) page[i] = chainStep(page[i - 1], nextLink);
}

std::int32_t WLookup::stepBack(std::int32_t from, int steps) {
  std::int32_t member = from;
  for (int i = 0; i < steps; ++i) {
    const std::int32_t previous = chainStep(member, previousLink);
    // Stops on the first member instead of answering 0, so a caller gets a usable start even when
    // fewer steps are possible.
    if (previous == 0) break;
    member = previous;
  }
  return member;
}

bool WLookup::chainKeyReached(std::int32_t member, const char* text) {
  std::int32_t number = member;
  // Unlike chainStep, this makes a real read into the data file's state. A member that cannot be
  // read counts as not reached, and the search walks on past it.
  if (recordOp(dataRecords, number, found.dataSlot, 'g') != FS_OK) return false;
  const LookupColumn& key = found.definition.keys[0];
  // getField writes as many bytes as the data file's field takes, whatever the definition says of it.
  alignas(double) unsigned char value[fieldValueSize] = {};
  if (getField(dataRecords, key.field, value, found.dataSlot) != FS_OK) return false;
  if (key.type == 'T') {
    // Only as many characters as were typed are compared: "SM" is reached by "SMITH" and also by
    // "TAYLOR", so the search stops at the first member at or beyond the text.
    return std::strncmp(reinterpret_cast<const char*>(value), text, std::strlen(text)) >= 0;
  }
  long stored = 0;
  if (key.type == 'I') {
    std::int16_t v = 0;
    std::memcpy(&v, value, sizeof v);
    stored = v;
  } else if (key.type == 'Y') {
    stored = value[0];
  } else {
    std::int32_t v = 0;
    std::memcpy(&v, value, sizeof v);
    stored = v;
  }
  return stored >= std::atol(text);
}

short WLookup::loadLinkedPage(short mode, const char* text) {
  switch (mode) {
    case firstPage:
      pageFromChain(chainEnd(nextLink));
      return pageKept;
    case searchPage: {
      const bool textKey = found.definition.keys[0].type == 'T';
      // Blank text, or for a number key text that reads as 0, leaves the page alone.
      if (textKey ? isBlank(text) != 0 : std::atol(text) == 0) return pageKept;
      std::int32_t member = chainEnd(nextLink);
      // A chain cannot have more members than the file has records, so the count ends the walk
      // even if links run in a circle.
      for (std::int32_t walked = 0; member != 0 && walked < chainLimit; ++walked) {
        if (chainKeyReached(member, text)) break;
        member = chainStep(member, nextLink);
      }
      pageFromChain(member != 0 ? member : chainEnd(nextLink));
      return pageKept;
    }
    case nextPage: {
      const std::int32_t after = pageCount() < pageSize ? 0 : chainStep(page[pageSize - 1], nextLink);
      if (after == 0) {
        pageFromChain(chainEnd(nextLink));
        return pageWrapped;
      }
      pageFromChain(after);
      return pageKept;
    }
    case rowDown:
      if (pageCount() == pageSize && chainStep(page[pageSize - 1], nextLink) != 0) {
        pageFromChain(page[1]);
        return pageKept;
      }
      pageFromChain(chainEnd(nextLink));
      return pageWrapped;
    case rowUp: {
      const std::int32_t before = chainStep(page[0], previousLink);
      if (before == 0) {
        loadLinkedPage(lastPage, text);
        return pageWrapped;
      }
      pageFromChain(before);
      return pageKept;
    }
    case lastPage:
      // Nine steps back from the tail leave room for ten rows: in a chain of 12 the page starts at
      // the third member.
      pageFromChain(stepBack(chainEnd(previousLink), pageSize - 1));
      return pageKept;
    case previousPage:
      if (chainStep(page[0], previousLink) == 0) {
        loadLinkedPage(lastPage, text);
        return pageWrapped;
      }
      // With the fourth member on top, stepBack ends at the head, so the page is a full one that
      // overlaps the old.
      pageFromChain(stepBack(page[0], pageSize));
      return pageKept;
    default:
      return pageKept;
  }
}

// Other kinds: by record number

bool WLookup::inUse(std::int32_t record) {
  const FileStatus hovered = hoverFileRecord(record, found.dataSlot, false);
  // A locked record counts as in use, so it keeps its place in the page.
  return hovered == FS_RECORD_USED || hovered == FS_LOCKED;
}

std::int32_t WLookup::firstInUseFrom(std::int32_t record) {
  for (std::int32_t r = record < 1 ? 1 : record; r <= highestRecord; ++r) {
    if (inUse(r)) return r;
  }
  return 0;
}

std::int32_t WLookup::lastInUseBefore(std::int32_t record) {
  // A start beyond the file is pulled in first: with highest record 30, asking before 50 begins at
  // 30.
  for (std::int32_t r = (record > highestRecord + 1 ? highestRecord + 1 : record) - 1; r >= 1; --r) {
    if (inUse(r)) return r;
  }
  return 0;
}

// Finds where a page ending at `from` must start. With records 3, 5 and 8 in use, going back from
// 8 answers 3. The second pass, from the highest record, runs only if the first found nothing; an
// empty file answers 1.
std::int32_t WLookup::countBack(std::int32_t from) {
  int counted = 0;
  std::int32_t lowest = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::int32_t r = from; r >= 1; --r) {
      if (!inUse(r)) continue;
      lowest = r;
      if (++counted == pageSize) return r;
    }
    if (counted > 0) return lowest;
    from = highestRecord;
  }
  return 1;
}

// The start need not be in use, because unused records are skipped without taking a row.
void WLookup::pageFromRecord(std::int32_t start) {
  clearPage();
  int row = 0;
  for (std::int32_t r = start < 1 ? 1 : start; r <= highestRecord && row < pageSize; ++r) {
    if (inUse(r)) page[row++] = r;
  }
}

short WLookup::loadNumberedPage(short mode, const char* text) {
  switch (mode) {
    case firstPage:
      pageFromRecord(1);
      return pageKept;
    case searchPage: {
      const long number = std::atol(text);
      std::int32_t start = 1;
      if (number >= 1 && number <= highestRecord) {
        // A number that is not in use moves on to the next one that is: with 3 and 7 in use, 4
        // starts the page at 7.
        start = firstInUseFrom(static_cast<std::int32_t>(number));
        if (start == 0) start = 1;
      }
      pageFromRecord(start);
      return pageKept;
    }
    case nextPage: {
      const std::int32_t after = pageCount() < pageSize ? 0 : firstInUseFrom(page[pageSize - 1] + 1);
      const std::int32_t start = after != 0 ? after : 1;
      // When the wrap would show the same top row again, as in a file of ten records or fewer,
      // nothing is reloaded and no wrap is reported.
      if (firstInUseFrom(start) == page[0]) return pageKept;
      pageFromRecord(start);
      return after != 0 ? pageKept : pageWrapped;
    }
    case rowDown:
      if (pageCount() == pageSize && firstInUseFrom(page[pageSize - 1] + 1) != 0) {
        pageFromRecord(page[1]);
        return pageKept;
      }
      pageFromRecord(1);
      return pageWrapped;
    case rowUp: {
      const std::int32_t before = page[0] == 0 ? 0 : lastInUseBefore(page[0]);
      if (before == 0) {
        loadNumberedPage(lastPage, text);
        return pageWrapped;
      }
      pageFromRecord(before);
      return pageKept;
    }
    case lastPage:
      pageFromRecord(countBack(highestRecord));
      return pageKept;
    case previousPage: {
      // True for record 1 on top and also for an empty page, whose first entry is 0.
      const bool fromTop = page[0] <= 1;
      // Must be worked out before pageFromRecord replaces the page. With record 4 on top and 1 to
      // 3 unused, countBack goes round to the file's end, and this flag is what reports the wrap.
      const bool noneBefore = !fromTop && lastInUseBefore(page[0]) == 0;
      pageFromRecord(countBack(fromTop ? highestRecord : page[0] - 1));
      return fromTop || noneBefore ? pageWrapped : pageKept;
    }
    default:
      return pageKept;
  }
}
