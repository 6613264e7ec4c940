// SPDX-License-Identifier: MIT
// The search-condition dialog, opened from the callsign window (and as the city-code window
// opens it), driven with clicks and typed text.
#include "ui_test_session.h"

#include "ui/condition_dialog.h"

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

class ConditionDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        data = make_data({make_qso({u"JA1ABC"_s, QString(), u"02-06-15"_s, u"12:34J"_s, u"7.050"_s,
                                    u"CW"_s, u"0101"_s, u"PM95TQ"_s, u"J"_s, u"J"_s})});
        data->log.modes.mode_list.allocate(ModeList::capacity);
        data->log.modes.mode_list[1] = u"CW"_s;
        data->log.modes.mode_list[2] = u"SSB"_s;
        data->log.modes.mode_count = 2;
        data->search.conditions.search_date = u"2002-06-15"_s;
        data->search.conditions.date_relation = DateRelation::on_or_after;
        session = std::make_unique<TestSession>(*data);
        session->load_window(callsign_window);
        callsign = session->callsign();
        ASSERT_NE(callsign, nullptr);
    }

    // Opens the dialog as the callsign window's "条件設定" does.
    void open_from_callsign_window() {
        QTest::mouseClick(callsign->condition_button(), Qt::LeftButton);
        take_dialog();
    }
    // Opens the dialog as the city-code window's "条件設定" does.
    void open_from_city_window() {
        data->search.dialog.condition_caller = 4;
        session->load_window(condition_window);
        take_dialog();
    }
    void take_dialog() {
        dialog = session->dialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(session->window_loaded(condition_window));
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void apply() { click(dialog->apply_button()); }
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
        return {dialog->group_box(4), dialog->first_band_box(), dialog->second_band_box(),
                dialog->band_digit_label(1), dialog->band_digit_label(2)};
    }
    std::vector<QWidget*> date_boxes() const {
        return {dialog->date_box(1),        dialog->date_box(2),        dialog->date_box(3),
                dialog->date_unit_label(1), dialog->date_unit_label(2), dialog->date_unit_label(3)};
    }
    static bool all_enabled(const std::vector<QWidget*>& widgets, bool enabled) {
        return std::all_of(widgets.begin(), widgets.end(),
                           [enabled](QWidget* w) { return w->isEnabled() == enabled; });
    }

    std::unique_ptr<AppData> data;
    std::unique_ptr<TestSession> session;
    QPointer<CallsignWindow> callsign;
    QPointer<ConditionDialog> dialog;
};

TEST_F(ConditionDialogTest, OpensWithTheStoredConditionsAndDisablesTheCallingWindow) {
    data->search.conditions.band_digit1 = 0; // read as 0 from a state file: the default, 全周波数
    data->search.conditions.band_digit2 = 5;
    data->search.conditions.city_class = {1, 0, 1, 1, 0};
    data->search.conditions.deleted_city_select = DeletedCitySelect::valid;
    data->search.conditions.city_search_method = CitySearchMethod::by_pref;
    data->search.conditions.call_search_item = SearchItem::grid_locator;
    data->search.conditions.mode_filter = QString();
    open_from_callsign_window();

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(callsign->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), u"CALL索条件設定　[ RUSKEL Ver.1.4a]"_s);
    EXPECT_EQ(dialog->first_band_box()->count(), 18);
    EXPECT_EQ(dialog->first_band_box()->currentText(), u"全周波数"_s);
    EXPECT_EQ(data->search.conditions.band_digit1, 16);
    EXPECT_EQ(dialog->second_band_box()->currentText(), u" 14MHz"_s);
    const bool classes[] = {true, false, true, true, false};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(dialog->city_class_box(i)->isChecked(), classes[i - 1]) << i;
    EXPECT_TRUE(dialog->deleted_city_option(2)->isChecked());
    EXPECT_TRUE(dialog->search_method_option(2)->isChecked());
    EXPECT_TRUE(dialog->date_relation_option(3)->isChecked());
    EXPECT_TRUE(dialog->search_item_option(3)->isChecked());
    EXPECT_EQ(dialog->date_box(1)->currentText(), u"2002"_s);
    EXPECT_EQ(dialog->date_box(2)->currentText(), u"6"_s);
    EXPECT_EQ(dialog->date_box(3)->currentText(), u"15"_s);
    EXPECT_EQ(entries(dialog->date_box(2)).size(), 12);
    EXPECT_EQ(entries(dialog->date_box(3)).size(), 30);
    EXPECT_EQ(entries(dialog->mode_box()), (QStringList{u"全ﾓｰﾄﾞ"_s, u"CW"_s, u"SSB"_s}));
    EXPECT_EQ(dialog->mode_box()->currentText(), u"全ﾓｰﾄﾞ"_s);
}

