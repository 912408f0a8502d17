#include "platform/core/clipboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/codepage.h"
#include "platform/core/globalmem.h"
#include "platform/core/lasterror.h"

namespace {

// text conversions between the three text formats

bool isTextFormat(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT; }

// UTF-16 little-endian bytes up to a zero code unit or their end.
std::u16string fromLittleEndian(const char* data, SIZE_T size) {
  // Unsigned bytes keep values from 0x80 up from being sign-extended when the two halves are
  // joined.
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  std::u16string text;
  // A last odd byte is ignored: with 5 bytes the loop reads the pairs at 0 and 2 and stops.
  for (SIZE_T i = 0; i + 1 < size; i += 2) {
    auto c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// The text of a text format's block, up to its terminator or the block's end, as UTF-16.
std::u16string readText(UINT format, HGLOBAL block) {
  const auto* data = static_cast<const char*>(GlobalLock(block));
  if (data == nullptr) return {};
  // The block's size bounds the search for a terminator, because fetched blocks hold exactly the
  // backend's bytes and may have none.
  SIZE_T size = GlobalSize(block);
  std::u16string text = format == CF_UNICODETEXT ? fromLittleEndian(data, size)
                                                 : platform::cp1252ToUtf16(std::string_view(data, strnlen(data, size)));
  GlobalUnlock(block);
  return text;
}

// A new block holding `bytes` and a zero terminator of `terminatorSize` bytes; null when memory runs out.
HGLOBAL blockWithTerminator(const std::string& bytes, SIZE_T terminatorSize) {
  // GMEM_ZEROINIT supplies the terminator: only the text is copied in, and the bytes after it stay
  // zero.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes.size() + terminatorSize);
  void* data = GlobalLock(block);
  if (data == nullptr) return nullptr;
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// A new block holding `text` in a text format, terminator included; null when memory runs out.
HGLOBAL writeText(UINT format, const std::u16string& text) {
  if (format != CF_UNICODETEXT) return blockWithTerminator(platform::utf16ToCp1252(text), 1);
  std::string littleEndian;
  littleEndian.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first, the order fromLittleEndian reads: 0x20AC is stored as AC 20.
    littleEndian += static_cast<char>(c & 0xFF);
    littleEndian += static_cast<char>(c >> 8);
  }
  return blockWithTerminator(littleEndian, 2);
}

// the clipboard's state

struct Entry {
  UINT format = 0;
  HANDLE data = nullptr;
  // True for text converted here on request; such entries are not published, not listed as set,
  // and never used as a conversion source.
  bool synthesized = false;
};

struct Clipboard {
  std::mutex mutex;
  // Open state outlives the mutex, which is released between calls; openThread means something
  // only while open is true.
  bool open = false;
  std::thread::id openThread;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  // Set by EmptyClipboard and SetClipboardData, so that closing after mere reading publishes
  // nothing.
  bool changedWhileOpen = false;
  DWORD sequence = 0;
  std::vector<Entry> entries;                // in the order set; synthesized text entries once asked for
  std::vector<std::string> registeredNames;  // format CF_REGISTERED_FIRST + index
  platform::ClipboardBackend* backend = nullptr;
  std::map<UINT, platform::ClipboardReleaser> releasers;
};

Clipboard& clipboard() {
  static Clipboard* instance = new Clipboard;  // lives until the process ends, past static destructors
  return *instance;
}

bool isOpenHere(const Clipboard& c) { return c.open && c.openThread == std::this_thread::get_id(); }

bool requireOpenHere(const Clipboard& c) {
  if (isOpenHere(c)) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

// Synthesized entries bypass the releaser because their blocks come from GlobalAlloc here. A
// releaser runs with the clipboard's mutex held, so it must not call the clipboard functions,
// which would lock the same mutex again.
void release(Clipboard& c, const Entry& entry) {
  auto releaser = c.releasers.find(entry.format);
  if (!entry.synthesized && releaser != c.releasers.end()) {
    releaser->second(entry.data);
  } else if (platform::isGlobalMemoryBlock(entry.data)) {
    GlobalFree(static_cast<HGLOBAL>(entry.data));
  }
}

void releaseAll(Clipboard& c) {
  for (const Entry& entry : c.entries) release(c, entry);
  c.entries.clear();
}

// The pointer goes into the entries vector and must not be used after entries are added or
// removed.
Entry* findEntry(Clipboard& c, UINT format) {
  auto found = std::find_if(c.entries.begin(), c.entries.end(), [&](const Entry& e) { return e.format == format; });
  return found == c.entries.end() ? nullptr : &*found;
}

// The text format set first, the source of the synthesized ones.
const Entry* textSource(const Clipboard& c) {
  auto found = std::find_if(c.entries.begin(), c.entries.end(),
                            [](const Entry& e) { return !e.synthesized && isTextFormat(e.format); });
  return found == c.entries.end() ? nullptr : &*found;
}

std::vector<UINT> availableFormats(const Clipboard& c) {
  std::vector<UINT> formats;
  for (const Entry& entry : c.entries) {
    // Synthesized entries are skipped here and their formats appended below, so the list is the
    // same before and after a conversion has been asked for.
    if (!entry.synthesized) formats.push_back(entry.format);
  }
  if (textSource(c) != nullptr) {
    // With only CF_UNICODETEXT set this gives 13, 1, 7: the format that was set, then the two that
    // can be made from it.
    for (UINT text : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}) {
      if (std::find(formats.begin(), formats.end(), text) == formats.end()) formats.push_back(text);
    }
  }
  return formats;
}

// Drops the synthesized text entries, which a newly set text format makes stale.
void dropSynthesized(Clipboard& c) {
  for (const Entry& entry : c.entries) {
    // The handles must be released before the entries are erased, since the entry holds the only
    // record of them here.
    if (entry.synthesized) release(c, entry);
  }
  std::erase_if(c.entries, [](const Entry& e) { return e.synthesized; });
}

HANDLE synthesize(Clipboard& c, UINT format) {
  const Entry* source = textSource(c);
  if (!isTextFormat(format) || source == nullptr) return nullptr;
  // The source pointer is used up here, before push_back below may move the entries. Conversion
  // changes neither the sequence number nor changedWhileOpen, as the contents stay the same.
  HGLOBAL block = writeText(format, readText(source->format, static_cast<HGLOBAL>(source->data)));
  if (block != nullptr) c.entries.push_back(Entry{format, block, true});
  return block;
}

std::vector<platform::ClipboardItem> memoryItems(const Clipboard& c) {
  std::vector<platform::ClipboardItem> items;
  for (const Entry& entry : c.entries) {
    // Only the bytes of global memory blocks can be handed over; object handles such as bitmaps
    // are left out.
    if (entry.synthesized || !platform::isGlobalMemoryBlock(entry.data)) continue;
    auto block = static_cast<HGLOBAL>(entry.data);
    const char* data = static_cast<const char*>(GlobalLock(block));
    items.push_back(platform::ClipboardItem{
        entry.format, std::string(data != nullptr ? data : "", data != nullptr ? GlobalSize(block) : 0)});
    GlobalUnlock(block);
  }
  return items;
}

// Replaces the contents with what the backend found on the system clipboard.
void takeFetched(Clipboard& c, const std::vector<platform::ClipboardItem>& items) {
  releaseAll(c);
  // No window of this process supplied these contents, so there is no owner.
  c.owner = nullptr;
  ++c.sequence;
  for (const platform::ClipboardItem& item : items) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, item.bytes.size());
    void* data = GlobalLock(block);
    // A null pointer counts as failure only when there are bytes to copy; an empty item is still
    // stored, so its format stays available.
    if (data == nullptr && !item.bytes.empty()) {
      GlobalFree(block);
      continue;
    }
    if (!item.bytes.empty()) std::memcpy(data, item.bytes.data(), item.bytes.size());
    GlobalUnlock(block);
    c.entries.push_back(Entry{item.format, block, false});
  }
}

bool sameFormatName(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  // The same thread may open again: that only replaces the open window and keeps the pending
  // change flag, without a new fetch that could overwrite what it has already set.
  if (c.open && !isOpenHere(c)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  bool reopened = c.open;
  c.open = true;
  c.openThread = std::this_thread::get_id();
  c.openWindow = owner;
  if (!reopened) {
    c.changedWhileOpen = false;
    std::vector<platform::ClipboardItem> items;
    if (c.backend != nullptr && c.backend->fetch(items)) takeFetched(c, items);
  }
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!requireOpenHere(c)) return FALSE;
  // Publishing comes before the open state is cleared and under the mutex, so no other thread can
  // alter the entries meanwhile.
  if (c.changedWhileOpen && c.backend != nullptr) c.backend->publish(memoryItems(c));
  c.open = false;
  c.openThread = std::thread::id();
  c.openWindow = nullptr;
  c.changedWhileOpen = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!requireOpenHere(c)) return FALSE;
  releaseAll(c);
  // Ownership passes to the window given to OpenClipboard, and becomes null if that was null.
  c.owner = c.openWindow;
  c.changedWhileOpen = true;
  ++c.sequence;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!requireOpenHere(c)) return nullptr;
  if (data == nullptr || format == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Done before the lookup, so that findEntry cannot return a converted entry and store the new
  // data under its synthesized flag.
  if (isTextFormat(format)) dropSynthesized(c);
  if (Entry* old = findEntry(c, format)) {
    // Setting the handle already stored must not free it, as it remains the entry's data.
    if (old->data != data) release(c, *old);
    old->data = data;
  } else {
    c.entries.push_back(Entry{format, data, false});
  }
  c.changedWhileOpen = true;
  ++c.sequence;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!requireOpenHere(c)) return nullptr;
  // Set and already converted formats are both found here, so repeated requests answer the same
  // handle until the contents change.
  if (Entry* entry = findEntry(c, format)) return entry->data;
  return synthesize(c, format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  auto formats = availableFormats(c);
  return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
}

