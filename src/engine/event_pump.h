#pragma once

#include "engine/context.h"

// Lets pending user-interface events run from inside a long loop. Calls that come less than
// state.eventPumpIntervalMs after the last one are skipped (the clock is read only every few
// calls); with the interval 0 every call reaches host.processEvents().
void ProcessPendingEventsNow(const Context& ctx);

inline void ProcessPendingEvents(const Context& ctx)
{
    if (--ctx.state.eventPumpCountdown > 0)
        return;
    ProcessPendingEventsNow(ctx);
}
