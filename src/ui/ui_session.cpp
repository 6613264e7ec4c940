// SPDX-License-Identifier: MIT
#include "ui/ui_session.h"

#include "ui/callsign_window.h"
#include "ui/city_code_window.h"
#include "ui/condition_dialog.h"
#include "ui/detail_window.h"
#include "ui/focus_history.h"
#include "ui/program_window.h"
#include "ui/progress_window.h"
#include "ui/window_layout.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

struct BoxButton {
    QMessageBox::StandardButton button;
    QString text;
    BoxAnswer answer;
};

// The buttons of a box, first button first, with the captions of a Japanese system.
std::pair<BoxButton, std::optional<BoxButton>> buttons_of(BoxButtons buttons) {
    const BoxButton ok{QMessageBox::Ok, u"OK"_s, BoxAnswer::Ok};
    switch (buttons) {
    case BoxButtons::OkCancel:
        return {ok, BoxButton{QMessageBox::Cancel, u"キャンセル"_s, BoxAnswer::Cancel}};
    case BoxButtons::YesNo:
        return {BoxButton{QMessageBox::Yes, u"はい(&Y)"_s, BoxAnswer::Yes},
                BoxButton{QMessageBox::No, u"いいえ(&N)"_s, BoxAnswer::No}};
    case BoxButtons::Ok:
        break;
    }
    return {ok, std::nullopt};
}

} // namespace

namespace {

// How a window of the program is created and loaded.
struct WindowType {
    ProgramWindow* (*create)(UiSession&);
};

template <class Window>
constexpr WindowType window_type{
    [](UiSession& session) -> ProgramWindow* { return new Window(session); }};

constexpr std::array<WindowType, window_count> window_types{
    window_type<CallsignWindow>, window_type<DetailWindow>, window_type<ConditionDialog>,
    window_type<CityCodeWindow>, window_type<ProgressWindow>};

size_t slot(int number) {
    return static_cast<size_t>(number - 1);
}

bool valid_window(int number) {
    return number >= 1 && number <= window_count;
}

// A window closed earlier that is loaded again instead of a new one. A window deleted on close
// may still exist, waiting for its deletion, and is never used again.
bool is_kept_window(const ProgramWindow* window) {
    return window != nullptr && window->kept_when_closed();
}

} // namespace

UiSession::UiSession(AppData& data)
    : m_data(data), m_focus_history(std::make_unique<FocusHistory>()) {}

UiSession::~UiSession() {
    // The windows refer to this session; none may outlive it.
    for (QPointer<ProgramWindow>& w : m_windows)
        delete w.data();
}

namespace {

// Space a box has beside its text: its margins and the icon column.
constexpr int box_frame_beside_text = 20;

// QMessageBox wraps every line wider than about 500 pixels; the program's notices are laid out
// line by line, so the box is made wide enough for its longest line (as far as the screen
// allows). It is also wide enough for its caption, which the window manager would shorten
// otherwise.
void fit_box_width(QMessageBox& box, const QString& text, const QString& caption) {
    const QFontMetrics metrics(box.font());
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line) + 8);
    widest = std::max(widest, caption_width_needed(caption, box) - box_frame_beside_text);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        widest = std::min(widest, screen->availableGeometry().width() - 120);
    box.setStyleSheet(u"QLabel#qt_msgbox_label { min-width: %1px; }"_s.arg(widest));
}

} // namespace

BoxAnswer UiSession::message_box(const QString& text, BoxButtons buttons, bool exclamation,
                                 const QString& caption) {
    show_progress_count();
    QMessageBox box;
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    const QString shown = label_shown_text(text);
    box.setText(shown);
    fit_box_width(box, shown, caption);
    box.setIcon(exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);

    const auto [first, second] = buttons_of(buttons);
    QPushButton* first_button = box.addButton(first.button);
    first_button->setText(first.text);
    QAbstractButton* second_button = nullptr;
    if (second) {
        second_button = box.addButton(second->button);
        second_button->setText(second->text);
    }
    // Enter answers the first button, Escape the second (the only one in an OK box).
    box.setDefaultButton(first_button);
    box.setEscapeButton(second_button != nullptr ? second_button : first_button);
    box.exec();
    if (second && box.clickedButton() == second_button)
        return second->answer;
    return first.answer;
}

void UiSession::yield() {
    show_progress_count();
    QCoreApplication::processEvents();
}

void UiSession::show_progress_count() const {
    if (const ProgressWindow* shown = progress())
        shown->show_count();
}

