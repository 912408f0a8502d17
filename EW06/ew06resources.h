// The module's resources: the main dialog's template 29014 and the ids of its controls. The library's load
// function puts the table into the resource chain (platform/win/resources.h) and its unload function takes it
// out. The table is constant data: any thread may read it.
#pragma once

#include "platform/win/resources.h"

inline constexpr UINT ew06MainDialogTemplate = 29014;
// The main dialog's controls
inline constexpr int ew06TabControl = 29011;
inline constexpr int ew06PrintButton = 29012;
inline constexpr int ew06PreviewButton = 29013;
inline constexpr int ew06BarcodeControl = 29016;  // a barcode control, created hidden; no code refers to it

const platform::ResourceTable& ew06Resources();

// The library's extension-module record, holding the table: the load function registers it
// (AfxInitExtensionModule), the unload function takes it out. bInitialized tells whether the resources are
// in the chain. Window thread.
extern AFX_EXTENSION_MODULE ew06Extension;
