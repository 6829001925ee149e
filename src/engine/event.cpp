/*
 * Pop hands back the oldest event, or a zeroed event when empty.
 */
#include "engine/event.h"

VXEvent VXEventQueue::Pop() {
    if (events.empty()) return VXEvent{};
    VXEvent event = events.front();
    events.pop_front();
    return event;
}
