// SPDX-License-Identifier: MIT
// What a user types into the search-condition dialog, sent as a user's keys arrive (see
// type_keys): each case went wrong when keys took that path.
#include "ui_test_session.h"

#include "ui/condition_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

class DialogTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = make_data({make_qso({u"JA1ABC"_s, QString(), u"02-06-15"_s, u"12:34J"_s, u"7.050"_s,
                                    u"CW"_s, u"0101"_s, u"PM95TQ"_s, u"J"_s, u"J"_s})});
        data->log.modes.mode_list.allocate(ModeList::capacity);
        const QStringList modes{u"CW"_s, u"FM"_s, u"FT8"_s, u"FT4"_s, u"SSB"_s};
        for (int i = 0; i < modes.size(); ++i)
            data->log.modes.mode_list[i + 1] = modes[i];
        data->log.modes.mode_count = static_cast<int16_t>(modes.size());
        data->search.conditions.search_date = u"2002-06-15"_s;
        data->search.conditions.date_relation = DateRelation::on_or_after;
        data->search.conditions.band_digit1 = 3; // "  7MHz"
        session = std::make_unique<TestSession>(*data);
        session->load_window(callsign_window);
        callsign = session->callsign();
        ASSERT_NE(callsign, nullptr);
        QTest::mouseClick(callsign->condition_button(), Qt::LeftButton);
        dialog = session->dialog();
        ASSERT_NE(dialog, nullptr);
    }

    std::unique_ptr<AppData> data;
    std::unique_ptr<TestSession> session;
    QPointer<CallsignWindow> callsign;
    QPointer<ConditionDialog> dialog;
};

// Every editable box keeps what was typed; none completes it with the first entry that starts
// with it, and Enter then applies exactly that.
TEST_F(DialogTypingTest, TypedTextStaysAsTypedInEveryEditableBox) {
    const struct {
        const char* name;
        QComboBox* (*box)(const ConditionDialog&);
        QString typed;
    } cases[] = {
        {"year", [](const ConditionDialog& d) { return d.date_box(1); }, u"20"_s},
        {"month", [](const ConditionDialog& d) { return d.date_box(2); }, u"1"_s},
        {"mode", [](const ConditionDialog& d) { return d.mode_box(); }, u"FT"_s},
        {"mode of one letter", [](const ConditionDialog& d) { return d.mode_box(); }, u"F"_s},
        {"first band", [](const ConditionDialog& d) { return d.first_band_box(); }, u"14"_s},
        {"second band", [](const ConditionDialog& d) { return d.second_band_box(); }, u"4"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox* box = c.box(*dialog);
        retype(dialog, box, c.typed);
        EXPECT_EQ(box->currentText(), c.typed);
        EXPECT_EQ(box->lineEdit()->text(), c.typed);
        EXPECT_EQ(box->completer(), nullptr);
    }
}

TEST_F(DialogTypingTest, ATypedModeIsStoredAsTypedAndATypedBandNamesNone) {
    retype(dialog, dialog->mode_box(), u"FT"_s);
    retype(dialog, dialog->first_band_box(), u"14"_s);
    press_key(dialog, Qt::Key_Return);
    EXPECT_FALSE(session->window_loaded(condition_window));
    EXPECT_EQ(data->search.conditions.mode_filter, u"FT"_s);
    EXPECT_EQ(data->search.conditions.band_digit1, 3); // 14 names no entry: the band stays 7MHz
}

TEST_F(DialogTypingTest, EscapeIsCancelWhereverTheFocusIs) {
    retype(dialog, dialog->mode_box(), u"SSB"_s);
    press_key(dialog, Qt::Key_Escape);
    EXPECT_FALSE(session->window_loaded(condition_window));
    EXPECT_FALSE(data->search.dialog.conditions_changed);
    EXPECT_EQ(data->search.conditions.mode_filter, u"全ﾓｰﾄﾞ"_s);
    EXPECT_TRUE(callsign->isEnabled());
}

TEST_F(DialogTypingTest, EnterIsTheDefaultButtonFromAnOptionButtonToo) {
    EXPECT_TRUE(dialog->apply_button()->isDefault());
    dialog->date_relation_option(1)->click();
    dialog->date_relation_option(1)->setFocus(Qt::TabFocusReason);
    press_key(dialog, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(session->window_loaded(condition_window));
    EXPECT_TRUE(data->search.dialog.conditions_changed);
    EXPECT_EQ(data->search.conditions.date_relation, DateRelation::on_or_before);
}

TEST_F(DialogTypingTest, AFocusedCancelButtonTakesEnter) {
    retype(dialog, dialog->mode_box(), u"SSB"_s);
    dialog->cancel_button()->setFocus(Qt::TabFocusReason);
    press_key(dialog, Qt::Key_Return);
    EXPECT_FALSE(session->window_loaded(condition_window));
    EXPECT_EQ(data->search.conditions.mode_filter, u"全ﾓｰﾄﾞ"_s);
}

// With a box's list open the keys belong to the list: Escape closes it and the dialog stays.
TEST_F(DialogTypingTest, AnOpenListTakesEscapeAndEnter) {
    QComboBox* mode = dialog->mode_box();
    mode->setFocus(Qt::MouseFocusReason);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        mode->showPopup();
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(session->window_loaded(condition_window)) << key;
    }
}

} // namespace
} // namespace ruskel::testing
