// SPDX-License-Identifier: MIT
// The city-code search window over a small fixture folder loaded by the real start-up, driven
// with keys and clicks, with the hand-over of a code to the callsign window.
#include "ui_test_session.h"

#include "app/startup.h"
#include "callsign/result_lines.h"
#include "citycode/award_totals.h"
#include "fixture/hamlog_fixture.h"
#include "support/temp_folder.h"
#include "ui/award_totals_window.h"
#include "ui/city_code_window.h"
#include "ui/condition_dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Runs a city-code search window over log and city files that are written to a temporary folder
// and read by the real start-up. SetUp ends with the callsign window open, and the city-code
// window is opened from its button. The two windows and the tests share one AppData, whose search
// conditions take effect when a window opens, shows its method or searches. Window pointers are
// guarded and fetched again after a reopening, and settle() runs queued events and deletions
// before the checks. The menu tests add one confirmed contact and start with all six places
// listed.
std::vector<fixture::CityFixture> sample_cities() {
    // Five places belong to prefecture 01 and call area 8, and one to prefecture 10 and call area
    // 1, so a search by code, prefecture or area splits them five to one. 0103 alone has a
    // katakana reading, which the reading filter test picks out.
    return {
        {u"0101"_s, u"北海道札幌市"_s, QString(), '4', u"さ"_s, '8'},
        {u"0102"_s, u"北海道函館市"_s, QString(), '4', u"は"_s, '8'},
        {u"0103"_s, u"北海道小樽市"_s, QString(), '4', u"ア"_s, '8'},
        {u"01001"_s, u"北海道石狩郡"_s, QString(), '5', u"い"_s, '8'},
        {u"01001A"_s, u"北海道石狩郡当別町"_s, QString(), '7', u"と"_s, '8'},
        {u"1001"_s, u"東京都八王子市"_s, QString(), '4', u"は"_s, '1'},
    };
}

// Two contacts with 0101 and one with 1001, so two of the six places are worked. They are numbered
// from 1 in this order, which makes contacts 1 and 2 the hits for 0101.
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

class CityCodeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start-up reads this folder, so it has to be complete before run_startup. The lock
        // goes into a folder of its own.
        ASSERT_TRUE(fixture::write_folder(folder.path(), contacts(), sample_cities()));
        StartupEnvironment environment;
        environment.working_dir = folder.path();
        environment.lock_dir = lock_folder.path();
        run_startup(data, session, environment);
        session.boxes.clear(); // the first-run notice
        callsign = session.callsign();
        // Assigned here and not at construction, because the window exists only after the
        // start-up.
        ASSERT_NE(callsign, nullptr);
    }

    // Lets a derived fixture change the log. SetUp calls it, not a constructor, so the override is
    // the one that runs.
    virtual std::vector<fixture::QsoFixture> contacts() const { return sample_contacts(); }

    // Opens the city-code window from the callsign window.
    void open_city_window() {
        // The button is disabled while the city-code window is open, so this may be called only
        // with that window closed.
        QTest::mouseClick(callsign->city_code_button(), Qt::LeftButton);
        city = session.city_code();
        ASSERT_NE(city, nullptr);
    }
    // Opens it while the callsign window is closed: as start-up left it, then CallsignWindow
    // closed.
    void open_city_window_alone() {
        // The order matters: with the city-code window already open, closing the callsign window
        // asks no question, whereas closing the last window would ask whether to quit.
        open_city_window();
        callsign->close();
        settle();
        ASSERT_FALSE(session.window_loaded(callsign_window));
    }
    // Lets activations and deferred deletions run.
    static void settle() {
        run_pending_events();
        // Outside a running event loop, deferred deletions are not carried out by processing
        // events, so they are sent here by hand. After this, guarded pointers to closed windows
        // are null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Searches with Enter, which leaves the focus in the box; the search button moves it to the
    // list. An empty keyword does nothing this way.
    void search(const QString& keyword) {
        city->keyword_box()->setFocus(Qt::MouseFocusReason); // the box clicked into
        city->keyword_box()->clear();
        commit_text(city->keyword_box(), keyword);
        press_key_in(city, city->keyword_box(), Qt::Key_Return);
    }
    QStringList lines() const { return lines_of(*city->result_list()); }
    QStringList codes() const {
        QStringList result;
        for (int row = 0; row < city->result_list()->count(); ++row) {
            // Rows with a place give its number in the city table, from 1. A message line gives no
            // such number and becomes an empty string, so a search without hits yields one empty
            // code, not an empty list.
            const int32_t k = city->result_list()->lines().value(row);
            result.append(k > 0 ? data.cities.master.city_code[k] : QString());
        }
        return result;
    }
    void double_click_row(int row) {
        ResultList* list = city->result_list();
        // The point is worked out once and used for both clicks, so they land on the same row as a
        // user's double-click does. settle() then lets the hand-over to the callsign window
        // finish.
        const QPoint at = list->visualRect(list->lines().index(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    // Destroyed from the bottom up: the session goes before the data it was built on, and the
    // folders last, after everything that uses their files.
    TempFolder folder;
    TempFolder lock_folder;
    AppData data;
    TestSession session{data};
    QPointer<CallsignWindow> callsign;
    QPointer<CityCodeWindow> city;
};

TEST_F(CityCodeWindowTest, SearchMethodDecidesCaptionAndInputBox) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Setting the condition does not change the open window by itself; show_search_method()
        // reads it and switches caption, label and input box.
        data.search.conditions.city_search_method = choice_of_number<CitySearchMethod>(c.method);
        city->show_search_method();
        EXPECT_EQ(city->windowTitle(),
                  u"都市Code検索 "_s + c.method_text + u"[RUSKEL Ver.1.4a] 【全ﾓｰﾄﾞ】"_s);
        EXPECT_EQ(city->keyword_label()->text(), c.keyword_caption);
        // One of the two input boxes is shown and the other hidden: the keyword box for codes and
        // area digits, the prefecture box for names.
        EXPECT_EQ(city->keyword_box()->isVisible(), c.keyword_box);
        EXPECT_EQ(city->prefecture_box()->isVisible(), !c.keyword_box);
    }
}

TEST_F(CityCodeWindowTest, LoadFillsThePrefectureAndReadingBoxes) {
    // Outside 1 to 47, so loading the window has to put the default in its place. Both values are
    // set before opening because the boxes are filled then.
    data.search.pref_index = 48; // as a state file may hold it
    data.search.reading_initial = u"か"_s;
    open_city_window();
    EXPECT_EQ(data.search.pref_index, default_prefecture);
    EXPECT_EQ(city->prefecture_box()->count(), 47);
    // Item 0 is prefecture 1: items count from 0 and prefectures from 1. The number is padded to
    // two places, which gives \" 1:\" here, and the width of 2 in arg() below does the same.
    EXPECT_EQ(city->prefecture_box()->itemText(0), u" 1:"_s + data.settings.refs.pref_name[1]);
    EXPECT_EQ(city->prefecture_box()->currentText(),
              u"%1:"_s.arg(default_prefecture, 2) +
                  data.settings.refs.pref_name[default_prefecture]);
    EXPECT_EQ(city->reading_box()->count(), CityCodeWindow::reading_item_count);
    EXPECT_EQ(city->reading_box()->itemText(0), u"全読"_s);
    EXPECT_EQ(city->reading_box()->itemText(70), u"ぽ"_s);
    EXPECT_EQ(city->reading_box()->currentText(), u"か"_s);
    EXPECT_EQ(city->message(), start_hint());
    EXPECT_EQ(city->result_list()->count(), 0);
    EXPECT_EQ(data.search.city_hits.city_hit_count, 0);
}

TEST_F(CityCodeWindowTest, BothMainWindowsDisableTheirButtonForEachOther) {
    open_city_window();
    EXPECT_FALSE(callsign->city_code_button()->isEnabled());
    EXPECT_FALSE(city->callsign_button()->isEnabled());
    QTest::mouseClick(city->close_button(), Qt::LeftButton); // 閉じる
    // The callsign window is still open, so closing this one is not the end of the program and
    // nothing is asked.
    EXPECT_TRUE(session.boxes.empty());
    EXPECT_FALSE(session.window_loaded(city_window));
    EXPECT_TRUE(callsign->city_code_button()->isEnabled());

    open_city_window();
    callsign->close();
    EXPECT_TRUE(city->callsign_button()->isEnabled());
    QTest::mouseClick(city->callsign_button(), Qt::LeftButton); // CALL検索
    // The button has made a new window, and the old pointer does not lead to it, so it is fetched
    // again.
    callsign = session.callsign();
    ASSERT_NE(callsign, nullptr);
    EXPECT_FALSE(callsign->city_code_button()->isEnabled());
    EXPECT_FALSE(city->callsign_button()->isEnabled());
}

TEST_F(CityCodeWindowTest, CodeSearchListsTheHitsInClassOrderAndFocusesTheList) {
    open_city_window();
    search(u"01*"_s);
    // Not the order of plain text, which would put 01001 before 0101. The places are grouped by
    // class: first the four-digit codes, then 01001, then 01001A.
    EXPECT_EQ(codes(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
    EXPECT_TRUE(city->message().startsWith(u"5件のデータが見つかりました。"_s));
    EXPECT_FALSE(city->header().isEmpty());
    EXPECT_EQ(city->result_list()->focusPolicy(), Qt::StrongFocus);
    // Enter has left the focus in the keyword box, so the move to the list is shown with the
    // button.
    QTest::mouseClick(city->search_button(), Qt::LeftButton); // 検 索 again places the focus
    EXPECT_EQ(city->focusWidget(), city->result_list());
    EXPECT_EQ(city->result_list()->currentRow(), 0);
}

// Enter in the keyword or prefecture box searches without moving the focus: the box keeps it
// through the progress window, which disables the window while the search runs.
TEST_F(CityCodeWindowTest, EnterInTheInputBoxLeavesTheFocusThere) {
    struct Case {
        int16_t method;
        bool keyword_box;
    };
    // Method 0 uses the keyword box and method 1 the prefecture box. The window is opened anew for
    // each, since it takes the method up when it opens.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.method);
        data.search.conditions.city_search_method = choice_of_number<CitySearchMethod>(c.method);
        open_city_window();
        settle();
        // The cast gives both branches a common type; the two boxes are different widget classes.
        QWidget* box =
            c.keyword_box ? static_cast<QWidget*>(city->keyword_box()) : city->prefecture_box();
        box->setFocus();
        ASSERT_EQ(city->focusWidget(), box);
        if (c.keyword_box) {
            search(u"01*"_s);
        } else {
            // Item 0 is prefecture 01, so both cases find the same five places.
            city->prefecture_box()->setCurrentIndex(0);
            press_key_in(city, city->prefecture_box(), Qt::Key_Return);
        }
        settle();
        EXPECT_EQ(codes().size(), 5);
        // Disabling a window takes the focus from its child, so the box must have got it back
        // after the progress window.
        EXPECT_TRUE(city->isEnabled());
        EXPECT_EQ(city->focusWidget(), box);
        // Closed and deleted before the next case, because the button that opens the window is
        // disabled until then.
        city->close();
        settle();
    }
}

TEST_F(CityCodeWindowTest, AnEmptyKeywordBoxSearchesNothing) {
    open_city_window();
    search(u"01*"_s);
    // The search before gives a list that could be lost; an empty list would stay equal whatever
    // happened.
    const QStringList before = lines();
    city->keyword_box()->clear();
    press_key_in(city, city->keyword_box(), Qt::Key_Return);
    EXPECT_TRUE(session.boxes.empty());
    EXPECT_EQ(lines(), before);

    // Enter on an empty box is silent, but the button says why it does nothing. In both cases the
    // old hits stay, on screen and in the count.
    QTest::mouseClick(city->search_button(), Qt::LeftButton);
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text, u"検索文字列が設定されていません。(421)"_s);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(data.search.city_hits.city_hit_count, 5);
}

TEST_F(CityCodeWindowTest, AreaSearchTakesTheCallAreaDigitFromTheKeywordBox) {
    struct Case {
        QString keyword;
        QStringList codes; // listed after Enter
        QString message;   // or the box shown instead
    };
    // The first character alone decides: 8xyz is area 8. A first character that is no digit brings
    // the message box and no search.
    const Case cases[] = {
        {u"1"_s, {u"1001"_s}, QString()},
        {u"8xyz"_s, {u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}, QString()},
        {u"x"_s, {}, u"検索文字列の先頭を 0 ～ 9 に設定して下さい。(438)"_s},
    };
    data.search.conditions.city_search_method = CitySearchMethod::by_area;
    open_city_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.toStdString());
        session.boxes.clear();
        // For x this is the list left by 8xyz, so five codes have to survive the refused search.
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
    press_key_in(city, city->keyword_box(), Qt::Key_Escape);
    EXPECT_TRUE(city->keyword_box()->text().isEmpty());
}