TEST_F(ConditionDialogTest, AValueOutsideItsOptionGroupSelectsNoneAndStaysWhenApplied) {
    data->search.conditions.deleted_city_select = choice_of_number<DeletedCitySelect>(7);
    data->search.conditions.city_search_method = choice_of_number<CitySearchMethod>(5);
    open_from_city_window();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(dialog->deleted_city_option(i)->isChecked()) << i;
        EXPECT_FALSE(dialog->search_method_option(i)->isChecked()) << i;
    }
    apply();
    EXPECT_EQ(to_number(data->search.conditions.deleted_city_select), 7);
    EXPECT_EQ(to_number(data->search.conditions.city_search_method), 5);
}

// Values a damaged or hand-edited state file may hold for the callsign search: no button is
// shown selected, and applying without a choice keeps them.
TEST_F(ConditionDialogTest, AMeaninglessSearchItemOrDateRelationSelectsNoneAndStays) {
    data->search.conditions.call_search_item = choice_of_number<SearchItem>(99);
    data->search.conditions.date_relation = choice_of_number<DateRelation>(99);
    open_from_callsign_window();
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(dialog->search_item_option(i)->isChecked()) << i;
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(dialog->date_relation_option(i)->isChecked()) << i;
    apply();
    EXPECT_EQ(to_number(data->search.conditions.call_search_item), 99);
    EXPECT_EQ(to_number(data->search.conditions.date_relation), 99);
}

TEST_F(ConditionDialogTest, GroupsAreEnabledByCallerAndSearchItem) {
    // Opened from the callsign window with 周波数 the bands do not matter; CALL makes them matter.
    data->search.conditions.call_search_item = SearchItem::freq;
    open_from_callsign_window();
    EXPECT_TRUE(all_enabled(band_group(), false));
    for (int g : {1, 2, 3})
        EXPECT_FALSE(dialog->group_box(g)->isEnabled()) << g;
    EXPECT_FALSE(dialog->deleted_city_option(1)->isEnabled());
    EXPECT_FALSE(dialog->search_method_option(1)->isEnabled());
    EXPECT_FALSE(dialog->city_class_box(1)->isEnabled());
    for (int g : {5, 6, 7})
        EXPECT_TRUE(dialog->group_box(g)->isEnabled()) << g;
    click(dialog->search_item_option(1));
    EXPECT_TRUE(all_enabled(band_group(), true));
    click(dialog->search_item_option(4));
    EXPECT_TRUE(all_enabled(band_group(), false));
}

TEST_F(ConditionDialogTest, FromTheCityWindowOnlyTheCallsignSearchItemIsDisabled) {
    data->search.conditions.call_search_item = SearchItem::freq;
    open_from_city_window();
    EXPECT_EQ(dialog->windowTitle(), u"都市Code検索条件設定　[ RUSKEL Ver.1.4a]"_s);
    EXPECT_FALSE(dialog->group_box(6)->isEnabled());
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(dialog->search_item_option(i)->isEnabled()) << i;
    for (int g : {1, 2, 3, 4, 5, 7})
        EXPECT_TRUE(dialog->group_box(g)->isEnabled()) << g;
    EXPECT_TRUE(all_enabled(band_group(), true));
    EXPECT_TRUE(dialog->mode_box()->isEnabled());
}

