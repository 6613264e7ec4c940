// SPDX-License-Identifier: MIT
#pragma once
// The callsign search window, the program's main window: the keyword box, the fixed-column
// result list with its header, the hint box and the button row. Selecting a result line shows
// that contact in the detail window.

#include "ui/program_window.h"
#include "ui/result_list.h"
#include "ui/ui_session.h"

class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;

namespace ruskel {

class CallsignWindow : public ProgramWindow {
public:
    explicit CallsignWindow(UiSession& session);

    // Caption, layout and fonts, header, start hint; shows the window.
    void load() override;
    // Puts the input focus in the keyword box.
    void focus_keyword_box();

    // Where the focus goes after what just happened.
    enum class FocusMove {
        after_search,        // also after an activation
        to_city_code_window, // Page Up / Page Down in the keyword box
        after_log_switch,
        to_detail_window, // the detail window takes new texts and hands the focus back
    };

    // Searches the log for the keyword box's text and shows the hits.
    void search_keyword();
    void show_column_header();
    void move_focus(FocusMove move);
    // The resize rule: fixed width, the list stretched, the button row moved, a minimum height.
    void fit_to_size() override;
    // Prepares the detail texts of the selected result line and opens or refreshes the detail
    // window; nothing while the LOG display is off.
    void show_selected_contact();
    // Takes a city code handed over from the city-code window into the keyword box and searches
    // the contacts of that code in the activation it brings (see UiSession).
    void list_contacts_of_code(const QString& code, bool opened_now);
    void on_windows_changed() override;

    // Event handlers, named after the event and the control.
    void on_quit_click();
    void on_condition_click();
    void on_city_code_click();
    void on_search_click();
    void on_close_click();
    void on_log_click();
    void on_result_select();
    void on_keyword_key_down(int key_code);
    // Returns true when the character was handled here and is not typed.
    bool on_keyword_char(int char_code);

    // Beyond the designed controls, reached from the result list's context menu and keys: the
    // copies of the selected or every line (see result_list.h) and 書き出し... (Ctrl+S): the
    // listed contacts written to a file chosen in a save dialog, whose type (ADI, ADX or CSV)
    // decides the format.
    void on_export_click();
    // Writes the listed contacts to path as format (adi, adx, csv) through the program's file
    // writer, with the progress window for a large list; a box says how it went. Returns whether
    // the file was written.
    bool export_listed_contacts_to(const QString& path, const QString& format);
    QMenu* result_menu() const { return m_result_menu; }
    QAction* copy_action() const { return m_copy_action; }
    QAction* copy_all_action() const { return m_copy_all_action; }
    QAction* export_action() const { return m_export_action; }
    // Lists of at least this many contacts are written with the progress window.
    static constexpr int32_t export_progress_from = 1000;

    // Controls.
    QLabel* keyword_label() const { return m_keyword_label; }
    QLabel* hint_label() const { return m_hint_label; }
    // hint_label's text as the program composed it, CR LF line breaks included.
    const QString& message() const { return m_message; }
    QLabel* header_label() const { return m_header_label; }
    QLineEdit* keyword_box() const { return m_keyword_box; }
    ResultList* result_list() const { return m_result_list; }
    QPushButton* quit_button() const { return m_quit_button; }
    QPushButton* city_code_button() const { return m_city_code_button; }
    QPushButton* close_button() const { return m_close_button; }
    QPushButton* log_button() const { return m_log_button; }
    QPushButton* condition_button() const { return m_condition_button; }
    QPushButton* search_button() const { return m_search_button; }

protected:
    void activate() override;
    QString last_window_quit_question() const override;
    // Closes the detail window with it.
    bool on_unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_controls();
    void create_result_menu();
    void apply_form_layout();
    void set_caption();
    void fill_hit_lines();
    void show_no_match();
    void show_keyword_too_long();
    void set_list_tab_stop();
    void refresh_count_message();
    void give_focus(QWidget* widget);
    void show_log_switch();
    void show_empty_keyword_message(const QString& text);
    void set_message(const QString& text);

    QLabel* m_hint_label = nullptr;
    QLabel* m_keyword_label = nullptr;
    QLineEdit* m_keyword_box = nullptr;
    QLabel* m_header_label = nullptr;
    ResultList* m_result_list = nullptr;
    QPushButton* m_quit_button = nullptr;
    QPushButton* m_city_code_button = nullptr;
    QPushButton* m_close_button = nullptr;
    QPushButton* m_log_button = nullptr;
    QPushButton* m_condition_button = nullptr;
    QPushButton* m_search_button = nullptr;
    QString m_message;

    QMenu* m_result_menu = nullptr;
    QAction* m_copy_action = nullptr;
    QAction* m_copy_all_action = nullptr;
    QAction* m_export_action = nullptr;
};

} // namespace ruskel
