// SPDX-License-Identifier: MIT
#pragma once
// The award totals window, opened from the city-code window's 集計... : how many places of each
// class are worked and confirmed on each band, under the conditions in force when it opened. It
// shows a snapshot, has no entry in the window tables and stores nothing.

#include "citycode/award_totals.h"
#include "ui/program_window.h"

class QLabel;
class QStandardItemModel;
class QTableView;

namespace ruskel {

class AwardTotalsWindow : public ProgramWindow {
public:
    // The row of the table that counts the places worked (or confirmed) of a class.
    static constexpr int worked_row = 0;
    static constexpr int confirmed_row = 1;

    AwardTotalsWindow(UiSession& session, QWidget* opener);

    // Counts the totals under the conditions and the reading in force, fills the table and
    // shows the window.
    void load() override;

    QLabel* conditions_label() const { return m_conditions_label; }
    QTableView* table() const { return m_table; }
    // The text of the cell for a class and a band position (1..16), empty when the class has no
    // rows.
    QString cell(AwardClass award_class, int row, int position) const;

protected:
    void activate() override {}

private:
    void fill_table(const AwardTotals& totals, const CityFilter& filter);
    QString conditions_text();

    QLabel* m_conditions_label = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
};

} // namespace ruskel
