/*
 * Holds the current sink in an atomic pointer, where null stands for a shared base-class sink
 * built on first use.
 */
#include "platform/display/inputsink.h"

#include <atomic>

namespace platform::display {
namespace {

InputSink& defaultSink() {
  static InputSink dropsEverything;
  return dropsEverything;
}

std::atomic<InputSink*> installed{nullptr};

}  // namespace

void setInputSink(InputSink* sink) { installed.store(sink); }

InputSink& inputSink() {
  InputSink* sink = installed.load();
  return sink != nullptr ? *sink : defaultSink();
}

}  // namespace platform::display
