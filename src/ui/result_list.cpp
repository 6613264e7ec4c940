// SPDX-License-Identifier: MIT
#include "ui/result_list.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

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

namespace {

// The lines joined by line breaks; a single line is copied as the list view always copied its
// current line.
void put_on_clipboard(const ResultList& list, const std::vector<int>& rows) {
    if (rows.empty())
        return;
    QStringList lines;
    for (const int row : rows)
        lines.append(list.lines().line(row));
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

} // namespace

ResultListCopyActions add_copy_actions(ResultList& list, QMenu& menu) {
    ResultListCopyActions actions;
    actions.copy = menu.addAction(QStringLiteral("コピー"));
    actions.copy->setShortcut(QKeySequence::Copy);
    actions.copy_all = menu.addAction(QStringLiteral("すべてコピー"));
    actions.copy_all->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    for (QAction* action : {actions.copy, actions.copy_all}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        list.addAction(action);
    }
    QObject::connect(actions.copy, &QAction::triggered, &list,
                     [&list] { copy_selected_lines(list); });
    QObject::connect(actions.copy_all, &QAction::triggered, &list,
                     [&list] { copy_all_lines(list); });
    return actions;
}

void copy_selected_lines(const ResultList& list) {
    std::vector<int> rows;
    for (const QModelIndex& index : list.selectedItems())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    put_on_clipboard(list, rows);
}

void copy_all_lines(const ResultList& list) {
    std::vector<int> rows(static_cast<size_t>(std::max(0, list.count())));
    std::iota(rows.begin(), rows.end(), 0);
    put_on_clipboard(list, rows);
}

void show_menu_on_request(ResultList& list, QMenu& menu, std::function<void()> before_showing) {
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&list, &QWidget::customContextMenuRequested, &menu,
                     [&list, &menu, before = std::move(before_showing)](const QPoint& at) {
                         // The menu is about the line under the pointer, as after a click on it.
                         const QModelIndex under = list.indexAt(at);
                         if (under.isValid())
                             list.setCurrentRow(under.row());
                         if (before)
                             before();
                         menu.popup(list.viewport()->mapToGlobal(at));
                     });
}

} // namespace ruskel
