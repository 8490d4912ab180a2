#pragma once

#include "engine/counting_state.h"
#include "settings/settings.h"
#include "support/prompter.h"
#include "support/run_host.h"

// What every step of a run works on: the user's settings, the counting state, the window that
// shows the run and the dialogs it asks through. The window (or the command line) owns all four.
struct Context {
    Settings& settings;
    CountingState& state;
    RunHost& host;
    Prompter& prompter;
};
