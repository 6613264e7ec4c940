// SPDX-License-Identifier: MIT
#pragma once
// The progress window driver: opens the progress window (window 5) over a long operation with
// the other windows disabled, and closes it with their enabled states restored.

#include "app/app_data.h"
#include "app/toolkit.h"
#include "app/yield_pacer.h"
#include "hamlog/load_feedback.h"

#include <QString>
#include <cstdint>
#include <utility>

namespace ruskel {

// What disp_progress does with the progress window. Each mode keeps the 16-bit number it has
// always had.
enum class ProgressMode : int16_t {
    close = 0, // restore the other windows and close the progress window
    open = 1,  // open the progress window (or re-title it) over the disabled other windows
};

// open: remember in windows.progress and disable windows 1..4, load window 5 when needed, set
// its caption to settings.title_long and its labels to text1..text3. close: restore windows
// 1..4, close window 5 and forget the remembered texts. A mode of another number does nothing.
void disp_progress(WindowState& windows, const RunSettings& settings, Toolkit& toolkit,
                   ProgressMode mode, const QString& text1, const QString& text2,
                   const QString& text3);

// The loaders' view of the progress window and of the one non-fatal box. The yields offered
// after every item run at most once a frame; the window's texts keep their steps, and opening,
// re-titling and closing the window always yield, so the last count of a stage is shown.
class ProgressFeedback : public LoadFeedback {
public:
    // Paced by the program's clock.
    ProgressFeedback(WindowState& windows, const RunSettings& settings, Toolkit& toolkit)
        : m_windows(windows), m_settings(settings), m_toolkit(toolkit) {}
    // Paced by `clock`.
    ProgressFeedback(WindowState& windows, const RunSettings& settings, Toolkit& toolkit,
                     YieldPacer::Clock clock)
        : m_windows(windows), m_settings(settings), m_toolkit(toolkit), m_pacer(std::move(clock)) {}

    void progress_open(const QString& text1, const QString& text2, const QString& text3) override;
    void progress_count(const QString& text2) override;
    void progress_close() override;
    void progress_abort() override;
    void yield() override;
    void notice(const QString& message) override;

private:
    WindowState& m_windows;
    const RunSettings& m_settings;
    Toolkit& m_toolkit;
    YieldPacer m_pacer;
};

} // namespace ruskel
