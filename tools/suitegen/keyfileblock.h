// The `keyfile` block of a description: one key file loaded in bulk from the keys it lists.
//   keyfile NAME key-length L keys-per-node N capacity C [max-levels M] [length R] [fill F]
//   key "TEXT" RECORD        segments as text, padded with blanks     key-hex "HEX" RECORD   segments as bytes
//   keys FROM-TO             segments the zero-padded decimal number, record the number
//   header FIELD VALUE...    next-free active capacity high-water root levels key-length keys-per-node max-levels
//   damage-flag BYTE         node N count C | node N child I VALUE | node N key I "HEX" | node N free
// See tools/suitegen/README.md.
#pragma once

#include <memory>

#include "tools/suitegen/block.h"

namespace suitegen {

std::unique_ptr<Block> openKeyFileBlock(const Line& opening);

}  // namespace suitegen
