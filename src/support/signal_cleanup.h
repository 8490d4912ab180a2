#pragma once

#include <QString>

// Files of ours that must not outlive a process ended by SIGINT, SIGTERM or SIGHUP: while one is
// registered, such a signal removes it and then ends the process as the signal would have. The
// handler does only what is safe in a signal handler: unlink of paths stored beforehand, then
// the signal again with its default action.

// Installs the handler for the three signals; a signal the process was started to ignore
// (nohup) stays ignored. SIGXFSZ is ignored too: a file size limit (ulimit -f) then fails the
// write, which is reported as a full disk, instead of killing the process. Call once, early in
// main().
void InstallSignalHandling();

// A file removed if the process is ended by one of the signals while this object lives.
class RemovedOnSignal {
public:
    RemovedOnSignal() = default;
    explicit RemovedOnSignal(const QString& path) { set(path); }
    ~RemovedOnSignal() { clear(); }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    // Registers path (replacing what this object registered before); false when it cannot be
    // registered (every place taken, or a path too long).
    bool set(const QString& path);
    void clear();

private:
    int m_slot = -1;
};

// While one lives, the three signals are held back: one that arrives takes effect when the last
// of them ends. For the short step that puts a finished file in its target's place, during which
// the file has a name that no one registered.
class SignalsHeldBack {
public:
    SignalsHeldBack();
    ~SignalsHeldBack();
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;
};
