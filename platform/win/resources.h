// The resource chain: the dialog templates, bitmaps, menus and string tables of the launcher and of every
// loaded module, found by id or by name as Windows finds a process's resources.
//
// Each product describes its resources in one constant ResourceTable (its resource source, a .cpp of
// tables; dialog templates are described in platform/win/dialogtemplate.h, bitmaps are the bytes of a BMP
// file or a packed DIB embedded at build time). The launcher puts its table first in the chain at
// start-up; a module puts its own after the others when it loads (AfxInitExtensionModule, from the
// library's load function) and takes it out when it unloads (AfxTermExtensionModule, from its unload
// function, which also unregisters the module's window classes). A lookup walks the chain in that order
// and answers the first match; a resource of a module that has gone is never found. Names are compared
// without regard to case, and the name "#123" is the id 123, as on Windows.
//
// A module is known by its handle (HMODULE / HINSTANCE): as on Windows, the address the library (or the
// launcher's executable) is loaded at (platform::moduleOfAddress).
//
// The chain installs, when the library loads, the string loader of CString::LoadString and the bitmap
// loader of CBitmap::LoadBitmap, both looking through the chain.
//
// Threads: any thread may register, unregister and look up (the chain is guarded). What a lookup answers
// points into the owning module's constant table and stays valid while that module stays loaded.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/win/cursor.h"
#include "platform/win/dialogtemplate.h"

// Menu item flags (data for menu templates).
#define MF_STRING 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_CHECKED 0x00000008L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_SEPARATOR 0x00000800L

namespace platform {

struct BitmapResource {
  UINT id = 0;
  const char* name = nullptr;
  const void* data = nullptr;  // a BMP file, or a packed DIB (header, colours, rows)
  std::size_t size = 0;
};

struct StringResource {
  UINT id = 0;
  const char* text = "";  // Windows-1252
};

struct MenuItemTemplate {
  UINT flags = MF_STRING;  // MF_POPUP items hold `items`
  UINT id = 0;
  const char* text = "";
  std::span<const MenuItemTemplate> items{};
};

struct MenuTemplate {
  UINT id = 0;
  const char* name = nullptr;
  std::span<const MenuItemTemplate> items{};
};

struct ResourceTable {
  std::span<const DialogTemplate> dialogs{};
  std::span<const BitmapResource> bitmaps{};
  std::span<const MenuTemplate> menus{};
  std::span<const StringResource> strings{};
};

enum class ResourcePlace {
  launcher,  // first in the chain, whenever it comes
  module,    // after every table already there
};

// The handle of the module (shared library or executable) holding `address`; null for an address no
// loaded object holds.
HMODULE moduleOfAddress(const void* address);

// Puts a module's table into the chain. FALSE (ERROR_INVALID_PARAMETER) for a null module or table, or a
// module already in the chain (ERROR_ALREADY_EXISTS). The table must outlive its stay in the chain.
BOOL addResourceModule(HMODULE module, const ResourceTable* table, ResourcePlace place = ResourcePlace::module);
// Takes a module's table out; FALSE (ERROR_MOD_NOT_FOUND) when it was not in the chain.
BOOL removeResourceModule(HMODULE module);
// The modules in chain order.
std::vector<HMODULE> resourceModules();

// Through the chain (the launcher first, then the modules in load order); null when none has it.
// `module`, when given, receives the module that holds it.
const DialogTemplate* findDialogTemplate(LPCSTR nameOrId, HMODULE* module = nullptr);
const BitmapResource* findBitmapResource(LPCSTR nameOrId, HMODULE* module = nullptr);
const MenuTemplate* findMenuTemplate(LPCSTR nameOrId, HMODULE* module = nullptr);
const char* findStringResource(UINT id, HMODULE* module = nullptr);

// In one module only (null module: through the chain).
const DialogTemplate* findDialogTemplateIn(HMODULE module, LPCSTR nameOrId);
const BitmapResource* findBitmapResourceIn(HMODULE module, LPCSTR nameOrId);

}  // namespace platform

#define ERROR_MOD_NOT_FOUND 126L

// MFC's extension-module record: what a module's load function registers.
struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
  HMODULE hResource = nullptr;
  const platform::ResourceTable* pResources = nullptr;  // the module's resources
};

// Records the module's handle and puts its resources into the chain (after those already there). FALSE
// when the chain refuses them. A second call for the same record does nothing and answers TRUE.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Takes the module's resources out of the chain and unregisters the window classes it registered.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);
// The launcher's module (the first of the chain when the launcher registered, else the executable).
HINSTANCE AfxGetInstanceHandle();
// The module searched first for resources: the launcher's unless AfxSetResourceHandle chose another.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// The module whose resources hold a dialog template of that name (RT_DIALOG), a bitmap (RT_BITMAP) or a
// menu (RT_MENU); null when none has it.
HINSTANCE AfxFindResourceHandle(LPCSTR nameOrId, LPCSTR type);

#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)

#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L

// Win32's resource handles over the chain. FindResource finds a dialog template (RT_DIALOG), a bitmap
// (RT_BITMAP) or a menu (RT_MENU) in the module (null: through the chain); LoadResource and LockResource
// then answer the resource itself (the DialogTemplate, the bitmap's bytes, the MenuTemplate) and
// SizeofResource its size in bytes. A handle stays valid while its module is in the chain. String tables
// are reached through LoadString only (ERROR_RESOURCE_TYPE_NOT_FOUND here, as for other types).
HRSRC FindResource(HMODULE module, LPCSTR nameOrId, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources are never freed one by one: answers FALSE, as on Windows.
BOOL FreeResource(HGLOBAL resource);

// Copies string `id` of the module (null: through the chain) into the buffer (truncated, always
// terminated); answers the length copied, 0 when there is no such string.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferSize);
// A bitmap resource of the module (null: through the chain); the caller owns it. Null when absent.
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR nameOrId);