TEST_F(ConditionDialogTest, NoDateConditionDisablesTheDateBoxes) {
    data->search.conditions.date_relation = DateRelation::any_date;
    open_from_callsign_window();
    EXPECT_TRUE(all_enabled(date_boxes(), false));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(dialog->date_relation_option(i)->isEnabled()) << i;
    click(dialog->date_relation_option(3)); // 以降
    EXPECT_TRUE(all_enabled(date_boxes(), true));
    click(dialog->date_relation_option(4)); // 無条件
    EXPECT_TRUE(all_enabled(date_boxes(), false));
}

TEST_F(ConditionDialogTest, PickingTheYearOrMonthRefillsTheDays) {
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
    data->search.conditions.search_date = this_year + u"-01-31"_s;
    open_from_callsign_window();
    // The first fill counts February as 28 days; a pick applies the leap-year rule.
    pick(dialog->date_box(2), u"2"_s);
    pick(dialog->date_box(1), leap_year);
    EXPECT_EQ(dialog->date_box(3)->count(), 29);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toStdString());
        type_into(dialog->date_box(3), c.day_before);
        pick(dialog->date_box(2), c.month);
        EXPECT_EQ(dialog->date_box(3)->count(), c.days);
        EXPECT_EQ(dialog->date_box(3)->currentText(), c.day_after);
    }
}

TEST_F(ConditionDialogTest, ApplyStoresTheClassesAsChecked) {
    // The class group is enabled when the city-code window opens the dialog.
    open_from_city_window();
    click(dialog->city_class_box(5)); // 村 off
    apply();
    EXPECT_EQ(data->search.conditions.city_class, (std::array<int16_t, 5>{1, 1, 1, 1, 0}));
    open_from_city_window();
    EXPECT_TRUE(dialog->city_class_box(4)->isChecked());
    EXPECT_FALSE(dialog->city_class_box(5)->isChecked());
}

TEST_F(ConditionDialogTest, ApplyComposesTheDateFromTheTypedBoxes) {
    open_from_callsign_window();
    type_into(dialog->date_box(1), u"20"_s);
    type_into(dialog->date_box(2), u"6"_s);
    type_into(dialog->date_box(3), u"1"_s);
    apply();
    EXPECT_EQ(data->search.conditions.search_date, u"2020-06-01"_s);
    EXPECT_EQ(data->search.conditions.date_relation, DateRelation::on_or_after);
    EXPECT_TRUE(data->search.dialog.conditions_changed);
    EXPECT_FALSE(session->window_loaded(condition_window));
    EXPECT_TRUE(callsign->isEnabled());
}

TEST_F(ConditionDialogTest, ApplyStoresBandsItemAndModeAsPickedOrTyped) {
    open_from_callsign_window();
    pick(dialog->first_band_box(), u" 21MHz"_s);
    type_into(dialog->second_band_box(), u"no such band"_s); // selects no entry: band_digit2 stays
    click(dialog->search_item_option(5));
    type_into(dialog->mode_box(), u"FT8"_s);
    apply();
    EXPECT_EQ(data->search.conditions.band_digit1, 7);
    EXPECT_EQ(data->search.conditions.band_digit2, band_digit2_default);
    EXPECT_EQ(data->search.conditions.call_search_item, SearchItem::name);
    EXPECT_EQ(data->search.conditions.mode_filter, u"FT8"_s);
}

