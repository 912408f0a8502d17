// The resource chain.
#include "platform/win/resources.h"

#include <link.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "platform/core/cstring.h"
#include "platform/core/lasterror.h"
#include "platform/core/libraryloader.h"
#include "platform/gdi/bitmaps.h"
#include "platform/win/window.h"

namespace platform {
namespace {

// The table is borrowed, not copied. The module handle is the key: addResourceModule refuses a
// second entry with the same one.
struct ChainEntry {
  HMODULE module;
  const ResourceTable* table;
  ResourcePlace place;
};

// What an HRSRC names: a resource of a module in the chain.
struct FoundResource {
  HMODULE module;
  const void* data;
  DWORD size;
};

struct Chain {
  // Guards the three members below: lookups hold it shared, and whatever changes a member holds it
  // exclusively.
  std::shared_mutex lock;
  std::vector<ChainEntry> entries;  // the launcher's first, then the modules in load order
  HMODULE resourceHandle = nullptr;  // AfxSetResourceHandle's choice, searched first
  // Held by unique_ptr because a record's address is the HRSRC itself, and it must not move when
  // the vector grows.
  std::vector<std::unique_ptr<FoundResource>> found;  // the handles FindResource gave out
};

Chain& chain() {
  static Chain* instance = new Chain;  // outlives every module's unload function
  return *instance;
}

// A resource name: an integer id (MAKEINTRESOURCE or "#123") or a text.
struct ResourceKey {
  UINT id = 0;
  const char* name = nullptr;
};

ResourceKey keyOf(LPCSTR nameOrId) {
  // This test comes first because an integer id is not a readable pointer, and the next test reads
  // through it.
  if (IS_INTRESOURCE(nameOrId)) return ResourceKey{static_cast<UINT>(reinterpret_cast<ULONG_PTR>(nameOrId)), nullptr};
  if (nameOrId[0] == '#' && nameOrId[1] != '\0') {
    char* end = nullptr;
    unsigned long id = std::strtoul(nameOrId + 1, &end, 10);
    // "#123" becomes id 123. "#12a" stops at the letter and "#70000" is above 65535, so both stay
    // names.
    if (*end == '\0' && id <= 0xFFFF) return ResourceKey{static_cast<UINT>(id), nullptr};
  }
  return ResourceKey{0, nameOrId};
}

template <class Resource>
bool matches(const Resource& resource, const ResourceKey& key) {
  // Id 0 matches nothing, so a resource that has only a name, with its id left at 0, is not found
  // by number.
  if (key.name == nullptr) return key.id != 0 && resource.id == key.id;
  // StringResource has no name member; the compile-time test keeps the comparison out of its
  // instantiation, where it would not compile.
  if constexpr (requires { resource.name; }) {
    return resource.name != nullptr && strcasecmp(resource.name, key.name) == 0;
  } else {
    return false;  // string tables are by id only
  }
}

template <class Resource>
const Resource* findIn(std::span<const Resource> resources, const ResourceKey& key) {
  // With duplicates in one table the first wins. The answer points at the table's own element, not
  // at a copy.
  auto found = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) { return matches(r, key); });
  return found != resources.end() ? &*found : nullptr;
}

// The modules to search in order: AfxSetResourceHandle's first, then the chain. With the lock held.
std::vector<const ChainEntry*> searchOrder(Chain& c, HMODULE only) {
  // These pointers go into c.entries, where an insert or erase can move the elements, so the list
  // must not outlive the lock.
  std::vector<const ChainEntry*> order;
  auto add = [&](HMODULE module) {
    for (const ChainEntry& entry : c.entries) {
      // Skips an entry already listed, so the preferred module is not searched twice: for a chain
      // L, A, B with B preferred, the order is B, L, A.
      if (entry.module == module && std::find(order.begin(), order.end(), &entry) == order.end()) {
        order.push_back(&entry);
      }
    }
  };
  // A named module is searched alone. If it is not in the chain the list is empty and the lookup
  // fails, without falling back to the others.
  if (only != nullptr) {
    add(only);
    return order;
  }
  if (c.resourceHandle != nullptr) add(c.resourceHandle);
  for (const ChainEntry& entry : c.entries) add(entry.module);
  return order;
}

