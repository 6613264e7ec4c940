// SPDX-License-Identifier: MIT
// The search-condition dialog, opened from the callsign window (and as the city-code window
// opens it), driven with clicks and typed text.
#include "ui_test_session.h"

#include "ui/form3_condition_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

class ConditionDialog : public ::testing::Test {
public:
    void SetUp() override {
        data = make_data({make_qso({u"JA1ABC"_s, QString(), u"02-06-15"_s, u"12:34J"_s, u"7.050"_s,
                                    u"CW"_s, u"0101"_s, u"PM95TQ"_s, u"J"_s, u"J"_s})});
        data->modes.mode_list.allocate(ModeList::capacity);
        data->modes.mode_list[1] = u"CW"_s;
        data->modes.mode_list[2] = u"SSB"_s;
        data->modes.mode_count = 2;
        data->conditions.search_date = u"2002-06-15"_s;
        data->conditions.date_relation = date_relation::on_or_after;
        session = std::make_unique<TestSession>(*data);
        session->load_window(callsign_window);
        form1 = session->form1();
        ASSERT_NE(form1, nullptr);
    }

    // Opens the dialog as the callsign window's "条件設定" does.
    void open_from_callsign_window() {
        QTest::mouseClick(form1->Command(2), Qt::LeftButton);
        take_dialog();
    }
    // Opens the dialog as the city-code window's "条件設定" does.
    void open_from_city_window() {
        data->dialog.condition_caller = 4;
        session->load_window(condition_window);
        take_dialog();
    }
    void take_dialog() {
        form3 = session->form3();
        ASSERT_NE(form3, nullptr);
        ASSERT_EQ(data->windows.form_loaded(condition_window), 1);
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void apply() { click(form3->Command2()); }
    // Replaces the text of an editable box as the user types it.
    static void type_into(QComboBox* combo, const QString& text) {
        combo->lineEdit()->clear();
        commit_text(combo->lineEdit(), text);
    }
    // Picks entry text of a box with the mouse (the box's activation, as a user's pick).
    static void pick(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static QStringList entries(const QComboBox* combo) {
        QStringList result;
        for (int i = 0; i < combo->count(); ++i)
            result.append(combo->itemText(i));
        return result;
    }
    // Frame, controls and labels of the band group.
    std::vector<QWidget*> band_group() const {
        return {form3->Frame(4), form3->Combo1(), form3->Combo2(), form3->Label1(1),
                form3->Label1(2)};
    }
    std::vector<QWidget*> date_boxes() const {
        return {form3->Combo3(1), form3->Combo3(2), form3->Combo3(3),
                form3->Label2(1), form3->Label2(2), form3->Label2(3)};
    }
    static bool all_enabled(const std::vector<QWidget*>& widgets, bool enabled) {
        return std::all_of(widgets.begin(), widgets.end(),
                           [enabled](QWidget* w) { return w->isEnabled() == enabled; });
    }

    std::unique_ptr<AppData> data;
    std::unique_ptr<TestSession> session;
    QPointer<Form1> form1;
    QPointer<Form3> form3;
};

TEST_F(ConditionDialog, OpensWithTheStoredConditionsAndDisablesTheCallingWindow) {
    data->conditions.band_digit1 = 0; // read as 0 from a state file: the default, 全周波数
    data->conditions.band_digit2 = 5;
    data->conditions.city_class = {1, 0, 1, 1, 0};
    data->conditions.deleted_city_select = 2;
    data->conditions.city_search_method = 1;
    data->conditions.call_search_item = search_item::grid_locator;
    data->conditions.mode_filter = QString();
    open_from_callsign_window();

    EXPECT_TRUE(form3->isVisible());
    EXPECT_FALSE(form1->isEnabled());
    EXPECT_EQ(form3->windowTitle(), u"CALL索条件設定　[ RUSKEL Ver.1.4a]"_s);
    EXPECT_EQ(form3->Combo1()->count(), 18);
    EXPECT_EQ(form3->Combo1()->currentText(), u"全周波数"_s);
    EXPECT_EQ(data->conditions.band_digit1, 16);
    EXPECT_EQ(form3->Combo2()->currentText(), u" 14MHz"_s);
    const bool classes[] = {true, false, true, true, false};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(form3->Check2(i)->isChecked(), classes[i - 1]) << i;
    EXPECT_TRUE(form3->Option1(2)->isChecked());
    EXPECT_TRUE(form3->Option2(2)->isChecked());
    EXPECT_TRUE(form3->Option3(3)->isChecked());
    EXPECT_TRUE(form3->Option4(3)->isChecked());
    EXPECT_EQ(form3->Combo3(1)->currentText(), u"2002"_s);
    EXPECT_EQ(form3->Combo3(2)->currentText(), u"6"_s);
    EXPECT_EQ(form3->Combo3(3)->currentText(), u"15"_s);
    EXPECT_EQ(entries(form3->Combo3(2)).size(), 12);
    EXPECT_EQ(entries(form3->Combo3(3)).size(), 30);
    EXPECT_EQ(entries(form3->Combo4()), (QStringList{u"全ﾓｰﾄﾞ"_s, u"CW"_s, u"SSB"_s}));
    EXPECT_EQ(form3->Combo4()->currentText(), u"全ﾓｰﾄﾞ"_s);
}

TEST_F(ConditionDialog, AValueOutsideItsOptionGroupSelectsNoneAndStaysWhenApplied) {
    data->conditions.deleted_city_select = 7;
    data->conditions.city_search_method = 5;
    open_from_city_window();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(form3->Option1(i)->isChecked()) << i;
        EXPECT_FALSE(form3->Option2(i)->isChecked()) << i;
    }
    apply();
    EXPECT_EQ(data->conditions.deleted_city_select, 7);
    EXPECT_EQ(data->conditions.city_search_method, 5);
}

TEST_F(ConditionDialog, GroupsAreEnabledByCallerAndSearchItem) {
    // Opened from the callsign window with 周波数 the bands do not matter; CALL makes them matter.
    data->conditions.call_search_item = search_item::freq;
    open_from_callsign_window();
    EXPECT_TRUE(all_enabled(band_group(), false));
    for (int g : {1, 2, 3})
        EXPECT_FALSE(form3->Frame(g)->isEnabled()) << g;
    EXPECT_FALSE(form3->Option1(1)->isEnabled());
    EXPECT_FALSE(form3->Option2(1)->isEnabled());
    EXPECT_FALSE(form3->Check2(1)->isEnabled());
    for (int g : {5, 6, 7})
        EXPECT_TRUE(form3->Frame(g)->isEnabled()) << g;
    click(form3->Option4(1));
    EXPECT_TRUE(all_enabled(band_group(), true));
    click(form3->Option4(4));
    EXPECT_TRUE(all_enabled(band_group(), false));
}

TEST_F(ConditionDialog, FromTheCityWindowOnlyTheCallsignSearchItemIsDisabled) {
    data->conditions.call_search_item = search_item::freq;
    open_from_city_window();
    EXPECT_EQ(form3->windowTitle(), u"都市Code検索条件設定　[ RUSKEL Ver.1.4a]"_s);
    EXPECT_FALSE(form3->Frame(6)->isEnabled());
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(form3->Option4(i)->isEnabled()) << i;
    for (int g : {1, 2, 3, 4, 5, 7})
        EXPECT_TRUE(form3->Frame(g)->isEnabled()) << g;
    EXPECT_TRUE(all_enabled(band_group(), true));
    EXPECT_TRUE(form3->Combo4()->isEnabled());
}

TEST_F(ConditionDialog, NoDateConditionDisablesTheDateBoxes) {
    data->conditions.date_relation = date_relation::any_date;
    open_from_callsign_window();
    EXPECT_TRUE(all_enabled(date_boxes(), false));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(form3->Option3(i)->isEnabled()) << i;
    click(form3->Option3(3)); // 以降
    EXPECT_TRUE(all_enabled(date_boxes(), true));
    click(form3->Option3(4)); // 無条件
    EXPECT_TRUE(all_enabled(date_boxes(), false));
}

TEST_F(ConditionDialog, PickingTheYearOrMonthRefillsTheDays) {
    struct Case {
        QString month;
        QString day_before;
        int days;
        QString day_after;
    };
    const QString this_year = QString::number(QDate::currentDate().year());
    const QString leap_year = QString::number(QDate::currentDate().year() / 4 * 4);
    const Case cases[] = {
        {u"2"_s, u"31"_s, 29, u"29"_s},
        {u"4"_s, u"31"_s, 30, u"30"_s},
        {u"1"_s, u"30"_s, 31, u"30"_s},
    };
    data->conditions.search_date = this_year + u"-01-31"_s;
    open_from_callsign_window();
    // The first fill counts February as 28 days; a pick applies the leap-year rule.
    pick(form3->Combo3(2), u"2"_s);
    pick(form3->Combo3(1), leap_year);
    EXPECT_EQ(form3->Combo3(3)->count(), 29);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toStdString());
        type_into(form3->Combo3(3), c.day_before);
        pick(form3->Combo3(2), c.month);
        EXPECT_EQ(form3->Combo3(3)->count(), c.days);
        EXPECT_EQ(form3->Combo3(3)->currentText(), c.day_after);
    }
}

