// Windows-1252, the code page of every text inside the process, and its conversions to the encodings
// used where a text leaves it: UTF-8 (drawing, the system clipboard, file dialogs, mail) and UTF-16
// (CF_UNICODETEXT).
//
// The mapping is the one Windows uses: bytes below 0x80 and from 0xA0 on are the code points of the same
// value, 0x80 to 0x9F are the code page's own characters (the euro sign, typographic quotes, ...), and the
// five bytes the code page leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, are the C1 controls U+0081,
// U+008D, U+008F, U+0090 and U+009D. Every byte therefore converts to a character and back to itself.
//
// Towards Windows-1252, a character the code page lacks becomes cp1252Replacement ('?'), one per
// character: a surrogate pair or a multi-byte UTF-8 sequence is one character. An ill-formed sequence
// (a lone surrogate; in UTF-8 a stray or missing continuation byte, an overlong form, a surrogate or a
// value above U+10FFFF) becomes one cp1252Replacement for each maximal part that could have started a
// character. There is no best-fit mapping: a Latin letter with an accent the code page lacks is not
// reduced to its base letter.
//
// All functions are pure and may be called from any thread. Texts are taken as views of their bytes or
// code units; a NUL is an ordinary character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The byte that stands for a character Windows-1252 cannot hold.
constexpr char cp1252Replacement = '?';

// The Unicode code point of one Windows-1252 byte.
char16_t cp1252CodePoint(unsigned char byte);
// The Windows-1252 byte of a Unicode code point; none when the code page lacks it.
std::optional<char> cp1252ByteOf(char32_t codePoint);

std::string cp1252ToUtf8(std::string_view text);
std::string utf8ToCp1252(std::string_view utf8);
std::u16string cp1252ToUtf16(std::string_view text);
std::string utf16ToCp1252(std::u16string_view utf16);

}  // namespace platform
