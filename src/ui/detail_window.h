// SPDX-License-Identifier: MIT
#pragma once
// The QSO detail window: every field of one contact in a ruled navy table. It takes no
// input; every activation copies the prepared detail texts into its value labels and hands the
// focus back to the callsign window.

#include "ui/program_window.h"
#include "ui/ui_session.h"

#include <QLine>
#include <array>

class QLabel;

namespace ruskel {

class DetailWindow : public ProgramWindow {
public:
    static constexpr int label_count = 31;
    static constexpr int line_count = 32;

    explicit DetailWindow(UiSession& session);

    void load() override;

    // table_label(1..16) values, table_label(17..31) headings.
    QLabel* table_label(int index) const { return m_table_label[static_cast<size_t>(index - 1)]; }
    QLabel* close_hint_label() const { return m_close_hint_label; }
    // ruling_line(0..31) from x1, y1 to x2, y2 in twips.
    static QLine ruling_line(int index);

protected:
    void activate() override;
    bool on_unload() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void create_labels();
    void apply_form_layout();
    void place_label_rows();

    std::array<QLabel*, label_count> m_table_label{};
    QLabel* m_close_hint_label = nullptr;
};

} // namespace ruskel
