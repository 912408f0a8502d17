// The message-file blocks of a description (tools/suitegen/README.md, "Message files"):
//   messages NAME [count N]            the message file (JXMESSAG.DAT)
//     message NUMBER TYPE "TITLE"      a message and its type letter
//       line "TEXT"                    a body line of the message above
//   user-messages NAME                 the user's override file (JXUSMESS.DAT)
//     group NUMBER MODE                a group of override lines for one message, mode R, P or A
//       line "TEXT" [mode M] [start 0|1]   an override line; the first line of a group starts it
#pragma once

#include <memory>

#include "tools/suitegen/block.h"

namespace suitegen {

std::unique_ptr<Block> openMessagesBlock(const Line& opening);
std::unique_ptr<Block> openUserMessagesBlock(const Line& opening);

}  // namespace suitegen
