// Bytes written as hex digit pairs, for golden-byte expectations that read like a dump.
#pragma once

#include <string>
#include <string_view>

namespace testbytes {

// "41 42 ff" -> the three bytes; blanks and line breaks between pairs are ignored.
std::string fromHex(std::string_view digits);
// The bytes as lower-case pairs separated by blanks, for failure messages.
std::string toHex(std::string_view bytes);

}  // namespace testbytes
