// SPDX-License-Identifier: MIT
#pragma once
// The search-condition dialog: seven framed groups of options, check boxes and combo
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

class ConditionDialog : public ProgramWindow {
public:
    static constexpr int group_count = 7;

    explicit ConditionDialog(UiSession& session);

    // The opening steps, from the layout of the window to the enabling by caller.
    void load() override;

    // Enables or disables option group 1..7 with its controls.
    void set_group_enabled(int group, bool enabled);
    // Fills the date group from search_date and date_relation.
    void fill_date_boxes();
    // Refills the day box for the year and month shown.
    void refill_day_box();

    // Event handlers.
    void on_cancel_click(); // Cancel
    void on_apply_click();  // 設 定
    void on_date_relation_click();
    void on_search_item_click();
    void on_date_box_pick(int index);
    void keyPressEvent(QKeyEvent* event) override;

    // Controls; arrays are indexed as designed, from 1.
    QGroupBox* group_box(int group) const { return m_group_box[static_cast<size_t>(group - 1)]; }
    QRadioButton* deleted_city_option(int i) const {
        return m_deleted_city_option[static_cast<size_t>(i - 1)];
    }
    QRadioButton* search_method_option(int i) const {
        return m_search_method_option[static_cast<size_t>(i - 1)];
    }
    QRadioButton* date_relation_option(int i) const {
        return m_date_relation_option[static_cast<size_t>(i - 1)];
    }
    QRadioButton* search_item_option(int i) const {
        return m_search_item_option[static_cast<size_t>(i - 1)];
    }
    QCheckBox* city_class_box(int i) const { return m_city_class_box[static_cast<size_t>(i - 1)]; }
    QLabel* band_digit_label(int i) const { return m_band_digit_label[static_cast<size_t>(i - 1)]; }
    QLabel* date_unit_label(int i) const { return m_date_unit_label[static_cast<size_t>(i - 1)]; }
    QComboBox* first_band_box() const { return m_first_band_box; }
    QComboBox* second_band_box() const { return m_second_band_box; }
    QComboBox* date_box(int i) const { return m_date_box[static_cast<size_t>(i - 1)]; }
    QComboBox* mode_box() const { return m_mode_box; }
    QPushButton* cancel_button() const { return m_cancel_button; }
    QPushButton* apply_button() const { return m_apply_button; }

protected:
    // The dialog takes no part in the hand-over of the focus between the main windows.
    void activate() override {}
    // Returns false while "設 定" rebuilds the work table: the dialog cannot close under it.
    bool on_unload() override;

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

    std::array<QGroupBox*, group_count> m_group_box{};
    std::array<QRadioButton*, 3> m_deleted_city_option{};
    std::array<QRadioButton*, 3> m_search_method_option{};
    std::array<QRadioButton*, 4> m_date_relation_option{};
    std::array<QRadioButton*, 5> m_search_item_option{};
    std::array<QCheckBox*, 5> m_city_class_box{};
    std::array<QLabel*, 2> m_band_digit_label{};
    std::array<QLabel*, 3> m_date_unit_label{};
    std::array<QComboBox*, 3> m_date_box{};
    QComboBox* m_first_band_box = nullptr;
    QComboBox* m_second_band_box = nullptr;
    QComboBox* m_mode_box = nullptr;
    QPushButton* m_cancel_button = nullptr;
    QPushButton* m_apply_button = nullptr;
    // While "設 定" rebuilds the work table the dialog cannot be closed under it.
    bool m_applying = false;
};

} // namespace ruskel
