#pragma once
// Sharing the rows of one kernel call among a few worker threads. The
// workers start on first use and live until the program ends; the calling
// thread works along. Results never depend on how the rows were shared.
#include <cstdint>
#include <functional>

namespace pixel_kernels {

using ROW_BODY = std::function<void(int first, int last)>;

// Runs body over the rows [0, rows) in chunks on up to `threads` threads (0:
// one per core). Work of fewer than about 64 K pixels stays on the calling
// thread. An exception thrown by a chunk is passed on to the caller.
void for_row_chunks(int rows, std::int64_t pixels, unsigned threads, const ROW_BODY& body);

}  // namespace pixel_kernels
