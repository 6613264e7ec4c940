// SPDX-License-Identifier: MIT
#include "ui/award_totals_window.h"

#include "app/app_data.h"
#include "citycode/city_result_lines.h"
#include "conditions/date_rules.h"
#include "text/text_fit.h"
#include "ui/ui_session.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

QString relation_text(int16_t relation) {
    switch (relation) {
    case date_relation::on_or_before:
        return u"以前"_s;
    case date_relation::on_day:
        return u"上記日付のみ"_s;
    case date_relation::on_or_after:
        return u"以降"_s;
    default:
        return u"無条件"_s;
    }
}

QString deleted_text(DeletedCitySelect select) {
    switch (select) {
    case DeletedCitySelect::valid:
        return u"有効都市のみ"_s;
    case DeletedCitySelect::deleted:
        return u"消滅都市のみ"_s;
    default:
        return u"全都市選択"_s;
    }
}

QString band_heading(int position) {
    return set_freq_title_sub1(static_cast<int16_t>(position));
}

} // namespace

AwardTotalsWindow::AwardTotalsWindow(UiSession& session, QWidget* opener)
    : ProgramWindow(session, unnumbered,
                    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    // It goes with the window that opened it.
    setParent(opener, windowFlags());
    m_conditions_label = new QLabel(this);
    m_conditions_label->setTextFormat(Qt::PlainText);
    m_model = new QStandardItemModel(this);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_conditions_label);
    layout->addWidget(m_table);
}

void AwardTotalsWindow::load() {
    const AppData& d = data();
    const CityFilter filter = city_filter_of(d.search.conditions, d.search.reading_initial);
    fill_table(award_totals(d.cities.master, d.cities.city_work_table, d.cities.city_status_text,
                            filter, d.search.conditions.mode_filter),
               filter);
    m_conditions_label->setText(conditions_text());
    setWindowTitle(u"集計 ["_s + d.settings.title_short + u"]"_s);
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    // The whole table in view where the screen allows.
    const QHeaderView* across = m_table->horizontalHeader();
    const QHeaderView* down = m_table->verticalHeader();
    const int frame = 2 * m_table->frameWidth();
    const QMargins margins = layout()->contentsMargins();
    const int width =
        down->sizeHint().width() + across->length() + frame + margins.left() + margins.right() + 2;
    const int height = across->sizeHint().height() + down->length() + frame +
                       m_conditions_label->sizeHint().height() + layout()->spacing() +
                       margins.top() + margins.bottom() + 2;
    resize(std::min(width, 1400), std::min(height, 900));
    show();
}

QString AwardTotalsWindow::conditions_text() {
    const SearchConditions& c = data().search.conditions;
    QString date = relation_text(c.date_relation);
    if (c.date_relation != date_relation::any_date)
        date = c.search_date + u' ' + date;
    const QString& reading = data().search.reading_initial;
    return u"【"_s + c.mode_filter + u"】 日付: "_s + date + u"  "_s +
           deleted_text(c.deleted_city_select) + u"  読み: "_s +
           (reading.isEmpty() ? all_readings_text() : reading);
}

void AwardTotalsWindow::fill_table(const AwardTotals& totals, const CityFilter& filter) {
    m_model->clear();
    QStringList columns;
    for (int position = 1; position <= all_bands_position; ++position)
        columns.append(band_heading(position));
    m_model->setHorizontalHeaderLabels(columns);
    QStringList rows;
    for (int c = 0; c < award_class_count; ++c) {
        const auto award_class = static_cast<AwardClass>(c);
        if (!award_class_shown(award_class, filter))
            continue;
        for (const int row : {worked_row, confirmed_row}) {
            QList<QStandardItem*> cells;
            for (int position = 1; position <= all_bands_position; ++position) {
                const AwardCount& count = totals.at(award_class, position);
                auto* item =
                    new QStandardItem(decimal(row == worked_row ? count.worked : count.confirmed));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setData(c, Qt::UserRole);
                item->setData(row, Qt::UserRole + 1);
                cells.append(item);
            }
            m_model->appendRow(cells);
            rows.append(award_class_label(award_class) +
                        (row == worked_row ? u" 交信"_s : u" 確認"_s));
        }
    }
    m_model->setVerticalHeaderLabels(rows);
}

QString AwardTotalsWindow::cell(AwardClass award_class, int row, int position) const {
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QStandardItem* item = m_model->item(r, position - 1);
        if (item != nullptr && item->data(Qt::UserRole).toInt() == static_cast<int>(award_class) &&
            item->data(Qt::UserRole + 1).toInt() == row)
            return item->text();
    }
    return QString();
}

} // namespace ruskel
