// SPDX-License-Identifier: MIT
#pragma once
// Form5, the progress window: what is being done (Label1), the running count (Label2) and the
// total (Label3). Long operations show it through the progress-window driver; the termination
// routine shows its countdown in it.

#include "ui/program_window.h"
#include "ui/ui_session.h"

class QLabel;

namespace ruskel {

class Form5 : public ProgramWindow {
public:
    explicit Form5(UiSession& session);

    // Form_Load: place, fonts, show without blocking, then the window counts as loaded.
    void form_load() override;

    // Event handlers.
    void Form_Activate() override;
    bool Form_Unload() override;

    // Sets label 1..3; the program's CR LF line breaks become the label's line breaks.
    void set_label(int label, const QString& text);

    QLabel* Label1() const { return m_Label1; }
    QLabel* Label2() const { return m_Label2; }
    QLabel* Label3() const { return m_Label3; }

protected:
    // The window belongs to the operation that opened it: the user's close box does not end a
    // load or search half-way; the program closes the window when the operation is done.
    bool user_may_close() const override { return false; }

private:
    void create_controls();
    // form_setting(5): the window's place from its row and the fonts of its two groups.
    void apply_form_layout();

    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
};

} // namespace ruskel
