// SPDX-License-Identifier: MIT
#pragma once
// The city-code search window: a keyword box (code and area search) or a prefecture box
// (prefecture search), a reading box that narrows the hits by the initial of the reading, the
// result list with the worked and confirmed marks of two band columns, and the button row. A
// double-click on a result line hands its code to the callsign search window.

#include "citycode/status_filter.h"
#include "ui/program_window.h"
#include "ui/result_list.h"
#include "ui/ui_session.h"

#include <QElapsedTimer>
#include <QPointer>
#include <cstdint>

class QAction;
class QComboBox;
class QMenu;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ruskel {

struct CityResultDisplay;

class CityCodeWindow : public ProgramWindow {
public:
    static constexpr int reading_item_count = 71;

    explicit CityCodeWindow(UiSession& session);

    // Layout, titles, the prefecture and reading boxes, the start hint; shows the window.
    void load() override;

    // The caption, the keyword label and the input box of the current search method.
    void show_search_method();
    void fill_reading_box();
    // Puts the focus in the list when it has lines to choose from, else in the input box.
    void place_focus();
    // Lists the contacts of the selected line's code in the callsign search window.
    void hand_over_selected_code();
    // The resize rule: fixed width, the list stretched, the button row moved, a minimum height.
    void fit_to_size() override;
    void on_windows_changed() override;

    // Event handlers, named after the event and the control.
    void on_search_click();    // 検 索
    void on_close_click();     // 閉じる
    void on_quit_click();      // 終 了
    void on_callsign_click();  // CALL検索
    void on_condition_click(); // 条件設定
    void on_prefecture_pick(int index);
    void on_prefecture_double_click();
    void on_keyword_key_down(int key_code);
    // Returns true when the character was handled here and is not typed.
    bool on_keyword_char(int char_code);
    bool on_reading_char(int char_code);
    void on_result_double_click();
    void on_result_char(int char_code);

    // Beyond the designed controls, reached from the result list's context menu and from keys:
    // the status filter on the first band column (表示: すべて / 未交信のみ / 未確認のみ; it lasts
    // while the window is open and is not stored), the award totals window (集計...), and the
    // copy of the selected or of every line (コピー, すべてコピー; see result_list.h).
    StatusFilter status_filter() const { return m_status; }
    void choose_status_filter(StatusFilter status);
    void open_totals_window();
    QMenu* result_menu() const { return m_result_menu; }
    QAction* show_all_action() const { return m_show_all_action; }
    QAction* show_not_worked_action() const { return m_show_not_worked_action; }
    QAction* show_not_confirmed_action() const { return m_show_not_confirmed_action; }
    QAction* totals_action() const { return m_totals_action; }
    QAction* copy_action() const { return m_copy_action; }
    QAction* copy_all_action() const { return m_copy_all_action; }
    QWidget* totals_window() const;

    // Controls.
    QLabel* hint_label() const { return m_hint_label; }
    // hint_label's text as the program composed it, CR LF line breaks included.
    const QString& message() const { return m_message; }
    QLabel* header_label() const { return m_header_label; }
    // header_label's text as the program composed it.
    const QString& header() const { return m_header; }
    QLabel* keyword_label() const { return m_keyword_label; }
    QLabel* reading_label() const { return m_reading_label; }
    QLineEdit* keyword_box() const { return m_keyword_box; }
    QComboBox* prefecture_box() const { return m_prefecture_box; }
    QComboBox* reading_box() const { return m_reading_box; }
    ResultList* result_list() const { return m_result_list; }
    QPushButton* quit_button() const { return m_quit_button; }
    QPushButton* callsign_button() const { return m_callsign_button; }
    QPushButton* close_button() const { return m_close_button; }
    QPushButton* condition_button() const { return m_condition_button; }
    QPushButton* search_button() const { return m_search_button; }

protected:
    void activate() override;
    QString last_window_quit_question() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool is_prefecture_double_click(const QObject* watched, const QEvent& event);
    void create_controls();
    void create_buttons();
    void create_result_menu();
    void apply_form_layout();
    void fill_prefecture_box();
    void set_message(const QString& text);
    void set_header(const QString& text);
    void set_list_tab_stop();
    void give_focus(QWidget* widget);
    void focus_input_box();
    void take_reading_initial();
    void search_by_keyword();
    void search_by_prefecture();
    void show_result(const CityResultDisplay& shown);
    void show_result_of(const Result<CityResultDisplay>& searched);

    QLabel* m_hint_label = nullptr;
    QLabel* m_reading_label = nullptr;
    QComboBox* m_reading_box = nullptr;
    QLabel* m_header_label = nullptr;
    QLabel* m_keyword_label = nullptr;
    QLineEdit* m_keyword_box = nullptr;
    QComboBox* m_prefecture_box = nullptr;
    ResultList* m_result_list = nullptr;
    QPushButton* m_quit_button = nullptr;
    QPushButton* m_callsign_button = nullptr;
    QPushButton* m_close_button = nullptr;
    QPushButton* m_condition_button = nullptr;
    QPushButton* m_search_button = nullptr;
    QString m_message;
    QString m_header;
    QElapsedTimer m_prefecture_press; // since the last press on the prefecture box

    StatusFilter m_status = StatusFilter::all;
    QMenu* m_result_menu = nullptr;
    QAction* m_show_all_action = nullptr;
    QAction* m_show_not_worked_action = nullptr;
    QAction* m_show_not_confirmed_action = nullptr;
    QAction* m_totals_action = nullptr;
    QAction* m_copy_action = nullptr;
    QAction* m_copy_all_action = nullptr;
    QPointer<QWidget> m_totals_window; // the last one opened, while it is open
};

} // namespace ruskel
