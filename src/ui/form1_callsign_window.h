// SPDX-License-Identifier: MIT
#pragma once
// Form1, the callsign search window: the keyword box, the fixed-column result list with its
// header, the hint box and the button row. Its event handlers keep the names of the controls
// and events they serve.

#include "ui/program_window.h"
#include "ui/result_list.h"
#include "ui/ui_session.h"

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ruskel {

class Form1 : public ProgramWindow {
public:
    explicit Form1(UiSession& session);

    // Form_Load: caption, layout and fonts, header, start hint; shows the window.
    void form_load() override;
    // Puts the input focus in the keyword box.
    void focus_keyword_box();

    // Window methods.
    void set_call();
    void set_call_header();
    // 0 after a search or an activation, 1 to the city-code window, 2 after the LOG switch,
    // 3 to the detail window.
    void focus1(int16_t mode);
    // The resize rule: fixed width, the list stretched, the button row moved, a minimum height.
    void resize_form1();
    // Prepares the detail texts of the selected result line and opens or refreshes the detail
    // window; nothing while the LOG display is off.
    void set_disp_form1();

    // Event handlers.
    void Form_Activate() override;
    void Form_Resize();
    // Returns false when the window stays open.
    bool Form_Unload() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void List1_Click();
    void Text2_KeyDown(int key_code);
    // Returns true when the character was handled here and is not typed.
    bool Text2_KeyPress(int char_code);

    // Controls.
    QLabel* Label1() const { return m_Label1; }
    QLabel* Label2() const { return m_Label2; }
    // Label2's text as the program composed it, CR LF line breaks included.
    const QString& message() const { return m_message; }
    QLabel* Label3() const { return m_Label3; }
    QLineEdit* Text2() const { return m_Text2; }
    ResultList* List1() const { return m_List1; }
    QPushButton* Command(int number) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_controls();
    void apply_form_layout();
    void set_caption();
    void fill_hit_lines();
    void show_no_match();
    void show_keyword_too_long();
    void set_list_tab_stop();
    void refresh_count_message();
    void give_focus(QWidget* widget);
    void set_city_window_call_button_enabled(bool enabled);
    void show_empty_keyword_message(const QString& text);
    void set_message(const QString& text);

    QLabel* m_Label2 = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
    QLabel* m_Label3 = nullptr;
    ResultList* m_List1 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_Command3 = nullptr;
    QPushButton* m_Command5 = nullptr;
    QPushButton* m_Command6 = nullptr;
    QPushButton* m_Command2 = nullptr;
    QPushButton* m_Command4 = nullptr;
    QString m_message;
};

} // namespace ruskel
