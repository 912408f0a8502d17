// The module's resources: the main dialog's template 29014, the templates of its two tab pages (29001 the
// General page, 29002 the Pay/Deduction Lists page), the Print and Preview buttons' pictures, and the ids of
// the templates' controls (those the run settings come from are in runsettings.h). The library's load
// function puts the table into the resource chain (platform/win/resources.h) and its unload function takes
// it out. The table is constant data: any thread may read it.
#pragma once

#include "platform/win/resources.h"

inline constexpr UINT ew06MainDialogTemplate = 29014;
inline constexpr UINT ew06GeneralPageTemplate = 29001;
inline constexpr UINT ew06ListsPageTemplate = 29002;

// The main dialog's controls
inline constexpr int ew06TabControl = 29011;
inline constexpr int ew06PrintButton = 29012;
inline constexpr int ew06PreviewButton = 29013;
inline constexpr int ew06BarcodeControl = 29016;  // a barcode control, created hidden; no code refers to it

// The General page's controls besides the settings' own
inline constexpr int companyCombo = 1027;
inline constexpr int w3SummaryRadio = 28025;  // "W3 (Summary Form)"
inline constexpr int rangesPlaceholder = 29010;
inline constexpr int firstEmployerKindRadio = 1142;
inline constexpr int lastEmployerKindRadio = 1146;

// The pictures of the Print and Preview buttons: normal, pressed, hover, disabled.
struct ButtonPictureIds {
  UINT normal;
  UINT pressed;
  UINT hover;
  UINT disabled;
};
inline constexpr ButtonPictureIds printPictures{376, 299, 300, 375};
inline constexpr ButtonPictureIds previewPictures{302, 303, 304, 301};

const platform::ResourceTable& ew06Resources();

// The library's extension-module record, holding the table: the load function registers it
// (AfxInitExtensionModule), the unload function takes it out. bInitialized tells whether the resources are
// in the chain. Window thread.
extern AFX_EXTENSION_MODULE ew06Extension;
