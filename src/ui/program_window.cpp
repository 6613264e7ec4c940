// SPDX-License-Identifier: MIT
#include "ui/program_window.h"

#include "app/end_proc.h"
#include "ui/twips.h"
#include "ui/ui_session.h"
#include "ui/window_layout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace ruskel {

ProgramWindow::ProgramWindow(UiSession& session, int number, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_session(session), m_number(number) {
    // Qt deletes a closed window with deleteLater(): from the event loop, once no handler of
    // the window runs any more.
    setAttribute(Qt::WA_DeleteOnClose);
}

void ProgramWindow::keep_when_closed() {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

AppData& ProgramWindow::data() {
    return m_session.data();
}

bool ProgramWindow::numbered() const {
    return m_number >= 1 && m_number <= window_count;
}

void ProgramWindow::store_layout() {
    if (numbered())
        store_window_place(*this, data().settings.form_layout.row(m_number));
}

void ProgramWindow::set_loaded_flag(bool loaded) {
    m_loaded = loaded;
    m_activating = false;
}

void ProgramWindow::set_loaded() {
    set_loaded_flag(true);
}

void ProgramWindow::on_activate() {
    if (!m_loaded || m_activating)
        return;
    m_activating = true;
    activate();
    m_activating = false;
}

bool ProgramWindow::unload() {
    const QString question = last_window_quit_question();
    const int other_main = m_number == callsign_window ? city_window : callsign_window;
    // The quit question comes first: a No leaves the window open with nothing changed. Going on
    // closing after No would end the process without the termination sequence, so the state
    // file would not be written.
    if (!question.isEmpty() && !m_session.window_loaded(other_main) &&
        data().app_stage != RunStage::terminating) {
        // Yes ends the program inside this call; it returns only on No.
        end_proc(data(), m_session, question, EndMode::ask_quit);
        return false;
    }
    if (!on_unload())
        return false;
    set_loaded_flag(false);
    store_layout();
    return true;
}

QPushButton* ProgramWindow::add_button(const QString& caption, int left, int top, int width,
                                       const std::function<void()>& on_click) {
    auto* button = new QPushButton(caption, this);
    place_twips(button, left, top, width, 336);
    connect(button, &QPushButton::clicked, this, on_click);
    m_buttons.push_back(button);
    return button;
}

// The width stays the row's; the list takes the height, the button row follows it, and a client
// area below the minimum snaps back to the last accepted height.
void ProgramWindow::fit_list_and_buttons(QWidget* list, const ResizeRule& rule) {
    ResizableControls controls{list, {}};
    for (QPushButton* button : m_buttons)
        controls.buttons.append(button);
    apply_resize_rule(*this, rule, data().settings.form_layout.row(m_number), controls);
}

void ProgramWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_to_size();
}

bool ProgramWindow::activation_from_program_window(const QWindow* from) const {
    if (from == nullptr)
        return false;
    for (int w = 1; w <= window_count; ++w) {
        const QWidget* other = m_session.window(w);
        if (other != nullptr && other != this && other->windowHandle() == from)
            return true;
    }
    return false;
}

void ProgramWindow::on_window_activate() {
    // A disabled window (behind the condition dialog or the progress window) takes no part: the
    // window manager may still give it the focus, but its activation handling would enable it
    // while the window that disabled it is open.
    if (!isEnabled()) {
        bring_forward_the_disabling_window();
        return;
    }
    if (!activation_from_program_window(m_session.focus_before(windowHandle())) &&
        !m_session.focus_came_from_closed_window(windowHandle()))
        return;
    // After Qt's delivery of the activation has finished; dropped if the window is gone.
    QMetaObject::invokeMethod(
        this, [this] { on_activate(); }, Qt::QueuedConnection);
}

// As a click on a window behind a modal dialog does elsewhere: the dialog comes to the front
// (and takes the focus); the progress window only comes to the front, it never takes the focus.
void ProgramWindow::bring_forward_the_disabling_window() {
    for (const int w : {condition_window, progress_window}) {
        QWidget* other = m_session.window(w);
        if (other == nullptr || other == this || !other->isVisible())
            continue;
        other->raise();
        if (w == condition_window)
            other->activateWindow();
        return;
    }
}

bool ProgramWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        on_window_activate();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            m_normal_frame_offset = geometry().topLeft() - pos();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ProgramWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    Qt::WindowStates refused;
    if (!(windowFlags() & Qt::WindowMaximizeButtonHint))
        refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(windowFlags() & Qt::WindowMinimizeButtonHint))
        refused |= Qt::WindowMinimized;
    if (!(windowState() & refused))
        return;
    // Back to the normal state after the window system has finished the change it reported.
    QMetaObject::invokeMethod(
        this, [this, refused] { setWindowState(windowState() & ~refused); }, Qt::QueuedConnection);
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
    if (event->spontaneous() && !user_may_close()) {
        event->ignore();
        return;
    }
    // The close box of a window behind the condition dialog or the progress window: the window
    // manager offers it although the window is disabled, and closing a main window there would
    // end the program, or leave the dialog without its window, in the middle of the operation.
    if (event->spontaneous() && !isEnabled()) {
        event->ignore();
        bring_forward_the_disabling_window();
        return;
    }
    if (!unload()) {
        event->ignore();
        return;
    }
    // The window that gets the focus next gets it from this one, a window of the program.
    m_session.program_window_closed(windowHandle());
    event->accept();
}

void ProgramWindow::close_and_keep() {
    if (!unload())
        return;
    m_session.program_window_closed(windowHandle());
    hide();
}

void ProgramWindow::showEvent(QShowEvent* event) {
    // Enter on a focused button presses it, as Space does (a plain window's buttons otherwise
    // take Enter only inside a dialog).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // Labels show texts from the files (remarks, names, paths) exactly as stored: a remark
    // such as <b>x</b> is text, not markup.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    QWidget::showEvent(event);
}

void make_typed_text_stay(QComboBox& box) {
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    // After setEditable, which gives the box a completer of its own.
    box.setCompleter(nullptr);
}

void focus_with_text_selected(QLineEdit& box) {
    box.setFocus(Qt::OtherFocusReason);
    box.selectAll();
}

void set_label_text_with_tooltip_when_cut(QLabel& label, const QString& text) {
    label.setText(text);
    const QFontMetrics metrics(label.font());
    const QRect room = label.contentsRect();
    const QStringList lines = text.split(u'\n');
    bool cut = static_cast<int>(lines.size()) * metrics.lineSpacing() > room.height() + 1;
    for (const QString& line : lines)
        cut = cut || metrics.horizontalAdvance(line) > room.width();
    label.setToolTip(cut ? text : QString());
}

} // namespace ruskel
