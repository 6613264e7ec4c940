// SPDX-License-Identifier: MIT
#pragma once
// Long loops (the loaders, the work-table rebuild) offer to yield after every item. Letting the
// window events run that often costs far more than the items themselves, since every yield may
// repaint the progress window; the pacer lets them run at most once a frame.

#include <chrono>
#include <functional>
#include <utility>

namespace ruskel {

class YieldPacer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds frame{16};

    // The coarse clock: the loops offer a yield after every contact, where the precise clock
    // would cost as much as the contact itself; its resolution of a few milliseconds is well
    // inside a frame.
    [[nodiscard]] static std::chrono::steady_clock::time_point coarse_now();

    explicit YieldPacer(Clock clock = &coarse_now) : m_clock(std::move(clock)), m_last(m_clock()) {}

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
    Clock m_clock;
    std::chrono::steady_clock::time_point m_last;
    bool m_held_back = false;
};

} // namespace ruskel
