// SPDX-License-Identifier: MIT
#include "ui/ui_session.h"

#include "ui/form1_callsign_window.h"
#include "ui/form2_detail_window.h"
#include "ui/form5_progress_window.h"
#include "ui/window_layout.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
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

UiSession::UiSession(AppData& data) : m_data(data) {}

UiSession::~UiSession() {
    // The windows refer to this session; none may outlive it.
    delete m_form1.data();
    delete m_form2.data();
    delete m_form5.data();
}

namespace {

// QMessageBox wraps every line wider than about 500 pixels; the program's notices are laid out
// line by line, so the box is made wide enough for its longest line (as far as the screen
// allows).
void keep_lines_whole(QMessageBox& box, const QString& text) {
    const QFontMetrics metrics(box.font());
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        widest = std::min(widest, screen->availableGeometry().width() - 120);
    box.setStyleSheet(u"QLabel#qt_msgbox_label { min-width: %1px; }"_s.arg(widest + 8));
}

} // namespace

BoxAnswer UiSession::message_box(const QString& text, BoxButtons buttons, bool exclamation,
                                 const QString& caption) {
    QMessageBox box;
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    const QString shown = label_shown_text(text);
    box.setText(shown);
    keep_lines_whole(box, shown);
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
    QCoreApplication::processEvents();
}

void UiSession::end_process(int exit_code) {
    if (m_data.instance_lock)
        m_data.instance_lock->release();
    // Ends here, without returning to the event loop: no further window event runs, and no
    // window is destroyed half-way through its own handler.
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

Form1* UiSession::form1() const {
    return m_form1;
}
Form2* UiSession::form2() const {
    return m_form2;
}
Form5* UiSession::form5() const {
    return m_form5;
}

QWidget* UiSession::window(int number) const {
    switch (number) {
    case callsign_window:
        return m_form1;
    case detail_window:
        return m_form2;
    case progress_window:
        return m_form5;
    default:
        // Windows 3 (search conditions) and 4 (city-code search) are not part of the program
        // yet: never loaded.
        return nullptr;
    }
}

bool UiSession::window_available(int number) {
    return number == callsign_window || number == detail_window || number == progress_window;
}

bool UiSession::window_enabled(int window_number) {
    const QWidget* w = window(window_number);
    return w != nullptr && w->isEnabled();
}

void UiSession::set_window_enabled(int window_number, bool enabled) {
    if (QWidget* w = window(window_number))
        w->setEnabled(enabled);
}

void UiSession::load_window(int window_number) {
    if (m_data.windows.form_loaded(window_number) == 1)
        return;
    switch (window_number) {
    case callsign_window:
        m_form1 = new Form1(*this);
        m_form1->form_load();
        break;
    case detail_window:
        m_form2 = new Form2(*this);
        m_form2->form_load();
        break;
    case progress_window:
        m_form5 = new Form5(*this);
        m_form5->form_load();
        break;
    default:
        break; // windows 3 and 4: see window()
    }
}

void UiSession::close_window(int window_number) {
    if (m_data.windows.form_loaded(window_number) != 1)
        return;
    if (QWidget* w = window(window_number))
        w->close();
}

void UiSession::store_window_layout(int window_number) {
    if (m_data.windows.form_loaded(window_number) != 1)
        return;
    switch (window_number) {
    case callsign_window:
        if (m_form1)
            m_form1->store_form_layout();
        break;
    case detail_window:
        if (m_form2)
            m_form2->store_form_layout();
        break;
    case progress_window:
        if (m_form5)
            m_form5->store_form_layout();
        break;
    default:
        break; // windows 3 and 4: see window()
    }
}

void UiSession::set_progress_caption(const QString& caption) {
    if (m_form5)
        m_form5->setWindowTitle(caption);
}

void UiSession::set_progress_label(int label, const QString& text) {
    if (m_form5)
        m_form5->set_label(label, text);
}

void UiSession::focus_keyword_box() {
    if (m_form1)
        m_form1->focus_keyword_box();
}

} // namespace ruskel
