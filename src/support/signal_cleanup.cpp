/*
 * A signal handler can only unlink paths and re-raise, so everything it reads is prepared
 * beforehand in a fixed array of path slots with lock-free atomic states. RemovedOnSignal claims a
 * Free slot by compare-exchange, copies the encoded path in and only then publishes it as
 * Registered. On SIGINT, SIGTERM or SIGHUP the handler unlinks every Registered path, restores the
 * default action and raises the signal again. While any SignalsHeldBack object lives, the handler
 * only records the signal, and the last hold to end raises it.
 */
#include "support/signal_cleanup.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

// A few files at most are ours at a time: the output file and a settings file being saved.
constexpr int kSlots = 8;
// set refuses a path of this many bytes or more, so the terminating NUL always fits.
constexpr std::size_t kPathBytes = 4096;

// Claimed marks a slot being filled or emptied; the handler unlinks only Registered slots, so it
// never reads a half-copied path.
enum SlotState : int { Free, Claimed, Registered };

struct Slot {
    std::atomic<int> state{Free};
    char path[kPathBytes];
};

// Static storage starts zeroed, so every slot starts Free.
Slot g_slots[kSlots];
// The number of SignalsHeldBack objects alive now.
std::atomic<int> g_holdDepth{0};
// The last signal that arrived during a hold; 0 means none.
std::atomic<int> g_pendingSignal{0};

// A lock-based atomic could deadlock if the signal interrupted a thread that holds its lock.
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads these atomics");

#ifdef Q_OS_UNIX
// Each of these also blocks the other two while the handler runs.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeRegistered()
{
    for (Slot& slot : g_slots) {
        // The acquire load pairs with the release store in set, so a Registered slot's path bytes
        // are complete here.
        if (slot.state.load(std::memory_order_acquire) == Registered)
            ::unlink(slot.path);
    }
}

void endBySignal(int signal)
{
    removeRegistered();
    // Restoring the default action first makes the second delivery end the process instead of
    // entering onSignal again.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    // Blocked while this handler runs: delivered, with its default action, when it returns.
    ::raise(signal);
}

void onSignal(int signal)
{
    // unlink and sigaction may set errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    if (g_holdDepth.load() > 0) {
        g_pendingSignal.store(signal);
        // The hold may have ended meanwhile on another thread, without seeing this signal.
        if (g_holdDepth.load() > 0 || g_pendingSignal.exchange(0) == 0) {
            errno = savedErrno;
            return;
        }
    }
    endBySignal(signal);
    errno = savedErrno;
}
#endif

} // namespace

void InstallSignalHandling()
{
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = onSignal;
    // SA_RESTART lets system calls interrupted by a held-back signal resume instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    for (int s : kSignals) {
        struct sigaction current = {};
        // A signal whose current action is SIG_IGN keeps it; a failed query installs the handler
        // anyway.
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(s, &action, nullptr);
    }
    ::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool RemovedOnSignal::set(const QString& path)
{
    // Clearing first frees the old slot, so after a failed set this object registers nothing.
    clear();
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= kPathBytes)
        return false;
    for (int i = 0; i < kSlots; ++i) {
        // compare_exchange_strong overwrites expected on failure, so it is reset for each slot.
        int expected = Free;
        if (!g_slots[i].state.compare_exchange_strong(expected, Claimed))
            continue;
        // The + 1 also copies the NUL that QByteArray keeps after its data.
        std::memcpy(g_slots[i].path, bytes.constData(), std::size_t(bytes.size()) + 1);
        g_slots[i].state.store(Registered, std::memory_order_release);
        m_slot = i;
        return true;
    }
    return false;
}

void RemovedOnSignal::clear()
{
    if (m_slot < 0)
        return;
    // From this store on the handler no longer unlinks the path; the release store then lets
    // another set claim the slot.
    g_slots[m_slot].state.store(Claimed);
    g_slots[m_slot].state.store(Free, std::memory_order_release);
    m_slot = -1;
}

SignalsHeldBack::SignalsHeldBack()
{
    ++g_holdDepth;
}

SignalsHeldBack::~SignalsHeldBack()
{
    // Only the last hold to end delivers a recorded signal.
    if (--g_holdDepth > 0)
        return;
#ifdef Q_OS_UNIX
    // Whichever of this exchange and the handler's takes the nonzero value raises the signal, so
    // it is raised once; with no hold left, onSignal then unlinks and ends the process.
    if (const int signal = g_pendingSignal.exchange(0))
        ::raise(signal);
#endif
}
