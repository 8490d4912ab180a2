#pragma once

#include "engine/context.h"
#include "memory_host.h"
#include "scripted_prompter.h"

// Everything a step of a run works on, in memory: default settings, a fresh counting state, a
// window-less host and a scripted prompter.
struct TestContext {
    Settings settings;
    CountingState state;
    MemoryHost host;
    ScriptedPrompter prompter;
    Context ctx{settings, state, host, prompter};

    TestContext() = default;
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;
};