int CountClipboardFormats() {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  return static_cast<int>(availableFormats(c).size());
}

UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!requireOpenHere(c)) return 0;
  auto formats = availableFormats(c);
  auto next = format == 0 ? formats.begin() : std::find(formats.begin(), formats.end(), format);
  if (format != 0 && next != formats.end()) ++next;
  // Both the end of the list and a clipboard not open answer 0; clearing the last error lets the
  // caller tell them apart.
  SetLastError(ERROR_SUCCESS);
  return next == formats.end() ? 0 : *next;
}

UINT RegisterClipboardFormat(LPCSTR name) {
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  auto found = std::find_if(c.registeredNames.begin(), c.registeredNames.end(),
                            [&](const std::string& known) { return sameFormatName(known, name); });
  // For a new name this is the list's size, the position emplace_back will fill. Names are never
  // removed, so numbers given out stay valid.
  auto index = static_cast<UINT>(found - c.registeredNames.begin());
  if (found == c.registeredNames.end()) {
    // The last usable index is 0x3FFF, which gives format 0xFFFF; that allows 16384 names.
    if (index > 0xFFFFu - CF_REGISTERED_FIRST) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    c.registeredNames.emplace_back(name);
  }
  return CF_REGISTERED_FIRST + index;
}

int GetClipboardFormatName(UINT format, LPSTR name, int maxCount) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  // The lower bound is tested first, because the unsigned subtraction would wrap for smaller
  // formats.
  if (format < CF_REGISTERED_FIRST || format - CF_REGISTERED_FIRST >= c.registeredNames.size() || name == nullptr ||
      maxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string& known = c.registeredNames[format - CF_REGISTERED_FIRST];
  // One place is kept for the terminator: "Rich Text" with maxCount 4 gives "Ric" and answers 3.
  std::size_t length = std::min<std::size_t>(known.size(), static_cast<std::size_t>(maxCount - 1));
  std::memcpy(name, known.data(), length);
  name[length] = '\0';
  return static_cast<int>(length);
}

HWND GetOpenClipboardWindow() {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  // Null also when the clipboard was opened without a window, so null does not prove it is closed.
  return c.open ? c.openWindow : nullptr;
}

HWND GetClipboardOwner() {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  return c.owner;
}

DWORD GetClipboardSequenceNumber() {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  return c.sequence;
}

namespace platform {

void setClipboardBackend(ClipboardBackend* backend) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  c.backend = backend;
}

void setClipboardObjectReleaser(UINT format, ClipboardReleaser release) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (release == nullptr) {
    c.releasers.erase(format);
  } else {
    c.releasers[format] = release;
  }
}

std::string clipboardText(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  if (auto memory = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
    const auto* bytes = static_cast<const char*>(GlobalLock(memory));
    if (bytes != nullptr) text = std::string(bytes, strnlen(bytes, GlobalSize(memory)));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

}  // namespace platform
