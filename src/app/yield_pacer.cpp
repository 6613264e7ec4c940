// SPDX-License-Identifier: MIT
#include "app/yield_pacer.h"

#include <time.h>

namespace ruskel {

std::chrono::steady_clock::time_point YieldPacer::coarse_now() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
        return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) +
                                                 std::chrono::nanoseconds(now.tv_nsec));
}

bool YieldPacer::offer() {
    const auto now = m_clock();
    if (now - m_last < frame) {
        m_held_back = true;
        return false;
    }
    m_last = now;
    m_held_back = false;
    return true;
}

void YieldPacer::yielded() {
    m_last = m_clock();
    m_held_back = false;
}

} // namespace ruskel
