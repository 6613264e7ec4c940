// SPDX-License-Identifier: MIT
#pragma once
// A scripted stand-in for the window system: records every message box and answers it from a
// queue, keeps the loaded and enabled state of the five windows and the progress window's
// texts, counts yields, and turns the end of the process into a ProcessEnded exception.

#include "app/app_data.h"
#include "app/toolkit.h"

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ruskel::testing {

struct RecordedBox {
    QString text;
    BoxButtons buttons = BoxButtons::Ok;
    bool exclamation = false;
    QString caption;
};

// Message boxes recorded in order and answered from a script: the answers of the next boxes,
// in order; an empty script answers with the first button (OK or Yes). The fake toolkit and
// the window tests' session both answer their boxes with it.
struct ScriptedBoxes {
    std::vector<RecordedBox> boxes;
    std::deque<BoxAnswer> answers;

    BoxAnswer answer(const QString& text, BoxButtons buttons, bool exclamation,
                     const QString& caption);
};

// Thrown by FakeToolkit::end_process. Not derived from std::exception, so that no handler of
// the program catches it by accident.
struct ProcessEnded {
    int exit_code = 0;
};

// Runs f; the exit code when it ended the process (a ProcessEnded), nothing when it returned.
[[nodiscard]] inline std::optional<int> exit_code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProcessEnded& ended) {
        return ended.exit_code;
    }
    return std::nullopt;
}

class FakeToolkit : public Toolkit {
public:
    // With data, storing a window's layout writes the place set by move_window into its row.
    explicit FakeToolkit(AppData* data = nullptr) : m_data(data) {}

    // Toolkit
    BoxAnswer message_box(const QString& text, BoxButtons buttons, bool exclamation,
                          const QString& caption) override;
    void yield() override;
    [[noreturn]] void end_process(int exit_code) override;
    bool window_loaded(int window) const override { return m_loaded[index(window)]; }
    bool window_enabled(int window) override;
    void set_window_enabled(int window, bool enabled) override;
    void load_window(int window) override;
    void close_window(int window) override;
    // Writes the place set by move_window (if any) into the window's layout row.
    void store_window_layout(int window) override;
    void set_progress_caption(const QString& caption) override;
    void set_progress_label(int label, const QString& text) override;
    void focus_keyword_box() override;

    // Script: the answers of the next boxes, in order. An empty queue answers the first
    // button (OK or Yes).
    void answer_next(BoxAnswer answer) { m_boxes.answers.push_back(answer); }
    // Called at every yield (e.g. to change state while an operation runs).
    std::function<void()> on_yield;

    // What happened.
    const std::vector<RecordedBox>& boxes() const { return m_boxes.boxes; }
    int yields() const { return m_yields; }
    std::optional<int> exit_code() const { return m_exit_code; }
    bool enabled(int window) const { return m_enabled[index(window)]; }
    int load_count(int window) const { return m_load_count[index(window)]; }
    QString progress_caption() const { return m_caption; }
    QString progress_label(int label) const { return m_labels[static_cast<size_t>(label - 1)]; }
    // Every text written into the progress window's Label2, in order.
    const QStringList& label2_history() const { return m_label2_history; }
    int focus_requests() const { return m_focus_requests; }
    // One line per call that changes windows or ends the process, in order: "box", "load 5",
    // "close 1", "store 1", "enable 1 0", "end 1"; tests may add their own with note().
    const QStringList& events() const { return m_events; }
    void note(const QString& event) { m_events.append(event); }

    // Where the user has moved a window to (twips); store_window_layout reports it.
    struct WindowPlace {
        int16_t top = 0;
        int16_t left = 0;
        int16_t height = 0;
        int16_t width = 0;
    };
    void move_window(int window, WindowPlace place) { m_places[index(window)] = place; }

    // Puts a window into a state directly, as if the program had loaded it earlier.
    void preset_window(int window, bool loaded, bool enabled);

private:
    static size_t index(int window) { return static_cast<size_t>(window - 1); }

    AppData* m_data;
    ScriptedBoxes m_boxes;
    int m_yields = 0;
    std::optional<int> m_exit_code;
    std::array<bool, window_count> m_loaded{};
    std::array<bool, window_count> m_enabled{};
    std::array<int, window_count> m_load_count{};
    std::array<std::optional<WindowPlace>, window_count> m_places{};
    QString m_caption;
    std::array<QString, 3> m_labels;
    QStringList m_label2_history;
    int m_focus_requests = 0;
    QStringList m_events;
};

} // namespace ruskel::testing