// The first resource `pick` finds in the search order.
template <class Resource, class Pick>
const Resource* findInChain(HMODULE only, LPCSTR nameOrId, HMODULE* module, Pick pick) {
  // Cleared before anything can fail, so the caller reads null after each kind of miss.
  if (module != nullptr) *module = nullptr;
  if (nameOrId == nullptr) return nullptr;
  const ResourceKey key = keyOf(nameOrId);
  Chain& c = chain();
  // Released on return, so what keeps the answer valid afterwards is the owning module staying
  // loaded, not the lock.
  std::shared_lock guard(c.lock);
  for (const ChainEntry* entry : searchOrder(c, only)) {
    // `pick` takes from the table the one span that holds this kind of resource; the rest of the
    // search is the same for each kind.
    if (const Resource* found = findIn<Resource>(pick(*entry->table), key)) {
      if (module != nullptr) *module = entry->module;
      return found;
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

std::span<const DialogTemplate> dialogsOf(const ResourceTable& t) { return t.dialogs; }
std::span<const BitmapResource> bitmapsOf(const ResourceTable& t) { return t.bitmaps; }
std::span<const MenuTemplate> menusOf(const ResourceTable& t) { return t.menus; }
std::span<const StringResource> stringsOf(const ResourceTable& t) { return t.strings; }

// On a miss `text` is left as it was; on success it gets its own copy of the characters.
bool loadChainString(UINT id, std::string& text) {
  const char* found = findStringResource(id);
  if (found == nullptr) return false;
  text = found;
  return true;
}

HBITMAP loadChainBitmap(LPCSTR nameOrId) { return LoadBitmap(nullptr, nameOrId); }

// The string and bitmap loaders go in when the library loads.
struct LoaderInstaller {
  // Runs during static initialization, as the constructor of a namespace-scope object, so no
  // start-up call is needed.
  LoaderInstaller() {
    setStringLoader(&loadChainString);
    setBitmapResourceLoader(&loadChainBitmap);
  }
} loaderInstaller;

// The executable's load address: the first object dl_iterate_phdr reports is the program.
HMODULE mainProgramModule() {
  ElfW(Addr) base = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        // Starts at the highest address so that any loadable segment lowers it. A program linked
        // at 0x400000 with load bias 0 gives 0x400000; a position-independent one whose lowest
        // segment is 0 gives just the bias.
        ElfW(Addr) lowest = ~ElfW(Addr){0};
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_LOAD) lowest = std::min(lowest, info->dlpi_phdr[i].p_vaddr);
        }
        *static_cast<ElfW(Addr)*>(data) = info->dlpi_addr + (lowest == ~ElfW(Addr){0} ? 0 : lowest);
        return 1;  // the first one only
      },
      &base);
  return reinterpret_cast<HMODULE>(base);
}

}  // namespace

HMODULE moduleOfAddress(const void* address) { return objectBaseOf(address); }

