// SPDX-License-Identifier: MIT
#pragma once
// Form3, the search-condition dialog: seven framed groups of options, check boxes and combo
// boxes that show and edit the search conditions. The callsign window and the city-code window
// open it; while it is open both are disabled, so it acts as a modal dialog although it is
// shown modeless. "設 定" stores the controls into the conditions and closes, "Cancel" and the
// close box close without storing.

#include "ui/program_window.h"
#include "ui/ui_session.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ruskel {

class Form3 : public ProgramWindow {
public:
    static constexpr int group_count = 7;

    explicit Form3(UiSession& session);

    // Form_Load: the opening steps, from the layout of the window to the enabling by caller.
    void form_load() override;

    // Window methods.
    // Enables group 1..7 when on is 1 and disables it for any other value.
    void form4_enable(int group, int16_t on);
    // Fills the date group from search_date and date_relation.
    void set_date_combo();
    // Refills the day box for the year and month shown.
    void set_day_combo();

    // Event handlers.
    void Command1_Click(); // Cancel
    void Command2_Click(); // 設 定
    void Option3_Click();
    void Option4_Click();
    void Combo3_Click(int index);
    // The dialog takes no part in the hand-over of the focus between the main windows.
    void Form_Activate() override {}
    // Returns false while "設 定" rebuilds the work table: the dialog cannot close under it.
    bool Form_Unload() override;

    // Controls; arrays are indexed as designed, from 1.
    QGroupBox* Frame(int group) const { return m_Frame[static_cast<size_t>(group - 1)]; }
    QRadioButton* Option1(int i) const { return m_Option1[static_cast<size_t>(i - 1)]; }
    QRadioButton* Option2(int i) const { return m_Option2[static_cast<size_t>(i - 1)]; }
    QRadioButton* Option3(int i) const { return m_Option3[static_cast<size_t>(i - 1)]; }
    QRadioButton* Option4(int i) const { return m_Option4[static_cast<size_t>(i - 1)]; }
    QCheckBox* Check2(int i) const { return m_Check2[static_cast<size_t>(i - 1)]; }
    QLabel* Label1(int i) const { return m_Label1[static_cast<size_t>(i - 1)]; }
    QLabel* Label2(int i) const { return m_Label2[static_cast<size_t>(i - 1)]; }
    QComboBox* Combo1() const { return m_Combo1; }
    QComboBox* Combo2() const { return m_Combo2; }
    QComboBox* Combo3(int i) const { return m_Combo3[static_cast<size_t>(i - 1)]; }
    QComboBox* Combo4() const { return m_Combo4; }
    QPushButton* Command1() const { return m_Command1; }
    QPushButton* Command2() const { return m_Command2; }

private:
    void create_controls();
    void create_option_frames();
    void create_class_frame();
    void create_band_frame();
    void create_date_frame();
    void create_mode_frame();
    void create_buttons();
    void apply_form_layout();
    void set_caption();
    void set_main_windows_enabled(bool enabled);
    void fill_band_combo(QComboBox* combo, int16_t& band_digit, int16_t band_default);
    void fill_mode_combo();
    void set_date_boxes_enabled(bool enabled);
    void enable_band_group_by_search_item();
    void store_controls();

    std::array<QGroupBox*, group_count> m_Frame{};
    std::array<QRadioButton*, 3> m_Option1{};
    std::array<QRadioButton*, 3> m_Option2{};
    std::array<QRadioButton*, 4> m_Option3{};
    std::array<QRadioButton*, 5> m_Option4{};
    std::array<QCheckBox*, 5> m_Check2{};
    std::array<QLabel*, 2> m_Label1{};
    std::array<QLabel*, 3> m_Label2{};
    std::array<QComboBox*, 3> m_Combo3{};
    QComboBox* m_Combo1 = nullptr;
    QComboBox* m_Combo2 = nullptr;
    QComboBox* m_Combo4 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_Command2 = nullptr;
    // While "設 定" rebuilds the work table the dialog cannot be closed under it.
    bool m_applying = false;
};

} // namespace ruskel