TEST_F(CityCodeWindowTest, AReadingTypedThatIsNotInTheListStillFilters) {
    open_city_window();
    // The reading box is an editable combo box, so text can be typed that is not among its items.
    QLineEdit* reading = city->reading_box()->lineEdit();
    reading->clear();
    commit_text(reading, u"ア"_s);
    // Makes sure that the typed text really is missing from the list; otherwise the test would
    // pass by an ordinary choice.
    ASSERT_EQ(city->reading_box()->findText(u"ア"_s), -1);
    search(u"01*"_s);
    EXPECT_EQ(codes(), QStringList{u"0103"_s});
    // The search takes the typed text over into the shared data, and 0103 is the one place with
    // that reading.
    EXPECT_EQ(data.search.reading_initial, u"ア"_s);
    city->reading_box()->setFocus(Qt::MouseFocusReason); // the box clicked into
    press_key_in(city, city->reading_box(), Qt::Key_Escape);
    EXPECT_TRUE(city->reading_box()->currentText().isEmpty());
}

TEST_F(CityCodeWindowTest, PrefectureSearchUsesTheChosenPrefecture) {
    data.search.conditions.city_search_method = CitySearchMethod::by_pref;
    open_city_window();
    city->prefecture_box()->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated, which Qt keeps for choices by the user, so the
    // signal is sent by hand. Item 0 then has to arrive as prefecture 1.
    Q_EMIT city->prefecture_box()->activated(0);
    EXPECT_EQ(data.search.pref_index, 1);
    press_key_in(city, city->prefecture_box(), Qt::Key_Return);
    EXPECT_EQ(codes(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
}

TEST_F(CityCodeWindowTest, ActivationAfterAppliedConditionsShowsTheHintOnce) {
    open_city_window();
    search(u"01*"_s);
    QTest::mouseClick(city->condition_button(), Qt::LeftButton); // 条件設定
    ConditionDialog* dialog = session.dialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog blocks both main windows, not just the one that opened it, and applying it
    // releases both.
    EXPECT_FALSE(city->isEnabled());
    EXPECT_FALSE(callsign->isEnabled());
    QTest::mouseClick(dialog->apply_button(), Qt::LeftButton); // 設 定
    EXPECT_TRUE(city->isEnabled());
    EXPECT_TRUE(callsign->isEnabled());
    // The flag is still set here: it waits for the next activation of a window, which shows the
    // hint and clears it.
    ASSERT_TRUE(data.search.dialog.conditions_changed);

    // The window manager gives the focus back to the city-code window.
    activate_from(city, dialog->windowHandle());
    // The dialog's window handle is used just before this, because settle() also runs deferred
    // deletions, after which the dialog may be gone.
    settle();
    EXPECT_EQ(city->message(),
              u"検索条件を変更した場合は検索ﾎﾞﾀﾝを\r\nｸﾘｯｸして検索結果を更新して下さい。"_s);
    EXPECT_EQ(city->focusWidget(), city->keyword_box());
    EXPECT_FALSE(data.search.dialog.conditions_changed);

    const QString hint = city->message();
    // Leaving the window and coming back with the flag cleared: the hint stays on screen as it
    // was, but the focus now goes to the list and not to the keyword box.
    activate_from(callsign, city->windowHandle());
    settle();
    activate_from(city, callsign->windowHandle());
    settle();
    EXPECT_EQ(city->message(), hint);
    EXPECT_EQ(city->focusWidget(), city->result_list());
}

TEST_F(CityCodeWindowTest, DoubleClickingTheNoMatchLineDoesNothing) {
    // With the callsign window closed, a hand-over would open it, so its absence proves that
    // nothing was handed over.
    open_city_window_alone();
    search(u"99*"_s);
    ASSERT_EQ(codes(), QStringList{QString()});
    EXPECT_EQ(lines(), QStringList{u"一致する都市Codeは見つかりませんでした。"_s});
    const SearchItem item_before = data.search.conditions.call_search_item;
    double_click_row(0);
    EXPECT_FALSE(session.window_loaded(callsign_window));
    EXPECT_EQ(data.search.conditions.call_search_item, item_before);
    EXPECT_EQ(data.search.jump_pending, 0);
}

TEST_F(CityCodeWindowTest, DoubleClickingALineHandsItsCodeToTheCallsignWindow) {
    struct Case {
        const char* callsign_window;
        bool open;
    };
    // A closed callsign window has to be created by the hand-over, and an open one has to take the
    // code when it becomes active.
    for (const Case c : {Case{"closed", false}, Case{"open", true}}) {
        SCOPED_TRACE(c.callsign_window);
        // The first case leaves the item on code, so it is put back to let the second case show
        // the change.
        data.search.conditions.call_search_item = SearchItem::call;
        if (c.open) {
            open_city_window();
        } else {
            open_city_window_alone();
        }
        search(u"01*"_s);
        ASSERT_EQ(codes().first(), u"0101"_s);
        double_click_row(0);
        // In the closed case this is a new window, so the pointer is fetched again.
        callsign = session.callsign();
        ASSERT_NE(callsign, nullptr);
        if (c.open) {
            // The window manager moves the focus to the callsign window.
            activate_from(callsign, city->windowHandle());
            settle();
        }
        EXPECT_TRUE(callsign->isVisible());
        EXPECT_EQ(data.search.conditions.call_search_item, SearchItem::code);
        EXPECT_EQ(callsign->keyword_label()->text(), u"Keyword:都市Code"_s);
        EXPECT_EQ(callsign->keyword_box()->text(), u"0101"_s);
        // The hand-over also runs the search: contacts 1 and 2 were made with 0101.
        ASSERT_EQ(callsign->result_list()->count(), 2);
        EXPECT_EQ(callsign->result_list()->lines().value(0), 1);
        EXPECT_EQ(callsign->result_list()->lines().value(1), 2);
        // The pending mark is used up, so a later activation does not repeat the jump.
        EXPECT_EQ(data.search.jump_pending, 0);
        // Two hits: the focus stays in the callsign window's list.
        EXPECT_EQ(callsign->focusWidget(), callsign->result_list());
        // The callsign window is open by now, so this closes without a question and lets the next
        // case open the window again.
        QTest::mouseClick(city->close_button(), Qt::LeftButton);
        settle();
    }
}

TEST_F(CityCodeWindowTest, ClosingTheLastWindowAsksAndNoKeepsItOpen) {
    // The question comes only for the last main window, so the callsign window has to be closed
    // first. That closing asks nothing, which is why one box is expected below.
    open_city_window_alone();
    session.answers.push_back(BoxAnswer::No);
    city->close();
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text, u"終了しますか？(461)"_s);
    EXPECT_EQ(session.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(city->isVisible());
    EXPECT_TRUE(session.window_loaded(city_window));

    // Yes ends the process from inside the close handling.
    session.answers.push_back(BoxAnswer::Yes);
    // The line goes to stderr, where EXPECT_EXIT looks for its pattern. The close runs in a child
    // process and leaves this one's window as it is.
    session.end_in_place = [this](int) {
        std::fprintf(stderr, "stage=%d\n", static_cast<int>(data.app_stage));
    };
    EXPECT_EXIT(city->close(), ::testing::ExitedWithCode(0), "stage=99");
}

// The selected line keeps its text colour on a light highlight, so that ■ and ● stay apart from
// □ and ○ (white on dark blue, they looked the same).
TEST_F(CityCodeWindowTest, TheMarksOfTheSelectedLineStayReadable) {
    open_city_window();
    search(u"01*"_s);
    ASSERT_GT(city->result_list()->count(), 1);
    city->result_list()->setCurrentRow(0);
    // Inactive is checked too, as the colours the list has while another window is active.
    // Lightness runs from 0 to 255, so more than 170 is a light background, and the distance of
    // 120 keeps the text readable on it.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QPalette& palette = city->result_list()->palette();
        EXPECT_EQ(palette.color(group, QPalette::HighlightedText),
                  palette.color(group, QPalette::Text));
        EXPECT_GT(palette.color(group, QPalette::Highlight).lightness(), 170);
        EXPECT_GT(palette.color(group, QPalette::Highlight).lightness() -
                      palette.color(group, QPalette::Text).lightness(),
                  120);
    }
}

TEST_F(CityCodeWindowTest, EscapeInTheReadingBoxClearsIt) {
    open_city_window();
    retype(city, city->reading_box(), u"HA"_s);
    ASSERT_EQ(city->reading_box()->currentText(), u"HA"_s);
    press_key(city, Qt::Key_Escape);
    EXPECT_TRUE(city->reading_box()->currentText().isEmpty());
    // The combo box is the focus proxy of its line edit, so the box and not the edit is reported
    // as having the focus.
    EXPECT_EQ(QApplication::focusWidget(), city->reading_box());
}

// A double-click on the prefecture box: the first click opens its list over the box, the
// second lands on the list. The search runs for the prefecture shown.
TEST_F(CityCodeWindowTest, DoubleClickOnThePrefectureBoxSearches) {
    data.search.conditions.city_search_method = CitySearchMethod::by_pref;
    // Set before opening, so the box shows prefecture 1 and the double-click has a known
    // prefecture to search.
    data.search.pref_index = 1;
    open_city_window();
    const QStringList hokkaido{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s};
    QComboBox* box = city->prefecture_box();
    ASSERT_TRUE(box->isVisible());
    QApplication::setActiveWindow(city);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr); // the first click opened the list
    // The popup now lies over the box, so the second half of the double-click reaches the list's
    // viewport. It has to follow within the double-click interval, and so there is no waiting
    // before it.
    QWidget* list = box->view()->viewport();
    const QPoint at = box->view()->visualRect(box->view()->currentIndex()).center();
    QTest::mousePress(list, Qt::LeftButton, {}, at);
    QTest::mouseRelease(list, Qt::LeftButton, {}, at);
    run_pending_events();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(codes(), hokkaido);
    // A single click on an entry later only picks it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The wait before this exceeds the double-click interval, so this click counts as a new single
    // one. After a second wait the list is closed and the earlier hits must be unchanged.
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    box->hidePopup();
    EXPECT_EQ(codes(), hokkaido);
}

