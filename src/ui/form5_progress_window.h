// SPDX-License-Identifier: MIT
#pragma once
// Form5, the progress window: what is being done (Label1), the running count (Label2) and the
// total (Label3). Long operations show it through the progress-window driver; the termination
// routine shows its countdown in it.

#include "ui/ui_session.h"

#include <QWidget>

class QLabel;

namespace ruskel {

class Form5 : public QWidget {
public:
    explicit Form5(UiSession& session);

    // Form_Load: place, fonts, show without blocking, then the window counts as loaded.
    void form_load();

    // form_setting(-5): the window's place and size into its row of the layout table.
    void store_form_layout();

    // Event handlers.
    void Form_Activate();
    void Form_Unload();

    // Sets label 1..3; the program's CR LF line breaks become the label's line breaks.
    void set_label(int label, const QString& text);

    QLabel* Label1() const { return m_Label1; }
    QLabel* Label2() const { return m_Label2; }
    QLabel* Label3() const { return m_Label3; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AppData& data() { return m_session.data(); }
    void create_controls();
    // form_setting(5): the window's place from its row and the fonts of its two groups.
    void apply_form_layout();

    UiSession& m_session;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
};

} // namespace ruskel
