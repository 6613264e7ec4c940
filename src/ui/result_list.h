// SPDX-License-Identifier: MIT
#pragma once
// A result list that scales to every contact of a large log: the list holds only how many lines
// there are and how to build one, and each line is built when it is shown. Each line carries an
// item value (a QSO index, a master index, or -1 for the no-match line).

#include <QAbstractListModel>
#include <QListView>
#include <QModelIndexList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace ruskel {

class ResultLines : public QAbstractListModel {
public:
    static constexpr int item_value_role = Qt::UserRole;

    // Line and item value of row 0 .. count-1.
    using LineOf = std::function<QString(int32_t row)>;
    using ValueOf = std::function<int32_t(int32_t row)>;

    using QAbstractListModel::QAbstractListModel;

    // The list becomes count lines built by line_of, with the values value_of gives.
    void show_lines(int32_t count, LineOf line_of, ValueOf value_of);
    // The list becomes the one line given (the no-match line).
    void show_single(const QString& line, int32_t value);
    // No line at all.
    void clear();

    QString line(int32_t row) const;
    int32_t value(int32_t row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int32_t m_count = 0;
    LineOf m_line_of;
    ValueOf m_value_of;
};

// The list box of a result list: one line selected at a time, lines of one height (so that
// only the lines on screen are ever built), the lines of a ResultLines.
class ResultList : public QListView {
public:
    explicit ResultList(QWidget* parent);

    ResultLines& lines() { return m_lines; }
    const ResultLines& lines() const { return m_lines; }

    int count() const { return m_lines.rowCount(); }
    // The current line, -1 when there is none; making a line current selects it.
    int currentRow() const;
    void setCurrentRow(int row);
    QModelIndexList selectedItems() const;
    // The item value of the selected line, or nothing when no line is selected.
    std::optional<int32_t> selected_value() const;

    // Empties the list; a selection that goes with it is reported as a selection change.
    void clear();

private:
    ResultLines m_lines;
};

// The context menu of a result list and its copies, beyond the designed controls. The copies
// put lines on the clipboard as text to paste elsewhere, joined by line breaks.
struct ResultListCopyActions {
    QAction* copy = nullptr;     // コピー (Ctrl+C): the selected line
    QAction* copy_all = nullptr; // すべてコピー (Ctrl+Shift+C): every line
};
// Adds the two copies to menu and to the list, as keys of the list alone, so that Ctrl+C in a
// text box of the window still copies its own text.
ResultListCopyActions add_copy_actions(ResultList& list, QMenu& menu);
void copy_selected_lines(const ResultList& list);
void copy_all_lines(const ResultList& list);
// Shows menu where the list is right-clicked (or the menu key pressed), after making the line
// under the pointer the current one and calling before_showing (to enable the actions).
void show_menu_on_request(ResultList& list, QMenu& menu, std::function<void()> before_showing);

} // namespace ruskel
