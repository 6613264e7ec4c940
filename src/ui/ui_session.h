// SPDX-License-Identifier: MIT
#pragma once
// The Qt side of the program: implements the toolkit boundary with Qt and owns the five
// windows by their numbers. Window tests subclass it to answer the message
// boxes and to see the end of the process.

#include "app/app_data.h"
#include "app/toolkit.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

namespace ruskel {

class FocusHistory;
class ProgramWindow;
class CallsignWindow;
class DetailWindow;
class ConditionDialog;
class CityCodeWindow;
class ProgressWindow;

class UiSession : public Toolkit {
public:
    explicit UiSession(AppData& data);
    ~UiSession() override;
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    AppData& data() { return m_data; }

    // Toolkit
    BoxAnswer message_box(const QString& text, BoxButtons buttons, bool exclamation,
                          const QString& caption) override;
    void yield() override;
    [[noreturn]] void end_process(int exit_code) override;
    // Whether window `number` exists and its load handling has finished.
    bool window_loaded(int number) const override;
    bool window_enabled(int window) override;
    void set_window_enabled(int window, bool enabled) override;
    void hold_window_input(int window) override;
    void release_window_input(int window, bool enabled) override;
    void load_window(int window) override;
    void close_window(int window) override;
    void store_window_layout(int window) override;
    void set_progress_caption(const QString& caption) override;
    void set_progress_label(int label, const QString& text) override;
    void focus_keyword_box() override;

    // The loaded windows; null when the window is not loaded.
    // (Defined with the window classes, so that this header needs only their names.)
    CallsignWindow* callsign() const;
    DetailWindow* detail() const;
    ConditionDialog* dialog() const;
    CityCodeWindow* city_code() const;
    ProgressWindow* progress() const;
    ProgramWindow* window(int number) const;

    // The hand-over from the city-code window: the callsign search window (opened first when it
    // is not) searches the contacts of the city code and takes the focus.
    void list_contacts_of_code(const QString& code);

    // The window that had the focus before `window` got it: one of the program's windows, a
    // message box, or null when another program had it.
    QWindow* focus_before(const QWindow* window) const;
    // Whether `window` got the focus from one of the program's windows that closed while it
    // had it (see FocusHistory).
    bool focus_came_from_closed_window(const QWindow* window) const;
    // Called by a program window that closes, after its close handling.
    void program_window_closed(const QWindow* window);

private:
    // The progress window's last count into its label, before window events run.
    void show_progress_count() const;

    AppData& m_data;
    std::unique_ptr<FocusHistory> m_focus_history;
    // Tells every loaded window that a window loaded or closed.
    void windows_changed();

    // The loaded windows by number (entry w - 1 is window w).
    std::array<QPointer<ProgramWindow>, window_count> m_windows;
    // The control that had the window's focus when the window was disabled, by window number.
    std::array<QPointer<QWidget>, window_count> m_focus_when_disabled;
};

} // namespace ruskel
