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
    // No window in between (the gap after the closed window lost the focus) keeps the move open.
    if (window == nullptr)
        return;
    m_current_from_closed_window = m_leaving_closed_window;
    m_leaving_closed_window = false;
}

void FocusHistory::program_window_closed(const QWindow* window) {
    if (window != nullptr && window == m_current)
        m_leaving_closed_window = true;
}

bool FocusHistory::came_from_closed_window(const QWindow* window) const {
    return m_current == window ? m_current_from_closed_window : m_leaving_closed_window;
}

QWindow* FocusHistory::focus_before(const QWindow* window) const {
    return m_current == window ? m_previous.data() : m_current.data();
}

} // namespace ruskel
