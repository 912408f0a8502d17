#include "brimla/ranges/rangeshooks.h"

void installRangesHooks() {}
