// SPDX-License-Identifier: MIT
#pragma once
// The progress window: what is being done (task_label), the running count (count_label) and
// the total (total_label). Long operations show it through the progress-window driver; the
// termination routine shows its countdown in it.

#include "ui/program_window.h"
#include "ui/ui_session.h"

class QLabel;

namespace ruskel {

class ProgressWindow : public ProgramWindow {
public:
    explicit ProgressWindow(UiSession& session);

    // Place, fonts, show without blocking, then the window counts as loaded.
    void load() override;

    // Sets label 1..3; the program's CR LF line breaks become the label's line breaks. The
    // running count (label 2) is set every hundred contacts while the window is painted at
    // most once a frame, so it reaches its label when it can be seen: at show_count.
    void set_label(int label, const QString& text);
    // Puts the last count set into its label. The session calls it before window events run
    // (a yield, a message box), so that every paint shows the count as it was last set.
    void show_count() const;

    QLabel* task_label() const { return m_task_label; }
    // The count label, with the last count set in it.
    QLabel* count_label() const {
        show_count();
        return m_count_label;
    }
    QLabel* total_label() const { return m_total_label; }

protected:
    void activate() override;
    // The window belongs to the operation that opened it: the user's close box does not end a
    // load or search half-way; the program closes the window when the operation is done.
    bool user_may_close() const override { return false; }

private:
    void create_controls();
    // form_setting(5): the window's place from its row and the fonts of its two groups.
    void apply_form_layout();

    QLabel* m_task_label = nullptr;
    QLabel* m_count_label = nullptr;
    QLabel* m_total_label = nullptr;
    // The count set since the last show_count, when there is one.
    mutable QString m_count_text;
    mutable bool m_count_pending = false;
};

} // namespace ruskel