TEST_F(ConditionDialogTest, OnlyAChangedDateConditionRebuildsTheWorkTable) {
    struct Case {
        const char* change;
        std::function<void(ConditionDialogTest&)> edit;
        int rebuilds;
    };
    const Case cases[] = {
        {"nothing", [](ConditionDialogTest&) {}, 0},
        {"band, class and mode",
         [](ConditionDialogTest& t) {
             pick(t.dialog->first_band_box(), u" 14MHz"_s);
             t.click(t.dialog->city_class_box(2));
             type_into(t.dialog->mode_box(), u"CW"_s);
         },
         0},
        {"day", [](ConditionDialogTest& t) { type_into(t.dialog->date_box(3), u"16"_s); }, 1},
        {"relation", [](ConditionDialogTest& t) { t.click(t.dialog->date_relation_option(1)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        data->search.conditions.search_date = u"2002-06-15"_s;
        data->search.conditions.date_relation = DateRelation::on_or_after;
        open_from_city_window();
        const size_t progress_before = session->progress_snapshots.size();
        c.edit(*this);
        apply();
        // The rebuild is the one step of the dialog that shows the progress window.
        EXPECT_EQ(session->progress_snapshots.size() - progress_before,
                  static_cast<size_t>(c.rebuilds));
        EXPECT_TRUE(data->search.dialog.conditions_changed);
    }
}

TEST_F(ConditionDialogTest, CancelAndTheCloseBoxStoreNothing) {
    struct Case {
        const char* how;
        bool by_close_box;
        bool changed_after;
    };
    const Case cases[] = {
        {"Cancel", false, false}, {"close box", true, true}, // left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const SearchConditions before = data->search.conditions;
        data->search.dialog.conditions_changed = true;
        open_from_callsign_window();
        EXPECT_FALSE(callsign->isEnabled());
        click(dialog->city_class_box(1));
        type_into(dialog->date_box(1), u"1999"_s);
        click(dialog->search_item_option(2));
        if (c.by_close_box)
            dialog->close();
        else
            click(dialog->cancel_button());
        EXPECT_FALSE(session->window_loaded(condition_window));
        EXPECT_EQ(data->search.dialog.condition_caller, 0);
        EXPECT_EQ(data->search.dialog.conditions_changed, c.changed_after);
        EXPECT_EQ(data->search.conditions.city_class, before.city_class);
        EXPECT_EQ(data->search.conditions.search_date, before.search_date);
        EXPECT_EQ(data->search.conditions.call_search_item, before.call_search_item);
        EXPECT_TRUE(session->progress_snapshots.empty()); // no rebuild
        EXPECT_TRUE(callsign->isEnabled());
    }
}

// While the dialog is open the main windows stay unusable, also when the window manager moves the
// focus to one of them (as openbox does when the dialog is minimised from its title bar), and the
// dialog, which has no minimise button, does not stay minimised out of the user's sight.
TEST_F(ConditionDialogTest, TheMainWindowsStayDisabledWhileTheDialogIsOpen) {
    session->load_window(city_window);
    QPointer<QWidget> city = session->window(city_window);
    ASSERT_NE(city, nullptr);
    open_from_callsign_window();
    ASSERT_FALSE(callsign->isEnabled());
    ASSERT_FALSE(city->isEnabled());
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    dialog->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_FALSE(dialog->isMinimized());
    // The window system activates a main window: the dialog comes to the front again and takes
    // the focus back.
    for (QWidget* window : {static_cast<QWidget*>(callsign), city.data()}) {
        window->activateWindow();
        settle();
        EXPECT_EQ(QApplication::activeWindow(), dialog.data());
        activate_from(window, dialog->windowHandle());
        settle();
    }
    EXPECT_FALSE(callsign->isEnabled());
    EXPECT_FALSE(city->isEnabled());
    EXPECT_TRUE(session->window_loaded(condition_window));

    click(dialog->cancel_button()); // Cancel
    EXPECT_TRUE(callsign->isEnabled());
    EXPECT_TRUE(city->isEnabled());
}

} // namespace
} // namespace ruskel::testing
