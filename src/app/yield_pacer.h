// SPDX-License-Identifier: MIT
#pragma once
// Long loops (the loaders, the work-table rebuild) offer to yield after every item. Letting the
// window events run that often costs far more than the items themselves, since every yield may
// repaint the progress window; the pacer lets them run at most once a frame.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace ruskel {

// The time as a thread of its own reads it every tick. The loops offer a yield after every
// contact, 600,000 times while a log of 300,000 contacts loads; reading the time the thread
// left costs a fraction of asking the system each time (even for its coarse clock), and a tick
// is well inside a frame.
class TickingClock {
public:
    static constexpr std::chrono::milliseconds tick{1};

    // Starts the thread; throws std::system_error when no thread can be started.
    TickingClock();
    ~TickingClock();
    TickingClock(const TickingClock&) = delete;
    TickingClock& operator=(const TickingClock&) = delete;

    [[nodiscard]] std::chrono::steady_clock::time_point now() const {
        return std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(m_now.load(std::memory_order_relaxed)));
    }

private:
    void publish();
    void run();

    std::atomic<std::chrono::steady_clock::rep> m_now{};
    std::mutex m_mutex;
    std::condition_variable m_stop_asked;
    bool m_stop = false;
    std::thread m_thread;
};

class YieldPacer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds frame{16};

    // The coarse monotonic clock: what the pacer reads when no thread can be started for the
    // ticking clock. Its resolution of a few milliseconds is well inside a frame.
    [[nodiscard]] static std::chrono::steady_clock::time_point coarse_now();

    // Paced by the ticking clock (by the coarse clock when no thread can be started).
    YieldPacer();
    // Paced by `clock` (a test moves it by hand).
    explicit YieldPacer(Clock clock);

    // Whether a yield offered now is to run: true once a frame has passed since the last
    // yield, and the next frame then starts. An offer held back is remembered.
    [[nodiscard]] bool offer();
    // The caller yielded on its own (at the start or the end of a stage): a new frame starts
    // and nothing is held back any more.
    void yielded();
    // Whether an offer was held back since the last yield, so that what the window shows may
    // be older than the state of the work.
    [[nodiscard]] bool held_back() const { return m_held_back; }

private:
    [[nodiscard]] std::chrono::steady_clock::time_point now() const {
        return m_ticking ? m_ticking->now() : m_clock();
    }

    std::unique_ptr<TickingClock> m_ticking;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_last;
    bool m_held_back = false;
};

} // namespace ruskel
