// SPDX-License-Identifier: MIT
#include "app/progress.h"

namespace ruskel {

namespace {

constexpr int last_other_window = 4;

void disable_other_windows(ProgressState& progress, Toolkit& toolkit) {
    progress.saved_enabled.fill(true);
    for (int w = 1; w <= last_other_window; ++w) {
        if (!toolkit.window_loaded(w))
            continue;
        progress.saved_enabled[static_cast<size_t>(w - 1)] = toolkit.window_enabled(w);
        toolkit.hold_window_input(w);
    }
}

void restore_other_windows(const ProgressState& progress, Toolkit& toolkit) {
    for (int w = 1; w <= last_other_window; ++w) {
        if (toolkit.window_loaded(w))
            toolkit.release_window_input(w, progress.saved_enabled[static_cast<size_t>(w - 1)]);
    }
}

void open_progress(WindowState& windows, const RunSettings& settings, Toolkit& toolkit,
                   const QString& text1, const QString& text2, const QString& text3) {
    disable_other_windows(windows.progress, toolkit);
    if (!toolkit.window_loaded(progress_window))
        toolkit.load_window(progress_window);
    toolkit.set_window_enabled(progress_window, true);
    toolkit.set_progress_caption(settings.title_long);
    toolkit.set_progress_label(1, text1);
    toolkit.set_progress_label(2, text2);
    toolkit.set_progress_label(3, text3);
    toolkit.yield();
}

void close_progress(ProgressState& progress, Toolkit& toolkit) {
    restore_other_windows(progress, toolkit);
    toolkit.close_window(progress_window);
    progress.progress_text1.clear();
    progress.progress_text3.clear();
    toolkit.yield();
}

} // namespace

void disp_progress(WindowState& windows, const RunSettings& settings, Toolkit& toolkit,
                   ProgressMode mode, const QString& text1, const QString& text2,
                   const QString& text3) {
    if (mode == ProgressMode::open)
        open_progress(windows, settings, toolkit, text1, text2, text3);
    else if (mode == ProgressMode::close)
        close_progress(windows.progress, toolkit);
}

void ProgressFeedback::progress_open(const QString& text1, const QString& text2,
                                     const QString& text3) {
    disp_progress(m_windows, m_settings, m_toolkit, ProgressMode::open, text1, text2, text3);
    m_pacer.yielded();
}

void ProgressFeedback::progress_count(const QString& text2) {
    m_toolkit.set_progress_label(2, text2);
}

void ProgressFeedback::progress_close() {
    // The end of a stage is painted as it stands before the window goes.
    if (m_pacer.held_back())
        m_toolkit.yield();
    disp_progress(m_windows, m_settings, m_toolkit, ProgressMode::close, QString(), QString(),
                  QString());
    m_pacer.yielded();
}

void ProgressFeedback::progress_abort() {
    // Closed directly before a fatal report: the termination routine shows the window again
    // for its countdown, and no other window is open during the loads.
    m_toolkit.close_window(progress_window);
}

void ProgressFeedback::yield() {
    if (m_pacer.offer())
        m_toolkit.yield();
}

void ProgressFeedback::notice(const QString& message) {
    m_toolkit.message_box(message, BoxButtons::Ok, false, m_settings.title_short);
}

} // namespace ruskel
