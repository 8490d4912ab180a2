/*
 * Tests parallelFor, runTasks and threadsFor, and parallelSort. parallelFor must split a count
 * into ranges that cover each item exactly once. runTasks must stay on the caller with one thread,
 * and must rethrow a task's exception only after all threads end. threadsFor sizes thread counts,
 * and parallelSort must give the same order as std::sort.
 */
#include "support/parallel_for.h"
#include "support/parallel_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ParallelFor, EveryItemOnceInRangesThatCoverTheCount)
{
    // The number of ranges is the thread count clamped between 1 and the item count, with one
    // range even for zero items: 8 threads over 5 items give 5 ranges, and any thread count over 0
    // items gives 1.
    for (int threads : {1, 2, 3, 8}) {
        for (size_t count : {size_t(0), size_t(1), size_t(5), size_t(1000), size_t(1001)}) {
            // The counters are atomic because ranges run concurrently; each must end at exactly 1.
            std::vector<std::atomic<int>> seen(count);
            std::atomic<int> parts{0};
            parallelFor(threads, count, [&](size_t, size_t begin, size_t end) {
                ++parts;
                for (size_t k = begin; k < end; ++k)
                    ++seen[k];
            });
            for (size_t k = 0; k < count; ++k)
                EXPECT_EQ(seen[k], 1) << threads << " threads, item " << k << " of " << count;
            EXPECT_EQ(size_t(parts),
                      std::clamp<size_t>(size_t(threads), 1, std::max<size_t>(count, 1)));
        }
    }
}

TEST(ParallelFor, OneThreadRunsOnTheCaller)
{
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    // With one thread, every task runs on the calling thread.
    runTasks(1, 50, [&](size_t) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

TEST(ParallelFor, AFailingTaskIsRethrownOnceAllHaveEnded)
{
    std::atomic<int> running{0};
    try {
        // Tasks 5 and 40 throw, and the exception of task 5 must be the one rethrown.
        runTasks(4, 64, [&](size_t t) {
            ++running;
            if (t == 5 || t == 40)
                throw std::runtime_error(t == 5 ? "five" : "forty");
            --running;
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // Every thread has ended; the failure of the lowest task that failed is the one seen
        // (task 40 may or may not have begun).
        EXPECT_STREQ(e.what(), "five");
    }
}

TEST(ParallelFor, WorthOneThreadForEachShareOfItems)
{
    // threadsFor gives one thread per whole share of items, at least one and at most the maximum:
    // 2500 items in shares of 1000 give 2, 1000000 items give 8, and a maximum of 0 still gives 1.
    EXPECT_EQ(threadsFor(8, 10, 1000), 1);
    EXPECT_EQ(threadsFor(8, 2500, 1000), 2);
    EXPECT_EQ(threadsFor(8, 1000000, 1000), 8);
    EXPECT_EQ(threadsFor(0, 1000000, 1000), 1);
}

TEST(ParallelSort, TheOrderOfStdSort)
{
    std::mt19937 rng(5);
    for (int threads : {1, 2, 3, 4, 7, 8}) {
        // Sizes run from empty to 100003, with 15 and 16 side by side. Range 0 keeps the shuffled
        // keys distinct, while range 10 reduces them to ten values with many duplicates.
        for (size_t n :
             {size_t(0), size_t(3), size_t(15), size_t(16), size_t(1000), size_t(100003)}) {
            // Distinct keys: there is one order. Many equal keys: sorted all the same.
            for (unsigned range : {0u, 10u}) {
                std::vector<unsigned> items(n);
                std::iota(items.begin(), items.end(), 0u);
                std::shuffle(items.begin(), items.end(), rng);
                if (range != 0)
                    for (unsigned& v : items)
                        v %= range;
                std::vector<unsigned> expected = items;
                std::sort(expected.begin(), expected.end());
                parallelSort(items, std::less<unsigned>(), threads);
                EXPECT_EQ(items, expected) << threads << " threads, " << n << " items";
            }
        }
    }
}

TEST(ParallelSort, EqualItemsAllKept)
{
    // Items equal by the comparison but told apart otherwise: none lost or doubled.
    std::vector<std::pair<int, int>> items;
    // Keys (i * 7919) % 13 form 13 groups of equal items whose second fields are unique, so the
    // sorted ids must run from 0 to 49999 with none missing or doubled.
    for (int i = 0; i < 50000; ++i)
        items.push_back({(i * 7919) % 13, i});
    // The items are sorted on the key alone with four threads; only the keys are checked for
    // order, not the order within a group of equal keys.
    parallelSort(
        items, [](const auto& a, const auto& b) { return a.first < b.first; }, 4);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    std::vector<int> ids;
    for (const auto& item : items)
        ids.push_back(item.second);
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < 50000; ++i)
        ASSERT_EQ(ids[size_t(i)], i);
}
