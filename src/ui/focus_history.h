// SPDX-License-Identifier: MIT
#pragma once
// Which window had the focus before the current one, as the windowing system reported it: a
// window of the program, one of its message boxes, or none (another program had the focus).
// The windows use it to tell an activation in the program's sense, a move between the
// program's own windows, from the activation that follows a message box or a return from
// another program.

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace ruskel {

class FocusHistory : public QObject {
public:
    FocusHistory();

    // The window that had the focus before `window` got it. Qt delivers a window's activation
    // before it reports the new focus window, so while that activation runs the current entry
    // may still be the window before; either order gives the same answer.
    QWindow* focus_before(const QWindow* window) const;

    // One of the program's windows has closed. When it had the focus, the window system moves
    // the focus on to another window, and that move comes from the closed window although the
    // window system may report no window in between and the closed window may be gone by then.
    void program_window_closed(const QWindow* window);
    // Whether the focus came to `window` from a program window that closed while it had the
    // focus. Either order of activation and report gives the same answer, as above.
    bool came_from_closed_window(const QWindow* window) const;

private:
    void focus_window_changed(QWindow* window);

    QPointer<QWindow> m_current;
    QPointer<QWindow> m_previous;
    // A program window closed while it had the focus, and no window has had the focus since.
    bool m_leaving_closed_window = false;
    // The current focus window got the focus from a program window that closed.
    bool m_current_from_closed_window = false;
};

} // namespace ruskel
