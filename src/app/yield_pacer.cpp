// SPDX-License-Identifier: MIT
#include "app/yield_pacer.h"

#include <system_error>
#include <time.h>

namespace ruskel {

TickingClock::TickingClock() {
    publish(); // the time is right before the thread's first tick
    m_thread = std::thread([this] { run(); });
}

TickingClock::~TickingClock() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_stop_asked.notify_one();
    m_thread.join();
}

void TickingClock::publish() {
    m_now.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                std::memory_order_relaxed);
}

void TickingClock::run() {
    std::unique_lock lock(m_mutex);
    while (!m_stop_asked.wait_for(lock, tick, [this] { return m_stop; }))
        publish();
}

std::chrono::steady_clock::time_point YieldPacer::coarse_now() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
        return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) +
                                                 std::chrono::nanoseconds(now.tv_nsec));
}

namespace {

std::unique_ptr<TickingClock> start_ticking_clock() {
    try {
        return std::make_unique<TickingClock>();
    } catch (const std::system_error&) {
        return nullptr; // no thread to spare: the coarse clock paces instead
    }
}

} // namespace

YieldPacer::YieldPacer() : m_ticking(start_ticking_clock()), m_clock(&coarse_now), m_last(now()) {}

YieldPacer::YieldPacer(Clock clock) : m_clock(std::move(clock)), m_last(now()) {}

bool YieldPacer::offer() {
    const auto at = now();
    if (at - m_last < frame) {
        m_held_back = true;
        return false;
    }
    m_last = at;
    m_held_back = false;
    return true;
}

void YieldPacer::yielded() {
    m_last = now();
    m_held_back = false;
}

} // namespace ruskel
