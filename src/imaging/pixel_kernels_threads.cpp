#include "imaging/pixel_kernels_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace pixel_kernels {
namespace {

// Row workers: a few threads, started on first use and kept until the
// program ends, that share out the rows of one kernel call. One call runs at
// a time; the calling thread works along. When the caller runs out of rows,
// helpers that have not joined yet (on a busy machine they may wake late)
// are no longer waited for.

class ROW_WORKERS {
public:
    using BODY = ROW_BODY;

    static ROW_WORKERS& shared() {
        static ROW_WORKERS workers;
        return workers;
    }

    ROW_WORKERS(const ROW_WORKERS&) = delete;
    ROW_WORKERS& operator=(const ROW_WORKERS&) = delete;

    ~ROW_WORKERS() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Runs body over [0, count) in chunks of rows on up to `threads` threads
    // (the caller included). An exception from a chunk is passed on here.
    void run(int count, unsigned threads, const BODY& body) {
        const unsigned helpers = std::min<unsigned>(threads > 0 ? threads - 1 : 0, threads_.size());
        if (helpers == 0 || count < 2) {
            if (count > 0) body(0, count);
            return;
        }
        std::lock_guard one_call(run_mutex_);
        {
            std::lock_guard lock(mutex_);
            body_ = &body;
            count_ = count;
            chunk_ = std::max(1, count / static_cast<int>((helpers + 1) * 8));
            next_.store(0);
            failure_ = nullptr;
            helpers_wanted_ = helpers;
            open_ = true;
            ++generation_;
        }
        wake_.notify_all();
        take_chunks();
        std::unique_lock lock(mutex_);
        open_ = false;
        done_.wait(lock, [&] { return helpers_working_ == 0; });
        body_ = nullptr;
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    ROW_WORKERS() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i + 1 < cores; ++i) threads_.emplace_back([this, i] { work(i); });
    }

    void work(unsigned index) {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            if (index >= helpers_wanted_ || !open_) continue;
            ++helpers_working_;
            lock.unlock();
            take_chunks();
            lock.lock();
            if (--helpers_working_ == 0) done_.notify_one();
        }
    }

    void take_chunks() {
        for (;;) {
            const int first = next_.fetch_add(chunk_);
            if (first >= count_) return;
            try {
                (*body_)(first, std::min(count_, first + chunk_));
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
            }
        }
    }

    std::mutex run_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const BODY* body_ = nullptr;
    int count_ = 0;
    int chunk_ = 1;
    std::atomic<int> next_{0};
    std::exception_ptr failure_;
    std::uint64_t generation_ = 0;
    unsigned helpers_wanted_ = 0;
    unsigned helpers_working_ = 0;
    bool open_ = false;  // helpers may still join the current call
    bool stopping_ = false;
};

// Below this many result pixels a kernel stays on the calling thread: waking
// the workers would cost more than it saves.
constexpr std::int64_t pixels_worth_sharing = 64 * 1024;

}  // namespace

void for_row_chunks(int rows, std::int64_t pixels, unsigned threads, const ROW_BODY& body) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    if (pixels < pixels_worth_sharing) threads = 1;
    if (threads == 1) {
        if (rows > 0) body(0, rows);
        return;
    }
    ROW_WORKERS::shared().run(rows, threads, body);
}

}  // namespace pixel_kernels
