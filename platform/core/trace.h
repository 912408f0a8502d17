// Diagnostic output: OutputDebugString and MFC's TRACE. The text goes to stderr, and only while tracing is on:
// when the environment variable PLATFORM_TRACE is not empty (looked at on every call) or after
// platform::setTraceEnabled(true). While it is off nothing is written and the arguments are not formatted.
// Each call writes its text in one piece, so lines from several threads do not mix; no newline is added.
// Every function may be called from any thread.
#pragma once

namespace platform {

bool traceEnabled();
// Switches tracing on or off for the process; PLATFORM_TRACE turns it on regardless.
void setTraceEnabled(bool enabled);

// printf-style formatting in the "C" locale, then OutputDebugString.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform

void OutputDebugString(const char* text);
inline void OutputDebugStringA(const char* text) { OutputDebugString(text); }

#define TRACE(...) ::platform::trace(__VA_ARGS__)
#define TRACE0(text) ::platform::trace("%s", text)
#define TRACE1(format, a) ::platform::trace(format, a)
#define TRACE2(format, a, b) ::platform::trace(format, a, b)
#define TRACE3(format, a, b, c) ::platform::trace(format, a, b, c)