TEST_F(ConditionDialog, ApplyStoresTheClassesAsChecked) {
    // The class group is enabled when the city-code window opens the dialog.
    open_from_city_window();
    click(form3->Check2(5)); // 村 off
    apply();
    EXPECT_EQ(data->conditions.city_class, (std::array<int16_t, 5>{1, 1, 1, 1, 0}));
    open_from_city_window();
    EXPECT_TRUE(form3->Check2(4)->isChecked());
    EXPECT_FALSE(form3->Check2(5)->isChecked());
}

TEST_F(ConditionDialog, ApplyComposesTheDateFromTheTypedBoxes) {
    open_from_callsign_window();
    type_into(form3->Combo3(1), u"20"_s);
    type_into(form3->Combo3(2), u"6"_s);
    type_into(form3->Combo3(3), u"1"_s);
    apply();
    EXPECT_EQ(data->conditions.search_date, u"2020-06-01"_s);
    EXPECT_EQ(data->conditions.date_relation, date_relation::on_or_after);
    EXPECT_EQ(data->dialog.conditions_changed, 1);
    EXPECT_EQ(data->windows.form_loaded(condition_window), 0);
    EXPECT_TRUE(form1->isEnabled());
}

TEST_F(ConditionDialog, ApplyStoresBandsItemAndModeAsPickedOrTyped) {
    open_from_callsign_window();
    pick(form3->Combo1(), u" 21MHz"_s);
    type_into(form3->Combo2(), u"no such band"_s); // selects no entry: band_digit2 stays
    click(form3->Option4(5));
    type_into(form3->Combo4(), u"FT8"_s);
    apply();
    EXPECT_EQ(data->conditions.band_digit1, 7);
    EXPECT_EQ(data->conditions.band_digit2, band_digit2_default);
    EXPECT_EQ(data->conditions.call_search_item, search_item::name);
    EXPECT_EQ(data->conditions.mode_filter, u"FT8"_s);
}

