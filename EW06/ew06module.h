// The W-2 module's object: the library's one ModuleInterface, the global theModule, constructed by the
// library's static initialisation before its load function runs and destroyed after its unload function.
//
// Its constructor sets the module identity: "Paper W2s", "JXEW", "5.05", program 6. Its startDialog brings an
// existing main dialog forward (showDialog); without one it makes the main dialog (maindialog.h) without a
// parent, hands it the init data (the dialog keeps the first 255 bytes), creates the modeless window from
// template 29014 without a parent window and shows it. When no dialog comes of it (the resources are not in the
// chain, or Create fails) the launcher is told the module closed (WM_MODULE_CLOSED), as when a dialog closes.
// Window thread only.
#pragma once

#include <cstdint>

#include "EW06/moduleinterface.h"

inline constexpr const char* ew06ProgramName = "Paper W2s";
inline constexpr const char* ew06ModulePrefix = "JXEW";
inline constexpr const char* ew06ProgramVersion = "5.05";
inline constexpr std::uint8_t ew06ProgramNumber = 6;

class EW06Module : public ModuleInterface {
 public:
  EW06Module();

  void startDialog() override;
};

extern EW06Module theModule;