// Whenever the program puts the focus into a keyword box, its whole text is selected, so what
// the user types next is a new keyword.
TEST_F(CityCodeWindowTest, TypingAfterASearchReplacesTheKeyword) {
    data.search.conditions.city_search_method =
        CitySearchMethod::by_area; // the area search: a digit
    open_city_window();
    city->keyword_box()->setFocus(Qt::MouseFocusReason);
    type_keys(city, u"0"_s);
    press_key(city, Qt::Key_Return);
    run_pending_events();
    // The search for area 0 finds nothing and returns the focus to the box. If the text were not
    // selected then, the next key would give 08 and not 8.
    ASSERT_EQ(focus_in(city), city->keyword_box()); // no city in area 0
    type_keys(city, u"8"_s);
    EXPECT_EQ(city->keyword_box()->text(), u"8"_s);
    press_key(city, Qt::Key_Return);
    EXPECT_EQ(codes(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
}

TEST_F(CityCodeWindowTest, TypingInTheCallsignWindowAfterASearchReplacesTheKeyword) {
    QApplication::setActiveWindow(callsign);
    type_keys(callsign, u"JA9ZZZ"_s); // found nowhere: the focus goes back to the box
    press_key(callsign, Qt::Key_Return);
    run_pending_events();
    // Needs a search without hits, since several hits would put the focus in the list. Unselected
    // text would leave both calls in the box, one after the other.
    ASSERT_EQ(focus_in(callsign), callsign->keyword_box());
    type_keys(callsign, u"JA1CCC"_s);
    EXPECT_EQ(callsign->keyword_box()->text(), u"JA1CCC"_s);
}

TEST_F(CityCodeWindowTest, TypingAfterTheDialogReplacesTheKeyword) {
    QApplication::setActiveWindow(callsign);
    type_keys(callsign, u"JA9ZZZ"_s);
    // No search was made, so the selection must come from the return out of the dialog.
    QTest::mouseClick(callsign->condition_button(), Qt::LeftButton);
    ConditionDialog* dialog = session.dialog();
    ASSERT_NE(dialog, nullptr);
    press_key(dialog, Qt::Key_Return);
    run_pending_events();
    ASSERT_EQ(focus_in(callsign), callsign->keyword_box());
    type_keys(callsign, u"JA8"_s);
    EXPECT_EQ(callsign->keyword_box()->text(), u"JA8"_s);
}

// The same folder with 1001 confirmed (JA1CCC's QSL received): 0101 is worked, 1001 confirmed,
// the other places are not worked.
class CityCodeMenuTest : public CityCodeWindowTest {
protected:
    std::vector<fixture::QsoFixture> contacts() const override {
        std::vector<fixture::QsoFixture> qsos = sample_contacts();
        // The mark goes on the third contact, the one with 1001.
        qsos[2].qsl_rcvd = u"*"_s;
        return qsos;
    }
    void SetUp() override {
        CityCodeWindowTest::SetUp();
        open_city_window();
        QApplication::setActiveWindow(city);
        // Lists all six places, so a test sees at once what a filter takes away.
        search(u"*"_s);
        settle();
    }
    // A key as the user types it in the city-code window: to the widget that has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Activated at each key, because menus or other windows opened by a test may have taken
        // the activation, and without an active window there is no focus widget.
        QApplication::setActiveWindow(city);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // A key sent to a widget of another window would not reach this window's shortcuts and
        // would make the test fail somewhere less clear.
        ASSERT_EQ(focus->window(), city.data());
        QTest::keyClick(focus, key, modifiers);
        settle();
    }
    QStringList first_marks() const {
        QStringList marks;
        // The first character of a line is the mark of its first band column: × for not worked, □
        // for worked and ■ for confirmed.
        for (const QString& line : lines())
            marks.append(line.left(1));
        return marks;
    }
    // The caption without a filter. A filter adds its name after this, so both forms can be
    // checked from one text.
    QString designed_caption() const {
        return u"都市Code検索 [ コード検索 ][RUSKEL Ver.1.4a] 【"_s +
               data.search.conditions.mode_filter + u"】"_s;
    }
};

TEST_F(CityCodeMenuTest, FilterKeysListOnlyThePlacesOfThatStatus) {
    ASSERT_EQ(codes(),
              (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"1001"_s, u"01001"_s, u"01001A"_s}));
    EXPECT_EQ(first_marks(), (QStringList{u"□"_s, u"×"_s, u"×"_s, u"■"_s, u"×"_s, u"×"_s}));
    EXPECT_EQ(city->windowTitle(), designed_caption());

    press(Qt::Key_2, Qt::ControlModifier); // 未交信のみ
    EXPECT_EQ(city->status_filter(), StatusFilter::not_worked);
    EXPECT_EQ(codes(), (QStringList{u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
    EXPECT_EQ(city->windowTitle(), designed_caption() + u" 《未交信のみ》"_s);
    EXPECT_TRUE(city->message().startsWith(u"4件"_s)) << city->message().toStdString();
    EXPECT_TRUE(city->show_not_worked_action()->isChecked());

    // Not confirmed takes in the places not worked and those worked without confirmation, so 0101
    // comes back and 1001 alone is missing: five of six.
    press(Qt::Key_3, Qt::ControlModifier); // 未確認のみ
    EXPECT_EQ(codes(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
    EXPECT_EQ(city->windowTitle(), designed_caption() + u" 《未確認のみ》"_s);

    press(Qt::Key_1, Qt::ControlModifier); // すべて
    EXPECT_EQ(codes().size(), 6);
    EXPECT_EQ(city->windowTitle(), designed_caption());

    // A filter that keeps nothing shows the no-match line.
    press(Qt::Key_2, Qt::ControlModifier);
    // 1001 is confirmed and the filter wants places not worked, so the keyword matches but nothing
    // is left to list.
    search(u"1001"_s);
    EXPECT_EQ(lines(), QStringList{u"一致する都市Codeは見つかりませんでした。"_s});

    // It lasts while the window is open: a new window lists every place, with the designed
    // caption.
    city->close();
    // The filter belongs to the window object, so the old one has to be really gone before a new
    // one is opened.
    settle();
    open_city_window();
    EXPECT_EQ(city->status_filter(), StatusFilter::all);
    EXPECT_EQ(city->windowTitle(), designed_caption());
}

TEST_F(CityCodeMenuTest, NoFilterWhileTheFirstColumnShowsNoBand) {
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(codes().size(), 4);
    data.search.conditions.band_digit1 = 17; // 枠表示, as the condition dialog may set it
    // A changed condition shows in the list only after another search.
    search(u"*"_s);
    settle();
    EXPECT_EQ(codes().size(), 6); // nothing to judge: every place
    EXPECT_EQ(city->windowTitle(), designed_caption());
    EXPECT_FALSE(city->show_not_confirmed_action()->isEnabled());
    press(Qt::Key_3, Qt::ControlModifier);
    // The filter is suspended, not dropped: the choice is remembered while the list and the
    // caption ignore it, and it works again once the first column shows a band.
    EXPECT_EQ(city->status_filter(), StatusFilter::not_worked); // the key did nothing
    data.search.conditions.band_digit1 = 16;
    search(u"*"_s);
    settle();
    EXPECT_EQ(codes().size(), 4);
    EXPECT_TRUE(city->show_not_confirmed_action()->isEnabled());
}

TEST_F(CityCodeMenuTest, ContextMenuOffersTheFilterTheTotalsAndTheCopies) {
    ResultList* list = city->result_list();
    // The current row starts elsewhere, so that the check below shows the menu request moving it
    // to row 3.
    list->setCurrentRow(0);
    const QPoint at = list->visualRect(list->lines().index(3)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    // sendEvent delivers at once and comes back with the menu open, so its entries can be read
    // while it is visible.
    QApplication::sendEvent(list->viewport(), &event);
    QMenu* menu = city->result_menu();
    ASSERT_TRUE(menu->isVisible());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    EXPECT_EQ(texts,
              (QStringList{u"表示"_s, u"集計..."_s, QString(), u"コピー"_s, u"すべてコピー"_s}));
    QMenu* show_menu = menu->actions().first()->menu();
    ASSERT_NE(show_menu, nullptr);
    QStringList filters;
    // A star is added to the checked entries, which checks the texts and the one ticked filter in
    // a single comparison.
    for (QAction* action : show_menu->actions())
        filters.append(action->text() + (action->isChecked() ? u" *"_s : QString()));
    EXPECT_EQ(filters, (QStringList{u"すべて *"_s, u"未交信のみ"_s, u"未確認のみ"_s}));
    EXPECT_TRUE(city->copy_action()->isEnabled());
    EXPECT_EQ(list->currentRow(), 3); // the line under the pointer
    menu->close();

    city->show_not_confirmed_action()->trigger();
    settle();
    EXPECT_EQ(codes(), (QStringList{u"0101"_s, u"0102"_s, u"0103"_s, u"01001"_s, u"01001A"_s}));
}

TEST_F(CityCodeMenuTest, CtrlCInTheListCopiesItsLinesAndInTheKeywordBoxTheText) {
    ResultList* list = city->result_list();
    list->setFocus();
    list->setCurrentRow(3);
    QApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), lines()[3]);

    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), lines().join(u'\n'));

    // The same key must now copy from the box. Its text is the * that SetUp searched for, so a
    // line of the list on the clipboard would show up at once.
    city->keyword_box()->setFocus();
    city->keyword_box()->selectAll();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"*"_s);
}

TEST_F(CityCodeMenuTest, TotalsWindowShowsTheCountsOfTheConditionsInForceAndStoresNothing) {
    // A copy taken before the totals window opens, compared at the end to show that opening and
    // closing it stores no layout.
    const FormLayout layout_before = data.settings.form_layout;
    press(Qt::Key_T, Qt::ControlModifier);
    // The city-code window hands out a more general pointer, which is null when no totals window
    // is open; the cast gives access to the cells.
    auto* totals = dynamic_cast<AwardTotalsWindow*>(city->totals_window());
    ASSERT_NE(totals, nullptr);
    EXPECT_TRUE(totals->isVisible());
    EXPECT_EQ(totals->windowTitle(), u"集計 [RUSKEL Ver.1.4a]"_s);
    const auto worked = AwardTotalsWindow::worked_row;
    const auto confirmed = AwardTotalsWindow::confirmed_row;
    constexpr int all_bands = 16;
    constexpr int band_7m = 3;
    // Places are counted, not contacts: 0101 with two contacts and 1001 with one make 2 worked.
    // Only 1001 is confirmed. The two lie in different prefectures, so the prefecture rows show
    // the same 2 and 1.
    EXPECT_EQ(totals->cell(AwardClass::city, worked, all_bands), u"2"_s);
    EXPECT_EQ(totals->cell(AwardClass::city, confirmed, all_bands), u"1"_s);
    EXPECT_EQ(totals->cell(AwardClass::city, worked, band_7m), u"2"_s);
    EXPECT_EQ(totals->cell(AwardClass::city, worked, 1), u"0"_s);
    EXPECT_EQ(totals->cell(AwardClass::town, worked, all_bands), u"0"_s);
    EXPECT_EQ(totals->cell(AwardClass::all, worked, all_bands), u"2"_s);
    EXPECT_EQ(totals->cell(AwardClass::prefecture, worked, all_bands), u"2"_s);
    EXPECT_EQ(totals->cell(AwardClass::prefecture, confirmed, all_bands), u"1"_s);
    // 14 rows (seven classes, worked and confirmed), a column per band and one for all.
    EXPECT_EQ(totals->table()->model()->rowCount(), 14);
    EXPECT_EQ(totals->table()->model()->columnCount(), 16);
    EXPECT_EQ(totals->table()->model()->headerData(15, Qt::Horizontal).toString(), u"全周波数"_s);
    EXPECT_TRUE(totals->conditions_label()->text().contains(u"無条件"_s));

    // Cities only: the other place classes have no rows.
    data.search.conditions.city_class = {1, 0, 0, 0, 0};
    // The totals are opened again so that they are counted under the changed condition, and the
    // window pointer is fetched anew.
    city->open_totals_window();
    settle();
    totals = dynamic_cast<AwardTotalsWindow*>(city->totals_window());
    ASSERT_NE(totals, nullptr);
    // Three classes are left with two rows each, worked and confirmed. A cell of a class without
    // rows reads as empty, not as 0.
    EXPECT_EQ(totals->table()->model()->rowCount(), 6);
    EXPECT_TRUE(totals->cell(AwardClass::county, worked, all_bands).isEmpty());

    totals->close();
    settle();
    EXPECT_EQ(city->totals_window(), nullptr);
    // Windows are numbered from 1. Position, size and font are compared for each, so a layout
    // stored under another window's number would be noticed too.
    for (int w = 1; w <= window_count; ++w) {
        const FormLayoutRow& now = data.settings.form_layout.row(w);
        const FormLayoutRow& before = layout_before.row(w);
        EXPECT_EQ(std::tie(now.top, now.left, now.height, now.width, now.font_name, now.font_size),
                  std::tie(before.top, before.left, before.height, before.width, before.font_name,
                           before.font_size))
            << w;
    }
}

} // namespace
} // namespace ruskel::testing
