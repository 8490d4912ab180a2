#pragma once

#include "memory_host.h"
#include "scripted_prompter.h"
#include "ui/window_context.h"

// What the windows' code works on, in memory: default settings, a fresh session, a window-less
// host and a scripted prompter.
struct TestContext {
    Settings settings;
    WindowSession session;
    MemoryHost host;
    ScriptedPrompter prompter;
    WindowContext ctx{settings, session, host, prompter};

    TestContext() = default;
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;
};