void UiSession::end_process(int exit_code) {
    if (m_data.instance_lock)
        m_data.instance_lock->release();
    // Ends here, without returning to the event loop: no further window event runs, and no
    // window is destroyed half-way through its own handler.
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

CallsignWindow* UiSession::callsign() const {
    return static_cast<CallsignWindow*>(window(callsign_window));
}
DetailWindow* UiSession::detail() const {
    return static_cast<DetailWindow*>(window(detail_window));
}
ConditionDialog* UiSession::dialog() const {
    return static_cast<ConditionDialog*>(window(condition_window));
}
CityCodeWindow* UiSession::city_code() const {
    return static_cast<CityCodeWindow*>(window(city_window));
}
ProgressWindow* UiSession::progress() const {
    return static_cast<ProgressWindow*>(window(progress_window));
}

ProgramWindow* UiSession::window(int number) const {
    return valid_window(number) ? m_windows[slot(number)].data() : nullptr;
}

bool UiSession::window_loaded(int number) const {
    const ProgramWindow* w = window(number);
    return w != nullptr && w->is_loaded();
}

void UiSession::windows_changed() {
    for (const QPointer<ProgramWindow>& w : m_windows) {
        if (w != nullptr && w->is_loaded())
            w->on_windows_changed();
    }
}

void UiSession::list_contacts_of_code(const QString& code) {
    // A callsign window that is not loaded opens first. The focus does not come back to the
    // city-code window in between: activations arrive after this call, and that window's own
    // activation would cancel the hand-over.
    const bool opened_now = !window_loaded(callsign_window);
    if (opened_now)
        load_window(callsign_window);
    if (CallsignWindow* w = callsign())
        w->list_contacts_of_code(code, opened_now);
}

QWindow* UiSession::focus_before(const QWindow* window) const {
    return m_focus_history->focus_before(window);
}

bool UiSession::focus_came_from_closed_window(const QWindow* window) const {
    return m_focus_history->came_from_closed_window(window);
}

void UiSession::program_window_closed(const QWindow* window) {
    m_focus_history->program_window_closed(window);
    windows_changed();
}

bool UiSession::window_enabled(int window_number) {
    const QWidget* w = window(window_number);
    return w != nullptr && w->isEnabled();
}

// Disabling a window takes the focus from its controls; enabled again, the window gives it back
// to the control that had it (the keyword box a search was started from), unless a control has
// taken it meanwhile.
void UiSession::set_window_enabled(int window_number, bool enabled) {
    QWidget* w = window(window_number);
    if (w == nullptr)
        return;
    QPointer<QWidget>& focus = m_focus_when_disabled[slot(window_number)];
    if (!enabled) {
        if (w->isEnabled())
            focus = w->focusWidget();
        w->setEnabled(false);
        return;
    }
    w->setEnabled(true);
    if (focus != nullptr && w->focusWidget() == nullptr && focus->window() == w &&
        focus->isEnabled() && focus->isVisible()) {
        // A keyword box the focus comes back to is ready for a new keyword.
        if (auto* box = qobject_cast<QLineEdit*>(focus.data()))
            focus_with_text_selected(*box);
        else
            focus->setFocus();
    }
    focus = nullptr;
}

// Under the progress window a window is disabled as always, but not painted so: its updates
// are off until it is enabled again, and then one paint shows it enabled with what the
// operation put into it (the list of a search). Disabled and enabled again with updates on, it
// would be painted twice, greyed and back, for every search.
void UiSession::hold_window_input(int window_number) {
    QWidget* w = window(window_number);
    if (w == nullptr)
        return;
    w->setUpdatesEnabled(false);
    set_window_enabled(window_number, false);
}

void UiSession::release_window_input(int window_number, bool enabled) {
    QWidget* w = window(window_number);
    if (w == nullptr)
        return;
    set_window_enabled(window_number, enabled);
    w->setUpdatesEnabled(true);
    // Painted here, at once: the updates asked for meanwhile were dropped, and an update
    // request that came while updates were off leaves the window waiting for one that never
    // comes.
    w->repaint();
}

void UiSession::load_window(int window_number) {
    if (!valid_window(window_number) || window_loaded(window_number))
        return;
    // The window is in its slot before its load handling runs, so that the handling (and what it
    // calls, such as the progress driver) finds it by number.
    ProgramWindow* w = window(window_number);
    if (!is_kept_window(w)) {
        w = window_types[slot(window_number)].create(*this);
        m_windows[slot(window_number)] = w;
    }
    w->load();
    windows_changed();
}

void UiSession::close_window(int window_number) {
    if (!window_loaded(window_number))
        return;
    ProgramWindow* w = window(window_number);
    if (is_kept_window(w))
        w->close_and_keep();
    else
        w->close();
}

void UiSession::store_window_layout(int window_number) {
    if (window_loaded(window_number))
        window(window_number)->store_layout();
}

void UiSession::set_progress_caption(const QString& caption) {
    if (ProgressWindow* shown = progress())
        shown->setWindowTitle(caption);
}

void UiSession::set_progress_label(int label, const QString& text) {
    if (ProgressWindow* shown = progress())
        shown->set_label(label, text);
}

void UiSession::focus_keyword_box() {
    if (CallsignWindow* window = callsign())
        window->focus_keyword_box();
}

} // namespace ruskel