BOOL addResourceModule(HMODULE module, const ResourceTable* table, ResourcePlace place) {
  if (module == nullptr || table == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Chain& c = chain();
  std::unique_lock guard(c.lock);
  auto& entries = c.entries;
  if (std::any_of(entries.begin(), entries.end(), [&](const ChainEntry& e) { return e.module == module; })) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  auto at = entries.end();
  if (place == ResourcePlace::launcher) {
    at = std::find_if(entries.begin(), entries.end(),
                      [](const ChainEntry& e) { return e.place != ResourcePlace::launcher; });
  }
  entries.insert(at, ChainEntry{module, table, place});
  return TRUE;
}

BOOL removeResourceModule(HMODULE module) {
  Chain& c = chain();
  std::unique_lock guard(c.lock);
  auto& entries = c.entries;
  auto found = std::find_if(entries.begin(), entries.end(), [&](const ChainEntry& e) { return e.module == module; });
  if (found == entries.end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  entries.erase(found);
  // Without this, AfxGetResourceHandle would go on answering a module that has left, and a library
  // later loaded at the same address would be searched first.
  if (c.resourceHandle == module) c.resourceHandle = nullptr;
  // Dropping the records ends the module's HRSRCs: recordOf no longer finds them, so LoadResource
  // answers null and SizeofResource 0.
  std::erase_if(c.found, [&](const std::unique_ptr<FoundResource>& r) { return r->module == module; });
  return TRUE;
}

std::vector<HMODULE> resourceModules() {
  Chain& c = chain();
  std::shared_lock guard(c.lock);
  std::vector<HMODULE> modules;
  // Copied out, so the caller can walk the list without holding the lock.
  for (const ChainEntry& entry : c.entries) modules.push_back(entry.module);
  return modules;
}

const DialogTemplate* findDialogTemplate(LPCSTR nameOrId, HMODULE* module) {
  return findInChain<DialogTemplate>(nullptr, nameOrId, module, &dialogsOf);
}

const BitmapResource* findBitmapResource(LPCSTR nameOrId, HMODULE* module) {
  return findInChain<BitmapResource>(nullptr, nameOrId, module, &bitmapsOf);
}

const MenuTemplate* findMenuTemplate(LPCSTR nameOrId, HMODULE* module) {
  return findInChain<MenuTemplate>(nullptr, nameOrId, module, &menusOf);
}

const char* findStringResource(UINT id, HMODULE* module) {
  // The id travels as a MAKEINTRESOURCE name, so strings share the search of the other kinds; id 0
  // finds nothing.
  const StringResource* found = findInChain<StringResource>(nullptr, MAKEINTRESOURCE(id), module, &stringsOf);
  return found != nullptr ? found->text : nullptr;
}

const DialogTemplate* findDialogTemplateIn(HMODULE module, LPCSTR nameOrId) {
  return findInChain<DialogTemplate>(module, nameOrId, nullptr, &dialogsOf);
}

const BitmapResource* findBitmapResourceIn(HMODULE module, LPCSTR nameOrId) {
  return findInChain<BitmapResource>(module, nameOrId, nullptr, &bitmapsOf);
}

}  // namespace platform

using namespace platform;

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  if (state.bInitialized) return TRUE;
  // Registration comes before the record is filled in, so a refusal leaves the record untouched
  // and a later call can try again. A record without resources skips the chain but still becomes
  // initialized.
  if (state.pResources != nullptr && !addResourceModule(module, state.pResources, ResourcePlace::module)) {
    return FALSE;
  }
  state.hModule = module;
  state.hResource = module;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
  // Makes a second call, or one after a failed start, do nothing.
  if (!state.bInitialized) return;
  if (state.pResources != nullptr) removeResourceModule(state.hModule);
  unregisterModuleClasses(state.hModule);
  state.bInitialized = FALSE;
}

HINSTANCE AfxGetInstanceHandle() {
  Chain& c = chain();
  {
    // The inner block ends the lock before the program's address is worked out, which needs
    // nothing from the chain.
    std::shared_lock guard(c.lock);
    if (!c.entries.empty() && c.entries.front().place == ResourcePlace::launcher) return c.entries.front().module;
  }
  static const HMODULE program = mainProgramModule();
  return program;
}

HINSTANCE AfxGetResourceHandle() {
  Chain& c = chain();
  {
    // The lock must be gone before AfxGetInstanceHandle takes it again, since one thread may not
    // lock a shared_mutex it already holds.
    std::shared_lock guard(c.lock);
    if (c.resourceHandle != nullptr) return c.resourceHandle;
  }
  return AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE module) {
  Chain& c = chain();
  std::unique_lock guard(c.lock);
  // The handle is not checked against the chain: one that is not there adds nothing to a search,
  // though AfxGetResourceHandle still answers it. Null restores the default order.
  c.resourceHandle = module;
}

