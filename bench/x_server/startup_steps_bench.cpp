// SPDX-License-Identifier: MIT
// Where start-up spends its time: the real start-up of the program in its log folder (as
// x_startup_bench prepares it: a RUSKEL.INI of a run before, a RUSKEL.CFG allowing the log), with
// a clock on every step the start-up sequence hands to the windows (the readers and the work
// table by their progress texts, the window's construction, the yields) and on the events that
// lay out and paint the callsign window until its first paint. The files are read ahead as the
// program reads them, so a step the reading finished in time shows no progress window and no line
// of its own. Prints one line per step and ends. x_startup_bench --breakdown runs it on its X
// server; it runs on any other too:
//
//   cd LOG_FOLDER && QT_QPA_PLATFORM=xcb build/bench/startup_steps_bench

#include "app/instance_lock.h"
#include "app/read_ahead.h"
#include "app/startup.h"
#include "ui/callsign_window.h"
#include "ui/fonts.h"
#include "ui/ui_session.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMetaEnum>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point process_main = Clock::now();

double ms_since_main(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - process_main).count();
}

struct Mark {
    std::string what;
    Clock::time_point at;
    double yielded_ms;  // time spent in yields since the mark before
    double labelled_ms; // time spent setting the progress window's texts since then
};

std::vector<Mark> marks;
double yielded_ms = 0;
double labelled_ms = 0;

void mark(const std::string& what) {
    marks.push_back({what, Clock::now(), yielded_ms, labelled_ms});
    yielded_ms = 0;
    labelled_ms = 0;
}

QWidget* callsign_window_widget = nullptr;

// The windows as the program has them, with a mark at each step of start-up.
class SteppedSession : public ruskel::UiSession {
public:
    using UiSession::UiSession;

    void yield() override {
        const auto start = Clock::now();
        UiSession::yield();
        yielded_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    void load_window(int window) override {
        // The progress window is marked the first time only: it is kept and shown again later.
        const bool marked = window != ruskel::progress_window || progress() == nullptr;
        if (marked)
            mark("before window " + std::to_string(window) + " (the step before it)");
        UiSession::load_window(window);
        if (window == ruskel::callsign_window)
            callsign_window_widget = callsign();
        if (marked)
            mark("window " + std::to_string(window) + " constructed, laid out and shown");
    }
    void close_window(int window) override {
        UiSession::close_window(window);
        if (window == ruskel::progress_window)
            mark("progress window closed: " + m_step);
    }
    void set_progress_label(int label, const QString& text) override {
        if (label == 1) {
            const QString first_line = text.section(u'\n', 0, 0).trimmed();
            if (m_step.empty())
                mark("before the first progress window (settings, tables, checks)");
            m_step = first_line.toStdString();
        }
        const auto start = Clock::now();
        UiSession::set_progress_label(label, text);
        labelled_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    void focus_keyword_box() override {
        UiSession::focus_keyword_box();
        mark("keyword box focused");
    }

private:
    std::string m_step;
};

struct Delivery {
    QEvent::Type type;
    Clock::time_point start;
    Clock::time_point end;
};

// Times the events of the callsign window until its first paint has been delivered.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    std::vector<Delivery> deliveries;
    bool painted = false;

    bool notify(QObject* receiver, QEvent* event) override {
        const QWidget* watched = callsign_window_widget;
        const bool ours = watched != nullptr && !painted &&
                          (receiver == watched || receiver == watched->windowHandle());
        if (!ours)
            return QApplication::notify(receiver, event);
        const auto start = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        deliveries.push_back({type, start, Clock::now()});
        if (type == QEvent::Paint)
            painted = true;
        return result;
    }
};

// One line per step, then the callsign window's events up to its first paint.
void report(const TimingApplication& app) {
    std::printf("  %9s %9s %9s %9s  %s\n", "at_ms", "step_ms", "yields", "labels",
                "step (ending at)");
    Clock::time_point before = process_main;
    for (const Mark& m : marks) {
        std::printf("  %9.2f %9.2f %9.2f %9.2f  %s\n", ms_since_main(m.at),
                    std::chrono::duration<double, std::milli>(m.at - before).count(), m.yielded_ms,
                    m.labelled_ms, m.what.c_str());
        before = m.at;
    }
    const QMetaEnum names = QMetaEnum::fromType<QEvent::Type>();
    std::vector<Delivery> deliveries = app.deliveries; // in the order they began
    std::sort(deliveries.begin(), deliveries.end(),
              [](const Delivery& a, const Delivery& b) { return a.start < b.start; });
    for (const Delivery& d : deliveries)
        std::printf("  %9.2f %9.2f %9s %9s  event %s\n", ms_since_main(d.start),
                    std::chrono::duration<double, std::milli>(d.end - d.start).count(), "", "",
                    names.valueToKey(d.type));
    if (!app.painted)
        std::printf("  the callsign window was not painted\n");
}

} // namespace

int main(int argc, char** argv) {
    // As the program does: the files are read while the toolkit starts, and a step the reading
    // has finished by the time the sequence comes to it shows no progress window.
    ruskel::ReadAhead read_ahead(QDir::currentPath(), QString());
    int toolkit_argc = 1;
    TimingApplication app(toolkit_argc, argv);
    (void)argc;
    mark("QApplication constructed");
    ruskel::install_font_substitutions();
    const ruskel::EarlyFontConfiguration font_configuration; // as the program does
    mark("font substitutions");

    ruskel::AppData data;
    SteppedSession session(data);
    ruskel::StartupEnvironment environment;
    environment.working_dir = QDir::currentPath();
    environment.lock_dir = QDir::tempPath() + QStringLiteral("/startup_steps_bench");
    QDir().mkpath(environment.lock_dir);
    environment.read_ahead = &read_ahead;
    ruskel::run_startup(data, session, environment);
    mark("start-up sequence returned");
    // The first paint comes from the event loop; everything is in by then. The report ends the
    // process there, as nothing of the run is to be kept (no state file, no end question).
    QTimer::singleShot(1500, &app, [&app] {
        report(app);
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QApplication::exec();
}
