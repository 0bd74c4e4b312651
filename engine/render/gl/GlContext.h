#pragma once
// The one GL context the renderer draws with. Each context gets a generation number;
// GPU slots remember theirs, so names from a context that is gone are never reused or
// deleted. Main thread only.
#include <cstdint>

namespace sky::gl {

uint32_t currentContext();  // 0 when no context is attached
bool contextAlive();
void beginContext();        // a context was made current
void endContext();          // it is about to be destroyed
void deleteRetired();       // deletes the names of dead slots of the current context

}  // namespace sky::gl
