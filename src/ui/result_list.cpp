// SPDX-License-Identifier: MIT
#include "ui/result_list.h"

#include <QItemSelectionModel>
#include <utility>

namespace ruskel {

void ResultLines::show_lines(int32_t count, LineOf line_of, ValueOf value_of) {
    beginResetModel();
    m_count = count > 0 ? count : 0;
    m_line_of = std::move(line_of);
    m_value_of = std::move(value_of);
    endResetModel();
}

void ResultLines::show_single(const QString& line, int32_t value) {
    show_lines(
        1, [line](int32_t) { return line; }, [value](int32_t) { return value; });
}

void ResultLines::clear() {
    show_lines(0, {}, {});
}

QString ResultLines::line(int32_t row) const {
    return row >= 0 && row < m_count ? m_line_of(row) : QString();
}

int32_t ResultLines::value(int32_t row) const {
    return row >= 0 && row < m_count ? m_value_of(row) : -1;
}

int ResultLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

QVariant ResultLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == Qt::DisplayRole)
        return line(index.row());
    if (role == item_value_role)
        return value(index.row());
    return {};
}

ResultList::ResultList(QWidget* parent) : QListView(parent) {
    setModel(&m_lines);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int ResultList::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ResultList::setCurrentRow(int row) {
    setCurrentIndex(m_lines.index(row));
}

QModelIndexList ResultList::selectedItems() const {
    return selectionModel()->selectedIndexes();
}

std::optional<int32_t> ResultList::selected_value() const {
    const QModelIndexList selected = selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return m_lines.value(selected.first().row());
}

void ResultList::clear() {
    // The model's reset drops the selection silently; clearing it first reports the change,
    // as a list box does when it is emptied.
    selectionModel()->clear();
    m_lines.clear();
}

} // namespace ruskel
