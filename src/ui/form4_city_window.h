// SPDX-License-Identifier: MIT
#pragma once
// Form4, the city-code search window: a keyword box (code and area search) or a prefecture box
// (prefecture search), a reading box that narrows the hits by the initial of the reading, the
// result list with the worked and confirmed marks of two band columns, and the button row. A
// double-click on a result line hands its code to the callsign search window.

#include "ui/program_window.h"
#include "ui/result_list.h"
#include "ui/ui_session.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ruskel {

struct CityResultDisplay;

class Form4 : public ProgramWindow {
public:
    static constexpr int reading_item_count = 71;

    explicit Form4(UiSession& session);

    // Form_Load: layout, titles, the prefecture and reading boxes, the start hint; shows the
    // window.
    void form_load() override;

    // Window methods.
    void set_form4_title();
    void set_combo2();
    void focus4();
    void jump_call();
    // The resize rule: fixed width, the list stretched, the button row moved, a minimum height.
    void resize_form4();

    // Event handlers.
    void Form_Activate() override;
    void Form_Resize();
    // Returns false when the window stays open.
    bool Form_Unload() override;
    void Command1_Click(); // 検 索
    void Command2_Click(); // 閉じる
    void Command3_Click(); // 終 了
    void Command4_Click(); // CALL検索
    void Command5_Click(); // 条件設定
    void Combo1_Click(int index);
    void Combo1_DblClick();
    void Text1_KeyDown(int key_code);
    // Returns true when the character was handled here and is not typed.
    bool Text1_KeyPress(int char_code);
    bool Combo2_KeyPress(int char_code);
    void List1_DblClick();
    void List1_KeyPress(int char_code);

    // Controls.
    QLabel* Label1() const { return m_Label1; }
    // Label1's text as the program composed it, CR LF line breaks included.
    const QString& message() const { return m_message; }
    QLabel* Label2() const { return m_Label2; }
    // Label2's text as the program composed it.
    const QString& header() const { return m_header; }
    QLabel* Label3() const { return m_Label3; }
    QLabel* Label4() const { return m_Label4; }
    QLineEdit* Text1() const { return m_Text1; }
    QComboBox* Combo1() const { return m_Combo1; }
    QComboBox* Combo2() const { return m_Combo2; }
    ResultList* List1() const { return m_List1; }
    QPushButton* Command(int number) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_controls();
    void create_buttons();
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
    void set_callsign_window_city_button_enabled(bool enabled);

    QLabel* m_Label1 = nullptr;
    QLabel* m_Label4 = nullptr;
    QComboBox* m_Combo2 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLineEdit* m_Text1 = nullptr;
    QComboBox* m_Combo1 = nullptr;
    ResultList* m_List1 = nullptr;
    QPushButton* m_Command3 = nullptr;
    QPushButton* m_Command4 = nullptr;
    QPushButton* m_Command2 = nullptr;
    QPushButton* m_Command5 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QString m_message;
    QString m_header;
};

} // namespace ruskel
