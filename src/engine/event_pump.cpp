#include "engine/event_pump.h"

namespace {
// Calls between two looks at the clock.
constexpr int kCallsPerClockRead = 256;
} // namespace

void ProcessPendingEventsNow(const Context& ctx)
{
    CountingState& state = ctx.state;
    if (state.intEventPumpIntervalMs <= 0) {
        state.intEventPumpCountdown = 1;
        ctx.host.processEvents();
        return;
    }
    state.intEventPumpCountdown = kCallsPerClockRead;
    if (state.eventPumpTimer.isValid() &&
        state.eventPumpTimer.elapsed() < state.intEventPumpIntervalMs)
        return;
    state.eventPumpTimer.start();
    ctx.host.processEvents();
}
