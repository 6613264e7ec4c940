// SPDX-License-Identifier: MIT
#pragma once
// Form2, the QSO detail window: every field of one contact in a ruled navy table. It takes no
// input; every activation copies the prepared detail texts into its value labels and hands the
// focus back to the callsign window.

#include "ui/program_window.h"
#include "ui/ui_session.h"

#include <QLine>
#include <array>

class QLabel;

namespace ruskel {

class Form2 : public ProgramWindow {
public:
    static constexpr int label_count = 31;
    static constexpr int line_count = 32;

    explicit Form2(UiSession& session);

    void form_load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

    // Label1(1..16) values, Label1(17..31) headings.
    QLabel* Label1(int index) const { return m_Label1[static_cast<size_t>(index - 1)]; }
    QLabel* Label2() const { return m_Label2; }
    // Line1(0..31) from x1, y1 to x2, y2 in twips.
    static QLine Line1(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void create_labels();
    void apply_form_layout();
    void place_label_rows();

    std::array<QLabel*, label_count> m_Label1{};
    QLabel* m_Label2 = nullptr;
};

} // namespace ruskel
