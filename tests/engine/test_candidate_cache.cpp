#include "engine/candidate_cache.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The key of a run as the extractor takes it: the run inside a longer buffer.
CandidateCache::Key keyIn(const QString& buffer, qsizetype from, qsizetype length)
{
    const auto* p = reinterpret_cast<const char16_t*>(buffer.utf16()) + from;
    return CandidateCache::keyOf(p, length, buffer.size() - from);
}

const char16_t* unitsOf(const QString& s, qsizetype from = 0)
{
    return reinterpret_cast<const char16_t*>(s.utf16()) + from;
}

TEST(CandidateCache, KeyDependsOnTheRunAlone)
{
    // Whatever follows the run, and whether it can be read in one step, makes no difference.
    struct Case {
        const char* name;
        QString a;
        qsizetype aFrom;
        QString b;
        qsizetype bFrom;
        qsizetype length;
    };
    const Case cases[] = {
        {"short run, different neighbours", "cat dog", 0, "cat fish and more", 0, 3},
        {"run at the very end of its buffer", "the cat", 4, "cat and so on", 0, 3},
        {"eight units exactly", "lighthou!", 0, "lighthouse", 0, 8},
        {"long run, end of buffer", "x lighthouses", 2, "lighthouses keepers", 0, 11},
        {"Latin-1 letters, end of buffer", QStringLiteral("x \u00e9t\u00e9"), 2,
         QStringLiteral("\u00e9t\u00e9 et hiver"), 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CandidateCache::Key a = keyIn(c.a, c.aFrom, c.length);
        const CandidateCache::Key b = keyIn(c.b, c.bFrom, c.length);
        EXPECT_EQ(a.head, b.head);
        EXPECT_EQ(a.check, b.check);
        EXPECT_EQ(a.length, b.length);
    }
}

TEST(CandidateCache, RemembersOutcomesOfDistinctRuns)
{
    // Runs that share their first eight characters, differ in length only, or differ in one
    // character (also in the kept rest of a long run, and in the top bit of a Latin-1 byte).
    const QString runs[] = {"a",
                            "ab",
                            "abc",
                            "abcdefgh",
                            "abcdefghi",
                            "abcdefghij",
                            "abcdefghik",
                            "abcdefgg",
                            "bbcdefgh",
                            "abcdefghijklmnop",
                            "abcdefghijklmnoq",
                            QString(64, u'q'),
                            QString(63, u'q') + u'r',
                            QStringLiteral("caf\u00e9"),
                            QStringLiteral("caf\u00ff"),
                            QStringLiteral("caf\u00e9-cr\u00e8me-br\u00fbl\u00e9e"),
                            QStringLiteral("caf\u00e9-cr\u00e8me-br\u00fbl\u00e9")};
    CandidateCache cache;
    // Each run unknown until put with its outcome, then found with it.
    const auto putAndFind = [&](qint32 firstOutcome) {
        qint32 outcome = firstOutcome;
        for (const QString& run : runs) {
            EXPECT_EQ(cache.find(unitsOf(run), keyIn(run, 0, run.size())), CandidateCache::kUnknown)
                << run.toStdString();
            cache.insert(unitsOf(run), keyIn(run, 0, run.size()), outcome++);
        }
        outcome = firstOutcome;
        for (const QString& run : runs)
            EXPECT_EQ(cache.find(unitsOf(run), keyIn(run, 0, run.size())), outcome++)
                << run.toStdString();
        EXPECT_EQ(cache.size(), qint32(std::size(runs)));
    };
    putAndFind(0);
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    // Cleared, it keeps its memory but nothing of the runs: each is unknown and takes a new
    // outcome, long runs too.
    putAndFind(100);
}

TEST(CandidateCache, KeepsEveryKindOfOutcome)
{
    // Dropped, left out by a list and counted runs, short and long: each is found as it was put.
    struct Case {
        const char* run;
        qint32 outcome;
    };
    const Case cases[] = {
        {"the", CandidateCache::kLeftOut},
        {"xx", CandidateCache::kDropped},
        {"counted", 7},
        {"extraordinarily", CandidateCache::kLeftOut},
        {"extraordinarin", CandidateCache::kDropped},
        {"extraordinarie", 9},
    };
    CandidateCache cache;
    for (const Case& c : cases) {
        const QString run = QString::fromLatin1(c.run);
        cache.insert(unitsOf(run), keyIn(run, 0, run.size()), c.outcome);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        const QString run = QString::fromLatin1(c.run);
        EXPECT_EQ(cache.find(unitsOf(run), keyIn(run, 0, run.size())), c.outcome);
    }
}

TEST(CandidateCache, GrowsAndStopsAtItsLimit)
{
    CandidateCache cache;
    const auto runOf = [](qint32 i) { return QStringLiteral("w%1").arg(i); };
    for (qint32 i = 0; i < CandidateCache::kMaxRuns + 100; ++i) {
        const QString run = runOf(i);
        cache.insert(unitsOf(run), keyIn(run, 0, run.size()), i + 1);
    }
    EXPECT_EQ(cache.size(), CandidateCache::kMaxRuns);
    for (qint32 i : {0, 1, 5000, CandidateCache::kMaxRuns - 1}) {
        const QString run = runOf(i);
        EXPECT_EQ(cache.find(unitsOf(run), keyIn(run, 0, run.size())), i + 1);
    }
    // Runs past the limit are simply not remembered.
    const QString late = runOf(CandidateCache::kMaxRuns + 50);
    EXPECT_EQ(cache.find(unitsOf(late), keyIn(late, 0, late.size())), CandidateCache::kUnknown);
}

} // namespace
