/*
 * Checks that for_row_chunks hands out the rows 0 to rows as half-open ranges that cover each row
 * once, stays on one call when the work is small, and passes an exception from a chunk on to its
 * caller.
 */
#include "imaging/pixel_kernels_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using pixel_kernels::for_row_chunks;

TEST(PixelKernelsThreads, EveryRowRunsExactlyOnce) {
    for (unsigned threads : {0u, 1u, 2u, 3u, 8u, 64u})
        for (int rows : {0, 1, 2, 7, 1000}) {
            // The counters are atomic because chunks may run at the same time; 0 rows gives an
            // empty vector.
            std::vector<std::atomic<int>> runs(rows);
            for_row_chunks(rows, 1 << 20, threads, [&](int first, int last) {
                for (int r = first; r < last; ++r) ++runs[r];
            });
            for (int r = 0; r < rows; ++r) ASSERT_EQ(1, runs[r]) << threads << " threads, row " << r;
        }
}

TEST(PixelKernelsThreads, SmallWorkStaysOnOneCall) {
    int calls = 0;
    for_row_chunks(100, 1000, 8, [&](int first, int last) {
        ++calls;
        EXPECT_EQ(0, first);
        EXPECT_EQ(100, last);
    });
    EXPECT_EQ(1, calls);
}

TEST(PixelKernelsThreads, ExceptionFromAChunkReachesTheCaller) {
    EXPECT_THROW(for_row_chunks(500, 1 << 20, 4,
                                [](int first, int last) {
                                    // Half-open ranges put row 250 in a single chunk, however the
                                    // 500 rows are divided.
                                    if (first <= 250 && 250 < last) throw std::runtime_error("row 250");
                                }),
                 std::runtime_error);
    // The workers serve the next call as before.
    std::atomic<int> rows{0};
    for_row_chunks(500, 1 << 20, 4, [&](int first, int last) { rows += last - first; });
    EXPECT_EQ(500, rows);
}
