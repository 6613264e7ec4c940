// SPDX-License-Identifier: MIT
#include "app/yield_pacer.h"

namespace ruskel {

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
