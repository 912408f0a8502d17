// Default sanitizer options of the test programs and helper children; the environment may still add to
// or override them (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS).
extern "C" {
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
const char* __lsan_default_options() { return "suppressions=" LSAN_SUPPRESSIONS_FILE ":print_suppressions=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
