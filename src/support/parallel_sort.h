#pragma once

#include "support/parallel_for.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// A sort on several threads: the items are cut into one part per thread, the parts sorted side
// by side and then merged pairwise, every merge itself cut into pieces for the threads. Where no
// two items are equal the result is the one order there is, as from std::sort; equal items end
// up in an order of their own (std::sort's is not defined either).

namespace parallel_sort_detail {

// How many of the first k items of the merge of a and b (a first among equals) come from a.
template <typename T, typename Less>
size_t takenFromFirst(const T* a, size_t na, const T* b, size_t nb, size_t k, const Less& less)
{
    size_t lo = k > nb ? k - nb : 0;
    size_t hi = std::min(k, na);
    while (lo < hi) {
        const size_t i = lo + (hi - lo) / 2;
        const size_t j = k - i;
        // a[i] goes before b[j - 1]: more of the first k come from a.
        if (j > 0 && !less(b[j - 1], a[i]))
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

} // namespace parallel_sort_detail

template <typename T, typename Less>
void parallelSort(std::vector<T>& items, const Less& less, int threads)
{
    const size_t n = items.size();
    const size_t parts = size_t(std::max(threads, 1));
    if (parts <= 1 || n < 2 * parts) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> bounds(parts + 1);
    for (size_t p = 0; p <= parts; ++p)
        bounds[p] = n * p / parts;
    runTasks(int(parts), parts, [&](size_t p) {
        std::sort(items.begin() + std::ptrdiff_t(bounds[p]),
                  items.begin() + std::ptrdiff_t(bounds[p + 1]), less);
    });

    std::vector<T> other(n);
    T* from = items.data();
    T* to = other.data();
    for (; bounds.size() > 2; std::swap(from, to)) {
        // Each pair of neighbouring runs becomes one; a run left alone is copied as it is.
        struct Piece {
            size_t aBegin, aEnd, bBegin, bEnd, out;
        };
        std::vector<Piece> pieces;
        std::vector<size_t> merged;
        const size_t pairs = (bounds.size() - 1) / 2;
        const size_t piecesPerPair = std::max<size_t>(1, (parts + pairs - 1) / pairs);
        for (size_t r = 0; r + 1 < bounds.size(); r += 2) {
            merged.push_back(bounds[r]);
            const size_t a = bounds[r];
            const size_t m = bounds[r + 1];
            const size_t b = r + 2 < bounds.size() ? bounds[r + 2] : m;
            const size_t na = m - a;
            const size_t nb = b - m;
            size_t prevI = 0;
            for (size_t q = 1; q <= piecesPerPair; ++q) {
                const size_t k = (na + nb) * q / piecesPerPair;
                const size_t i =
                    q == piecesPerPair
                        ? na
                        : parallel_sort_detail::takenFromFirst(from + a, na, from + m, nb, k, less);
                const size_t prevK = (na + nb) * (q - 1) / piecesPerPair;
                pieces.push_back({a + prevI, a + i, m + (prevK - prevI), m + (k - i), a + prevK});
                prevI = i;
            }
        }
        merged.push_back(n);
        runTasks(int(parts), pieces.size(), [&](size_t p) {
            const Piece& c = pieces[p];
            std::merge(from + c.aBegin, from + c.aEnd, from + c.bBegin, from + c.bEnd, to + c.out,
                       less);
        });
        bounds.swap(merged);
    }
    if (from != items.data())
        items.swap(other);
}
