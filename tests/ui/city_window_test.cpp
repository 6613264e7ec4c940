// SPDX-License-Identifier: MIT
// The city-code search window over a small fixture folder loaded by the real start-up, driven
// with keys and clicks, with the hand-over of a code to the callsign window.
#include "ui_test_session.h"

#include "app/startup.h"
#include "callsign/result_lines.h"
#include "fixture/hamlog_fixture.h"
#include "support/temp_folder.h"
#include "ui/form3_condition_dialog.h"
#include "ui/form4_city_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// The rows are chosen so that each search has a known answer: five codes start with 01 and 1001
// does not, the last field (8 or 1) is the digit the area search matches, and 0103 alone has the
// reading ア.
std::vector<fixture::CityFixture> sample_cities() {
    return {
        {u"0101"_s, u"北海道札幌市"_s, QString(), '4', u"さ"_s, '8'},
        {u"0102"_s, u"北海道函館市"_s, QString(), '4', u"は"_s, '8'},
        {u"0103"_s, u"北海道小樽市"_s, QString(), '4', u"ア"_s, '8'},
        {u"01001"_s, u"北海道石狩郡"_s, QString(), '5', u"い"_s, '8'},
        {u"01001A"_s, u"北海道石狩郡当別町"_s, QString(), '7', u"と"_s, '8'},
        {u"1001"_s, u"東京都八王子市"_s, QString(), '4', u"は"_s, '1'},
    };
}

// Position matters here: the first two contacts share code 0101, and the hand-over test expects
// them back as list values 1 and 2. The third, with 1001, must stay out of that result.
std::vector<fixture::QsoFixture> sample_contacts() {
    std::vector<fixture::QsoFixture> qsos(3);
    qsos[0].call = u"JA8AAA"_s;
    qsos[0].code = u"0101"_s;
    qsos[0].on(2002, 6, 15);
    qsos[1].call = u"JA8BBB"_s;
    qsos[1].code = u"0101"_s;
    qsos[1].on(2003, 1, 2);
    qsos[2].call = u"JA1CCC"_s;
    qsos[2].code = u"1001"_s;
    qsos[2].on(2004, 3, 4);
    return qsos;
}

class CityWindow : public ::testing::Test {
protected:
    // Writes the fixture folder first, because start-up reads its data from there. A failed ASSERT
    // in SetUp makes GoogleTest skip the test body, so tests may use form1 without checking it
    // again.
    void SetUp() override {
        ASSERT_TRUE(fixture::write_folder(folder.path(), sample_contacts(), sample_cities()));
        StartupEnvironment environment;
        environment.working_dir = folder.path();
        environment.lock_dir = lock_folder.path();
        run_startup(data, session, environment);
        // Several tests compare the exact number of boxes shown, so the record has to be empty
        // when they begin.
        session.boxes.clear(); // the first-run notice
        form1 = session.form1();
        ASSERT_NE(form1, nullptr);
    }

