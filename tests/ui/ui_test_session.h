// SPDX-License-Identifier: MIT
#pragma once
// The real windows over a small in-memory log: a UiSession whose message boxes are recorded
// and answered from a script, whose end of the process unwinds, and which notes what the
// other windows looked like while the progress window was up.

#include "app/app_data.h"
#include "app/init_data.h"
#include "app/settings_files.h"
#include "support/fake_toolkit.h"
#include "ui/callsign_window.h"
#include "ui/detail_window.h"
#include "ui/progress_window.h"
#include "ui/result_list.h"
#include "ui/ui_session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace ruskel::testing {

struct QsoFields {
    QString call;
    QString portable;
    QString date;
    QString time;
    QString freq;
    QString mode;
    QString code;
    QString grid_locator;
    QString qsl_sent;
    QString qsl_rcvd;
};

inline QsoRecord make_qso(const QsoFields& f) {
    QsoRecord r;
    r.call = f.call;
    r.portable = f.portable;
    r.date = f.date;
    r.time = f.time;
    r.freq = f.freq;
    r.mode = f.mode;
    r.code = f.code;
    r.grid_locator = f.grid_locator;
    r.qsl_sent = f.qsl_sent;
    r.qsl_rcvd = f.qsl_rcvd;
    r.his_rst = QStringLiteral("599");
    r.my_rst = QStringLiteral("579");
    r.name = QStringLiteral("TARO");
    r.qsl_via = QStringLiteral("J");
    return r;
}

// The tables of a run with the given contacts, as start-up leaves them.
inline std::unique_ptr<AppData> make_data(const std::vector<QsoRecord>& qsos) {
    auto data = std::make_unique<AppData>();
    init_data(*data, QDir::tempPath());
    data->settings.version_text = QStringLiteral("1.4a");
    data->settings.title_long = QStringLiteral("Ruskel Browser / RUSKEL.EXE Ver.1.4a");
    data->settings.title_short = QStringLiteral("RUSKEL Ver.1.4a");
    // The window places and conditions of a run without a state file.
    default_setting(state_file_targets(*data), u"2024-05-01", default_prefecture);
    const auto n = static_cast<int32_t>(qsos.size());
    data->log.qso_table.allocate(n);
    data->log.remarks.qso_qth.allocate(n);
    data->log.remarks.qso_remarks1.allocate(n);
    data->log.remarks.qso_remarks2.allocate(n);
    for (int32_t k = 1; k <= n; ++k)
        data->log.qso_table[k] = qsos[static_cast<size_t>(k - 1)];
    data->search.call_hits.call_hit_index.allocate(100);
    return data;
}

// What the other windows looked like when the progress window took its first text.
struct ProgressSnapshot {
    bool progress_loaded = false;
    bool callsign_enabled = true;
    bool detail_enabled = true;
};

class TestSession : public UiSession, public ScriptedBoxes {
public:
    explicit TestSession(AppData& data) : UiSession(data), m_app(data) {}

    BoxAnswer message_box(const QString& text, BoxButtons buttons, bool exclamation,
                          const QString& caption) override {
        return answer(text, buttons, exclamation, caption);
    }
    // Ends by throwing ProcessEnded, unless end_in_place is set: then it calls end_in_place
    // and ends this process for real, as the program does. A test that ends the program from
    // inside a window's event handler needs that (an exception must not pass through the
    // toolkit's event delivery) and runs the ending in a death-test child (EXPECT_EXIT).
    [[noreturn]] void end_process(int exit_code) override {
        if (end_in_place) {
            end_in_place(exit_code);
            std::fflush(nullptr);
            std::_Exit(exit_code);
        }
        throw ProcessEnded{exit_code};
    }
    std::function<void(int exit_code)> end_in_place;
    void set_progress_label(int label, const QString& text) override {
        if (label == 1 && !text.isEmpty())
            progress_snapshots.push_back({window_loaded(5),
                                          callsign() == nullptr || callsign()->isEnabled(),
                                          detail() == nullptr || detail()->isEnabled()});
        UiSession::set_progress_label(label, text);
    }

    std::vector<ProgressSnapshot> progress_snapshots;

private:
    AppData& m_app;
};

// Delivers an activation of `window` as the windowing system does when the focus comes from
// `from` (null: from another program): Qt first sends the window its activation, then reports
// the new focus window.
inline void activate_from(QWidget* window, QWindow* from) {
    Q_EMIT qGuiApp->focusWindowChanged(from);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    Q_EMIT qGuiApp->focusWindowChanged(window->windowHandle());
}

// Types text into a line edit the way an input method commits it (Japanese included).
inline void commit_text(QLineEdit* edit, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

// The lines a result list shows, top to bottom.
inline QStringList lines_of(const ResultList& list) {
    QStringList lines;
    for (int row = 0; row < list.count(); ++row)
        lines.append(list.lines().line(row));
    return lines;
}

// Lets what showing, activating or resizing the windows queued run to its end.
inline void run_pending_events() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Keys as a user's keys arrive under a window manager: the window is made the active one and
// the keys go to the widget that holds the application's focus, never straight into an inner
// widget. focus_in gives that widget once window is the active window.
inline QWidget* focus_in(QWidget* window) {
    QApplication::setActiveWindow(window);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_NE(focus, nullptr);
    return focus;
}

inline void type_keys(QWidget* window, const QString& text) {
    QTest::keyClicks(focus_in(window), text);
}

inline void press_key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(focus_in(window), key, modifiers);
}

// The same, where the test expects the key to land in box: a key that would go elsewhere fails
// the test instead of being sent to box behind the focus's back.
inline void press_key_in(QWidget* window, QWidget* box, Qt::Key key,
                         Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = focus_in(window);
    EXPECT_EQ(focus, box);
    QTest::keyClick(focus, key, modifiers);
}

// The box clicked, its text selected and replaced by typing, as a user does.
inline void retype(QWidget* window, QWidget* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    press_key(window, Qt::Key_A, Qt::ControlModifier);
    type_keys(window, text);
}

// Clicks into the callsign window's keyword box, types keyword over what it holds and presses
// Enter.
inline void search_in_callsign_window(CallsignWindow& callsign, const QString& keyword) {
    callsign.keyword_box()->setFocus(Qt::MouseFocusReason);
    callsign.keyword_box()->clear();
    commit_text(callsign.keyword_box(), keyword);
    press_key_in(&callsign, callsign.keyword_box(), Qt::Key_Return);
}

} // namespace ruskel::testing