TEST_F(ConditionDialog, OnlyAChangedDateConditionRebuildsTheWorkTable) {
    struct Case {
        const char* change;
        std::function<void(ConditionDialog&)> edit;
        int rebuilds;
    };
    const Case cases[] = {
        {"nothing", [](ConditionDialog&) {}, 0},
        {"band, class and mode",
         [](ConditionDialog& t) {
             pick(t.form3->Combo1(), u" 14MHz"_s);
             t.click(t.form3->Check2(2));
             type_into(t.form3->Combo4(), u"CW"_s);
         },
         0},
        {"day", [](ConditionDialog& t) { type_into(t.form3->Combo3(3), u"16"_s); }, 1},
        {"relation", [](ConditionDialog& t) { t.click(t.form3->Option3(1)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        data->conditions.search_date = u"2002-06-15"_s;
        data->conditions.date_relation = date_relation::on_or_after;
        open_from_city_window();
        const size_t progress_before = session->progress_snapshots.size();
        c.edit(*this);
        apply();
        // The rebuild is the one step of the dialog that shows the progress window.
        EXPECT_EQ(session->progress_snapshots.size() - progress_before,
                  static_cast<size_t>(c.rebuilds));
        EXPECT_EQ(data->dialog.conditions_changed, 1);
    }
}

TEST_F(ConditionDialog, CancelAndTheCloseBoxStoreNothing) {
    struct Case {
        const char* how;
        bool by_close_box;
        int16_t changed_after;
    };
    const Case cases[] = {
        {"Cancel", false, 0}, {"close box", true, 1}, // left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const SearchConditions before = data->conditions;
        data->dialog.conditions_changed = 1;
        open_from_callsign_window();
        EXPECT_FALSE(form1->isEnabled());
        click(form3->Check2(1));
        type_into(form3->Combo3(1), u"1999"_s);
        click(form3->Option4(2));
        if (c.by_close_box)
            form3->close();
        else
            click(form3->Command1());
        EXPECT_EQ(data->windows.form_loaded(condition_window), 0);
        EXPECT_EQ(data->dialog.condition_caller, 0);
        EXPECT_EQ(data->dialog.conditions_changed, c.changed_after);
        EXPECT_EQ(data->conditions.city_class, before.city_class);
        EXPECT_EQ(data->conditions.search_date, before.search_date);
        EXPECT_EQ(data->conditions.call_search_item, before.call_search_item);
        EXPECT_TRUE(session->progress_snapshots.empty()); // no rebuild
        EXPECT_TRUE(form1->isEnabled());
    }
}

// While the dialog is open the main windows stay unusable, also when the window manager moves the
// focus to one of them (as openbox does when the dialog is minimised from its title bar), and the
// dialog, which has no minimise button, does not stay minimised out of the user's sight.
TEST_F(ConditionDialog, TheMainWindowsStayDisabledWhileTheDialogIsOpen) {
    session->load_window(city_window);
    QPointer<QWidget> form4 = session->window(city_window);
    ASSERT_NE(form4, nullptr);
    open_from_callsign_window();
    ASSERT_FALSE(form1->isEnabled());
    ASSERT_FALSE(form4->isEnabled());
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    form3->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_FALSE(form3->isMinimized());
    // The window system activates a main window: the dialog comes to the front again and takes
    // the focus back.
    for (QWidget* window : {static_cast<QWidget*>(form1), form4.data()}) {
        window->activateWindow();
        settle();
        EXPECT_EQ(QApplication::activeWindow(), form3.data());
        activate_from(window, form3->windowHandle());
        settle();
    }
    EXPECT_FALSE(form1->isEnabled());
    EXPECT_FALSE(form4->isEnabled());
    EXPECT_EQ(data->windows.form_loaded(condition_window), 1);

    click(form3->Command1()); // Cancel
    EXPECT_TRUE(form1->isEnabled());
    EXPECT_TRUE(form4->isEnabled());
}

} // namespace
} // namespace ruskel::testing
