/*
 * Lets pending events run at most once per interval. The countdown limits clock reads to one per
 * 256 calls, and an interval of 0 or less processes events on every call.
 */
#include "engine/event_pump.h"

namespace {
// Calls between two looks at the clock.
constexpr int kCallsPerClockRead = 256;
} // namespace

void ProcessPendingEventsNow(const Context& ctx)
{
    CountingState& state = ctx.state;
    if (state.eventPumpIntervalMs <= 0) {
        state.eventPumpCountdown = 1;
        ctx.host.processEvents();
        return;
    }
    state.eventPumpCountdown = kCallsPerClockRead;
    if (state.eventPumpTimer.isValid() &&
        state.eventPumpTimer.elapsed() < state.eventPumpIntervalMs)
        return;
    state.eventPumpTimer.start();
    ctx.host.processEvents();
}
