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

private:
    void focus_window_changed(QWindow* window);

    QPointer<QWindow> m_current;
    QPointer<QWindow> m_previous;
};

} // namespace ruskel
