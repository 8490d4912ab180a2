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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CandidateCache::Key a = keyIn(c.a, c.aFrom, c.length);
        const CandidateCache::Key b = keyIn(c.b, c.bFrom, c.length);
        EXPECT_EQ(a.lo, b.lo);
        EXPECT_EQ(a.hi, b.hi);
        EXPECT_EQ(a.hash, b.hash);
        EXPECT_EQ(a.length, b.length);
    }
}

TEST(CandidateCache, RemembersOutcomesOfDistinctRuns)
{
    // Runs that share their first eight units, differ in length only, or differ in one unit.
    const QString runs[] = {"a",
                            "ab",
                            "abc",
                            "abcdefgh",
                            "abcdefghi",
                            "abcdefghij",
                            "abcdefghik",
                            "abcdefgg",
                            "bbcdefgh",
                            QString(64, u'q'),
                            QString(63, u'q') + u'r',
                            QStringLiteral("caf\u00e9"),
                            QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2")};
    CandidateCache cache;
    qint32 outcome = 0;
    for (const QString& run : runs) {
        EXPECT_EQ(cache.find(unitsOf(run), keyIn(run, 0, run.size())), CandidateCache::kUnknown)
            << run.toStdString();
        cache.insert(unitsOf(run), keyIn(run, 0, run.size()), outcome++);
    }
    outcome = 0;
    for (const QString& run : runs)
        EXPECT_EQ(cache.find(unitsOf(run), keyIn(run, 0, run.size())), outcome++)
            << run.toStdString();
    EXPECT_EQ(cache.size(), qint32(std::size(runs)));

    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.find(unitsOf(runs[4]), keyIn(runs[4], 0, runs[4].size())),
              CandidateCache::kUnknown);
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
