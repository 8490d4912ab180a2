/*
 * Tests the handling that removes registered files when the process is ended by SIGINT, SIGTERM or
 * SIGHUP. Each case runs in a forked child so that the signal ends only that child, and parent and
 * child take turns through two pipes: the child reports once its files are registered, the parent
 * signals it and then reads its exit status. The cases check that only files still registered are
 * removed, that a signal arriving under SignalsHeldBack waits until the hold ends, and that a
 * signal ignored before installation stays ignored.
 */
#include "support/signal_cleanup.h"

#include "file_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that runs body and tells the parent through a pipe where it is; the parent
// answers through another.
class Child {
public:
    // Both pipes are made before the fork so parent and child share them. The child runs body and
    // leaves through _exit, so it never returns into the test framework's code in the copied
    // process.
    explicit Child(const std::function<void(Child&)>& body)
    {
        EXPECT_EQ(::pipe(m_toParent), 0);
        EXPECT_EQ(::pipe(m_toChild), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            body(*this);
            ::_exit(0);
        }
    }
    // In the child: tells the parent, then waits for its answer.
    void tellAndWait()
    {
        // The byte written tells the parent; the read then blocks until the parent calls answer.
        char c = 'x';
        (void)!::write(m_toParent[1], &c, 1);
        (void)!::read(m_toChild[0], &c, 1);
    }
    // In the parent.
    void waitForChild()
    {
        // Blocks until the child has written its byte from tellAndWait.
        char c;
        ASSERT_EQ(::read(m_toParent[0], &c, 1), 1);
    }
    void answer()
    {
        char c = 'x';
        ASSERT_EQ(::write(m_toChild[1], &c, 1), 1);
    }
    // The child's status once it has ended.
    int status()
    {
        // Blocks until the child ends and reaps it; the status is then read with WIFSIGNALED or
        // WIFEXITED.
        int status = 0;
        EXPECT_EQ(::waitpid(m_pid, &status, 0), m_pid);
        return status;
    }
    pid_t pid() const { return m_pid; }

private:
    int m_toParent[2];
    int m_toChild[2];
    pid_t m_pid = -1;
};

struct SignalCleanupTest : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

TEST_F(SignalCleanupTest, ARegisteredFileIsRemovedAndTheSignalEndsTheProcess)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_TRUE(WriteBytes(path("partial.txt"), "half"));
        ASSERT_TRUE(WriteBytes(path("other.txt"), "kept"));
        Child child([&](Child& self) {
            InstallSignalHandling();
            RemovedOnSignal partial(path("partial.txt"));
            // Registered once and no longer: not removed.
            {
                RemovedOnSignal other(path("other.txt"));
            }
            self.tellAndWait();
            ::pause();
        });
        // The signal is sent only after the child has installed handling and registered its file,
        // so it cannot meet the default action still in place.
        child.waitForChild();
        ::kill(child.pid(), signal);
        const int status = child.status();
        // After removing the file the handler must let the same signal end the process, not exit
        // normally.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(QFile::exists(path("partial.txt")));
        EXPECT_TRUE(QFile::exists(path("other.txt")));
    }
}

TEST_F(SignalCleanupTest, ASignalHeldBackTakesEffectWhenTheHoldEnds)
{
    ASSERT_TRUE(WriteBytes(path("partial.txt"), "half"));
    Child child([&](Child& self) {
        InstallSignalHandling();
        RemovedOnSignal partial;
        {
            SignalsHeldBack held;
            partial.set(path("partial.txt"));
            self.tellAndWait();
            // The signal has been sent: still here, and the file still there.
            WriteBytes(path("went-on.txt"), QFile::exists(path("partial.txt")) ? "yes" : "no");
        }
        WriteBytes(path("after.txt"), "should not happen");
    });
    child.waitForChild();
    ::kill(child.pid(), SIGTERM);
    // The signal was sent while the child waited inside the hold; answer lets it go on, with the
    // signal still held back.
    child.answer();
    const int status = child.status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(ReadBytes(path("went-on.txt")), QByteArray("yes"));
    EXPECT_FALSE(QFile::exists(path("partial.txt")));
    // No after.txt shows the held signal ended the process as soon as the hold ended, before the
    // next statement ran.
    EXPECT_FALSE(QFile::exists(path("after.txt")));
}

TEST_F(SignalCleanupTest, ASignalTheProcessWasToldToIgnoreStaysIgnored)
{
    ASSERT_TRUE(WriteBytes(path("partial.txt"), "half"));
    Child child([&](Child& self) {
        ::signal(SIGHUP, SIG_IGN); // as nohup starts it
        InstallSignalHandling();
        RemovedOnSignal partial(path("partial.txt"));
        self.tellAndWait();
    });
    child.waitForChild();
    ::kill(child.pid(), SIGHUP);
    child.answer();
    const int status = child.status();
    // With SIGHUP ignored the child runs on to a normal exit with status 0, and partial.txt stays
    // because no handler ran; leaving scope with the file registered does not remove it either.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(QFile::exists(path("partial.txt")));
}

} // namespace
