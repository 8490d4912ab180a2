#pragma once

struct Context;
class Prompter;

// The count button and the run it starts: the checks before a run, the reading phase of the
// chosen source, the handling of a stop, the closing passes over the table, the counters and the
// listing. While a run goes on the same button asks to stop it.
void startOrStopCount(const Context& ctx);

// The checks of the settings the count button makes before a run: the output folder exists, and
// the encoding agrees with the character rules. False when the user was told why not.
bool CheckBeforeCounting(const Context& ctx);
void runCount(const Context& ctx);

// True while a run (or a listing) holds the count button as its stop button.
bool IsRunInProgress(const Context& ctx);

// Asks whether to stop the run in progress (UI text 75) and raises the stop request unless the
// answer is No. The count button's click and closing the window during a run use it.
void RequestStop(const Context& ctx);
// The question of RequestStop alone: true unless the user answered No.
bool ConfirmStop(Prompter& prompter);