namespace {

// The resource FindResource is asked for, as what LockResource answers and its size; false for a type the
// chain does not hold.
bool locate(HMODULE only, LPCSTR nameOrId, LPCSTR type, FoundResource* out) {
  HMODULE module = nullptr;
  // Types are compared as pointer values, so only the MAKEINTRESOURCE forms match; a text such as
  // "#5" ends in the last branch.
  if (type == RT_DIALOG) {
    const DialogTemplate* found = findInChain<DialogTemplate>(only, nameOrId, &module, &dialogsOf);
    *out = FoundResource{module, found, sizeof(DialogTemplate)};
  } else if (type == RT_BITMAP) {
    // For a bitmap the data is the image bytes themselves, while dialogs and menus answer the
    // template structure, whose size leaves out the items a menu points to.
    const BitmapResource* found = findInChain<BitmapResource>(only, nameOrId, &module, &bitmapsOf);
    *out = FoundResource{module, found != nullptr ? found->data : nullptr,
                         found != nullptr ? static_cast<DWORD>(found->size) : 0};
  } else if (type == RT_MENU) {
    const MenuTemplate* found = findInChain<MenuTemplate>(only, nameOrId, &module, &menusOf);
    *out = FoundResource{module, found, sizeof(MenuTemplate)};
  } else {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return false;
  }
  // A bitmap entry without bytes therefore counts as not found.
  return out->data != nullptr;
}

// The record behind a handle FindResource gave out and whose module is still in the chain, or null.
const FoundResource* recordOf(HRSRC resource) {
  Chain& c = chain();
  std::shared_lock guard(c.lock);
  for (const auto& record : c.found) {
    // The handle is only compared, not read through, until it matches a record, so a null or
    // unknown one simply gives null.
    if (reinterpret_cast<HRSRC>(record.get()) == resource) return record.get();
  }
  return nullptr;
}

}  // namespace

HINSTANCE AfxFindResourceHandle(LPCSTR nameOrId, LPCSTR type) {
  HMODULE module = nullptr;
  if (type == RT_STRING) {
    // Strings are handled here because `locate` refuses their type. They have ids only, so a text
    // name leaves the module null.
    if (IS_INTRESOURCE(nameOrId)) findStringResource(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(nameOrId)), &module);
    return module;
  }
  FoundResource found{};
  return locate(nullptr, nameOrId, type, &found) ? found.module : nullptr;
}

HRSRC FindResource(HMODULE module, LPCSTR nameOrId, LPCSTR type) {
  FoundResource found{};
  // Runs before the exclusive lock below, because the search takes the same lock in shared mode.
  if (!locate(module, nameOrId, type, &found)) return nullptr;
  Chain& c = chain();
  std::unique_lock guard(c.lock);
  for (const auto& record : c.found) {
    // Asking again for the same resource gives the same handle, so the list grows only with
    // distinct resources.
    if (record->module == found.module && record->data == found.data) return reinterpret_cast<HRSRC>(record.get());
  }
  c.found.push_back(std::make_unique<FoundResource>(found));
  return reinterpret_cast<HRSRC>(c.found.back().get());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  const FoundResource* record = recordOf(resource);
  if (record == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // The HGLOBAL is the resource's own address, not a global memory block, which is why
  // LockResource can hand it straight back. The data is constant and must not be written through
  // it.
  return reinterpret_cast<HGLOBAL>(const_cast<void*>(record->data));
}

LPVOID LockResource(HGLOBAL resource) { return resource; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  const FoundResource* record = recordOf(resource);
  return record != nullptr ? record->size : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  // Leaves an empty string in the buffer when the lookup fails.
  buffer[0] = '\0';
  const StringResource* found = findInChain<StringResource>(module, MAKEINTRESOURCE(id), nullptr, &stringsOf);
  if (found == nullptr) return 0;
  // One byte is kept for the terminator: "Hello" into a buffer of 4 copies "Hel" and answers 3.
  std::size_t length = std::min<std::size_t>(std::strlen(found->text), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, found->text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR nameOrId) {
  const BitmapResource* found = findBitmapResourceIn(module, nameOrId);
  if (found == nullptr || found->data == nullptr) return nullptr;
  return loadBitmapMemory(found->data, found->size);
}