    // Opens the city-code window from the callsign window.
    void open_city_window() {
        // The click works only while Command(3) is enabled, that is, with no city-code window open
        // yet. A failing ASSERT here leaves just this helper, not the test that called it.
        QTest::mouseClick(form1->Command(3), Qt::LeftButton);
        form4 = session.form4();
        ASSERT_NE(form4, nullptr);
    }
    // Opens it while the callsign window is closed: as start-up left it, then Form1 closed.
    void open_city_window_alone() {
        // The city-code window has to be open before Form1 closes; otherwise Form1 would be the
        // last window and closing it would ask whether to quit.
        open_city_window();
        form1->close();
        settle();
        ASSERT_EQ(data.windows.form_loaded(callsign_window), 0);
    }
    // Lets activations and deferred deletions run.
    static void settle() {
        // Qt does not carry out deleteLater() in a plain event pass outside a running event loop,
        // so the deferred deletions are sent explicitly. They come second, to include those queued
        // by the events just handled.
        run_pending_events();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types the keyword and presses Enter, which searches without moving the focus. Needs a method
    // that shows the keyword box (0 or 2), since method 1 hides it.
    void search(const QString& keyword) {
        form4->Text1()->clear();
        commit_text(form4->Text1(), keyword);
        QTest::keyClick(form4->Text1(), Qt::Key_Return);
    }
    QStringList lines() const { return lines_of(*form4->List1()); }
    // Maps each list row to its city code through the record number stored with the line. Numbers
    // count from 1, so a row with no record gives an empty string: the no-match line yields one
    // empty entry, not an empty list.
    QStringList codes() const {
        QStringList result;
        for (int row = 0; row < form4->List1()->count(); ++row) {
            const int32_t k = form4->List1()->lines().value(row);
            result.append(k > 0 ? data.master.city_code[k] : QString());
        }
        return result;
    }
    // Item views take mouse input on their viewport, so the events go there, at the centre of the
    // row. The single click comes first, as with a real mouse, and settle() lets the resulting
    // window changes finish.
    void double_click_row(int row) {
        ResultList* list = form4->List1();
        const QPoint at = list->visualRect(list->lines().index(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    TempFolder folder;
    TempFolder lock_folder;
    AppData data;
    // Built on data, which is declared above it and so is constructed earlier and destroyed later.
    TestSession session{data};
    // QPointer turns null once its window is deleted, so a test that closes and reopens a window
    // must fetch the pointer again.
    QPointer<Form1> form1;
    QPointer<Form4> form4;
};

TEST_F(CityWindow, SearchMethodDecidesCaptionAndInputBox) {
    struct Case {
        int16_t method;
        QString method_text;
        QString keyword_caption;
        bool keyword_box;
    };
    const Case cases[] = {
        {0, u"[ コード検索 ]"_s, u"Keyword:都市Code"_s, true},
        {1, u"[ 都道府県名検索 ]"_s, u"Keyword:県名選択"_s, false},
        {2, u"[ エリア検索 ]"_s, u"Keyword:数字0～9"_s, true},
    };
    open_city_window();
    // One open window goes through all three methods: set_form4_title() reads the method from the
    // conditions again, so no reopening is needed. The keyword box and the prefecture box are
    // never visible together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        data.conditions.city_search_method = c.method;
        form4->set_form4_title();
        EXPECT_EQ(form4->windowTitle(),
                  u"都市Code検索 "_s + c.method_text + u"[RUSKEL Ver.1.4a] 【全ﾓｰﾄﾞ】"_s);
        EXPECT_EQ(form4->Label3()->text(), c.keyword_caption);
        EXPECT_EQ(form4->Text1()->isVisible(), c.keyword_box);
        EXPECT_EQ(form4->Combo1()->isVisible(), !c.keyword_box);
    }
}

TEST_F(CityWindow, LoadFillsThePrefectureAndReadingBoxes) {
    data.pref_index = 48; // as a state file may hold it
    data.reading_initial = u"か"_s;
    open_city_window();
    // The box lists 47 prefectures, so 48 is one past the end and loading replaces it with the
    // default.
    EXPECT_EQ(data.pref_index, data.pref_index_default);
    EXPECT_EQ(form4->Combo1()->count(), 47);
    // Rows count from 0 but prefecture numbers from 1, and the number is padded to two places: row
    // 0 reads " 1:" followed by pref_name[1].
    EXPECT_EQ(form4->Combo1()->itemText(0), u" 1:"_s + data.refs.pref_name[1]);
    EXPECT_EQ(form4->Combo1()->currentText(), u"%1:"_s.arg(data.pref_index_default, 2) +
                                                  data.refs.pref_name[data.pref_index_default]);
    EXPECT_EQ(form4->Combo2()->count(), Form4::reading_item_count);
    EXPECT_EQ(form4->Combo2()->itemText(0), u"全読"_s);
    EXPECT_EQ(form4->Combo2()->itemText(70), u"ぽ"_s);
    EXPECT_EQ(form4->Combo2()->currentText(), u"か"_s);
    EXPECT_EQ(form4->message(), start_hint());
    EXPECT_EQ(form4->List1()->count(), 0);
    // Opening the window runs no search by itself, so both the list and the hit count start at
    // zero.
    EXPECT_EQ(data.city_hits.city_hit_count, 0);
}

TEST_F(CityWindow, BothMainWindowsDisableTheirButtonForEachOther) {
    open_city_window();
    EXPECT_FALSE(form1->Command(3)->isEnabled());
    EXPECT_FALSE(form4->Command(4)->isEnabled());
    // No question about quitting appears here, because the callsign window is still open.
    QTest::mouseClick(form4->Command(2), Qt::LeftButton); // 閉じる
    EXPECT_TRUE(session.boxes.empty());
    EXPECT_EQ(data.windows.form_loaded(city_window), 0);
    EXPECT_TRUE(form1->Command(3)->isEnabled());

    open_city_window();
    form1->close();
    EXPECT_TRUE(form4->Command(4)->isEnabled());
    QTest::mouseClick(form4->Command(4), Qt::LeftButton); // CALL検索
    form1 = session.form1();
    ASSERT_NE(form1, nullptr);
    EXPECT_FALSE(form1->Command(3)->isEnabled());
    EXPECT_FALSE(form4->Command(4)->isEnabled());
}

TEST_F(CityWindow, CodeSearchListsTheHitsInClassOrderAndFocusesTheList) {
    open_city_window();
    search(u"01*"_s);
    // Order goes by class (4, 5, 7), not by text: sorted as plain strings, 01001 would come before
    // 0101.
    EXPECT_EQ(codes(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
    EXPECT_TRUE(form4->message().startsWith(u"5件のデータが見つかりました。"_s));
    EXPECT_FALSE(form4->header().isEmpty());
    EXPECT_EQ(form4->List1()->focusPolicy(), Qt::StrongFocus);
    // search() pressed Enter, which leaves the focus alone; the button is what moves it to the
    // first row of the list.
    QTest::mouseClick(form4->Command(1), Qt::LeftButton); // 検 索 again places the focus
    EXPECT_EQ(form4->focusWidget(), form4->List1());
    EXPECT_EQ(form4->List1()->currentRow(), 0);
}

// Enter in the keyword or prefecture box searches without moving the focus: the box keeps it
// through the progress window, which disables the window while the search runs.
TEST_F(CityWindow, EnterInTheInputBoxLeavesTheFocusThere) {
    struct Case {
        int16_t method;
        bool keyword_box;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.method);
        data.conditions.city_search_method = c.method;
        open_city_window();
        // Lets the events from opening finish first, so that none of them can take the focus away
        // after setFocus() below.
        settle();
        QWidget* box = c.keyword_box ? static_cast<QWidget*>(form4->Text1()) : form4->Combo1();
        box->setFocus();
        ASSERT_EQ(form4->focusWidget(), box);
        if (c.keyword_box) {
            search(u"01*"_s);
        } else {
            // Row 0 is prefecture 1, whose cities are the same five that 01* finds, so both cases
            // share one expected count.
            form4->Combo1()->setCurrentIndex(0);
            QTest::keyClick(form4->Combo1(), Qt::Key_Return);
        }
        settle();
        EXPECT_EQ(codes().size(), 5);
        EXPECT_TRUE(form4->isEnabled());
        EXPECT_EQ(form4->focusWidget(), box);
        // The next round opens the window through Command(3), which stays disabled until this one
        // is closed.
        form4->close();
        settle();
    }
}

TEST_F(CityWindow, AnEmptyKeywordBoxSearchesNothing) {
    open_city_window();
    search(u"01*"_s);
    const QStringList before = lines();
    form4->Text1()->clear();
    // Enter on an empty box is ignored silently, while the search button below reports box 421.
    // Neither touches the earlier result, so the five hits remain.
    QTest::keyClick(form4->Text1(), Qt::Key_Return);
    EXPECT_TRUE(session.boxes.empty());
    EXPECT_EQ(lines(), before);

    QTest::mouseClick(form4->Command(1), Qt::LeftButton);
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text, u"検索文字列が設定されていません。(421)"_s);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(data.city_hits.city_hit_count, 5);
}

TEST_F(CityWindow, AreaSearchTakesTheCallAreaDigitFromTheKeywordBox) {
    struct Case {
        QString keyword;
        QStringList codes; // listed after Enter
        QString message;   // or the box shown instead
    };
    const Case cases[] = {
        {u"1"_s, {u"1001"_s}, QString()},
        {u"8xyz"_s, {u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}, QString()},
        {u"x"_s, {}, u"検索文字列の先頭を 0 ～ 9 に設定して下さい。(438)"_s},
    };
    data.conditions.city_search_method = 2;
    open_city_window();
    // The order of cases matters: the rejected keyword x runs after 8xyz, so there are five rows
    // for the list to keep. In 8xyz only the leading digit counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.toStdString());
        session.boxes.clear();
        const QStringList before = codes();
        search(c.keyword);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(session.boxes.empty());
            EXPECT_EQ(codes(), c.codes);
        } else {
            ASSERT_EQ(session.boxes.size(), 1u);
            EXPECT_EQ(session.boxes[0].text, c.message);
            EXPECT_EQ(codes(), before); // the list keeps what it showed
        }
    }
    QTest::keyClick(form4->Text1(), Qt::Key_Escape);
    EXPECT_TRUE(form4->Text1()->text().isEmpty());
}

TEST_F(CityWindow, AReadingTypedThatIsNotInTheListStillFilters) {
    open_city_window();
    QLineEdit* reading = form4->Combo2()->lineEdit();
    reading->clear();
    commit_text(reading, u"ア"_s);
    // Confirms the premise that ア is not an item of the box, so the filter must come from the
    // typed text. Of the five 01 codes, only 0103 has that reading.
    ASSERT_EQ(form4->Combo2()->findText(u"ア"_s), -1);
    search(u"01*"_s);
    EXPECT_EQ(codes(), QStringList{u"0103"_s});
    EXPECT_EQ(data.reading_initial, u"ア"_s);
    QTest::keyClick(reading, Qt::Key_Escape);
    EXPECT_TRUE(form4->Combo2()->currentText().isEmpty());
}

TEST_F(CityWindow, PrefectureSearchUsesTheChosenPrefecture) {
    data.conditions.city_search_method = 1;
    open_city_window();
    form4->Combo1()->setCurrentIndex(0);
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the test sends it
    // by hand. Row 0 then becomes pref_index 1.
    Q_EMIT form4->Combo1()->activated(0);
    EXPECT_EQ(data.pref_index, 1);
    QTest::keyClick(form4->Combo1(), Qt::Key_Return);
    EXPECT_EQ(codes(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
}

TEST_F(CityWindow, ActivationAfterAppliedConditionsShowsTheHintOnce) {
    open_city_window();
    search(u"01*"_s);
    QTest::mouseClick(form4->Command(5), Qt::LeftButton); // 条件設定
    Form3* dialog = session.form3();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(form4->isEnabled());
    EXPECT_FALSE(form1->isEnabled());
    QTest::mouseClick(dialog->Command2(), Qt::LeftButton); // 設 定
    EXPECT_TRUE(form4->isEnabled());
    EXPECT_TRUE(form1->isEnabled());
    // Applying the dialog sets this flag even though nothing in it was edited. The next activation
    // of the city-code window consumes it.
    ASSERT_EQ(data.dialog.conditions_changed, 1);

    // The window manager gives the focus back to the city-code window.
    activate_from(form4, dialog->windowHandle());
    settle();
    EXPECT_EQ(form4->message(),
              u"検索条件を変更した場合は検索ﾎﾞﾀﾝを\r\nｸﾘｯｸして検索結果を更新して下さい。"_s);
    EXPECT_EQ(form4->focusWidget(), form4->Text1());
    EXPECT_EQ(data.dialog.conditions_changed, 0);

    const QString hint = form4->message();
    // Form1 is activated in between so that the city-code window gets a fresh activation. With the
    // flag now 0, the message stays as it was and the focus goes to the list instead of the
    // keyword box.
    activate_from(form1, form4->windowHandle());
    settle();
    activate_from(form4, form1->windowHandle());
    settle();
    EXPECT_EQ(form4->message(), hint);
    EXPECT_EQ(form4->focusWidget(), form4->List1());
}

TEST_F(CityWindow, DoubleClickingTheNoMatchLineDoesNothing) {
    // With the callsign window closed, a wrong hand-over would show up as that window being loaded
    // again.
    open_city_window_alone();
    search(u"99*"_s);
    ASSERT_EQ(codes(), QStringList{QString()});
    EXPECT_EQ(lines(), QStringList{u"一致する都市Codeは見つかりませんでした。"_s});
    const int16_t item_before = data.conditions.call_search_item;
    double_click_row(0);
    EXPECT_EQ(data.windows.form_loaded(callsign_window), 0);
    EXPECT_EQ(data.conditions.call_search_item, item_before);
    EXPECT_EQ(data.jump_pending, 0);
}

TEST_F(CityWindow, DoubleClickingALineHandsItsCodeToTheCallsignWindow) {
    struct Case {
        const char* callsign_window;
        bool open;
    };
    for (const Case c : {Case{"closed", false}, Case{"open", true}}) {
        SCOPED_TRACE(c.callsign_window);
        // The hand-over switches this item to code, so it is reset each round; otherwise the
        // second round would pass without any switch.
        data.conditions.call_search_item = search_item::call;
        if (c.open) {
            open_city_window();
        } else {
            open_city_window_alone();
        }
        search(u"01*"_s);
        ASSERT_EQ(codes().first(), u"0101"_s);
        double_click_row(0);
        form1 = session.form1();
        ASSERT_NE(form1, nullptr);
        if (c.open) {
            // The window manager moves the focus to the callsign window.
            activate_from(form1, form4->windowHandle());
            settle();
        }
        EXPECT_TRUE(form1->isVisible());
        EXPECT_EQ(data.conditions.call_search_item, search_item::code);
        EXPECT_EQ(form1->Label1()->text(), u"Keyword:都市Code"_s);
        EXPECT_EQ(form1->Text2()->text(), u"0101"_s);
        ASSERT_EQ(form1->List1()->count(), 2);
        // The values are contact record numbers: 1 and 2 are the two fixture contacts with code
        // 0101.
        EXPECT_EQ(form1->List1()->lines().value(0), 1);
        EXPECT_EQ(form1->List1()->lines().value(1), 2);
        EXPECT_EQ(data.jump_pending, 0);
        // Two hits: the focus stays in the callsign window's list.
        EXPECT_EQ(form1->focusWidget(), form1->List1());
        // Closing the city-code window enables Command(3) again, which the second round needs in
        // order to open it.
        QTest::mouseClick(form4->Command(2), Qt::LeftButton);
        settle();
    }
}

TEST_F(CityWindow, ClosingTheLastWindowAsksAndNoKeepsItOpen) {
    open_city_window_alone();
    // The answer is queued before close(), because the box takes it while the close is being
    // handled. No cancels the close, so the window stays visible and counted as loaded.
    session.answers.push_back(BoxAnswer::No);
    form4->close();
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text, u"終了しますか？(461)"_s);
    EXPECT_EQ(session.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(form4->isVisible());
    EXPECT_EQ(data.windows.form_loaded(city_window), 1);

    // Yes ends the process from inside the close handling.
    session.answers.push_back(BoxAnswer::Yes);
    // EXPECT_EXIT matches its pattern against the stderr of the child process, so the stage is
    // printed there. The child must exit with code 0 and report stage 99, while in the parent
    // process the window stays open.
    session.end_in_place = [this](int) { std::fprintf(stderr, "stage=%d\n", data.app_stage); };
    EXPECT_EXIT(form4->close(), ::testing::ExitedWithCode(0), "stage=99");
}

} // namespace
} // namespace ruskel::testing
