#include "platform/core/cformat.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace platform {
namespace {
locale_t cLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

// Switches the calling thread to the "C" locale for the scope of one call.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(cLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};
}  // namespace

std::string formatV(const char* format, va_list args) {
  CLocaleScope scope;
  // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
  // writing pass.
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // An empty result and a vsnprintf error both come back as an empty string.
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatV(format, args);
  va_end(args);
  return text;
}

int formatInto(char* buffer, std::size_t size, const char* format, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  int result = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return result;
}

double parseDouble(const char* text, char** end) {
  return strtod_l(text, end, cLocale());
}

long parseLong(const char* text, char** end, int base) { return strtol_l(text, end, base, cLocale()); }

}  // namespace platform
