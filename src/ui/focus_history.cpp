// SPDX-License-Identifier: MIT
#include "ui/focus_history.h"

#include <QGuiApplication>

namespace ruskel {

FocusHistory::FocusHistory() {
    if (qGuiApp == nullptr)
        return;
    m_current = QGuiApplication::focusWindow();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &FocusHistory::focus_window_changed);
}

void FocusHistory::focus_window_changed(QWindow* window) {
    if (window == m_current)
        return;
    m_previous = m_current;
    m_current = window;
}

QWindow* FocusHistory::focus_before(const QWindow* window) const {
    return m_current == window ? m_previous.data() : m_current.data();
}

} // namespace ruskel
