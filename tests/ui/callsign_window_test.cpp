// SPDX-License-Identifier: MIT
// The callsign search window and the detail window driven with keys and clicks over a small
// in-memory log.
#include "ui_test_session.h"

#include "callsign/result_lines.h"
#include "export/export_adif.h"
#include "export/export_contacts.h"
#include "export/export_csv.h"
#include "support/temp_folder.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Drives a search window and its detail window over four contacts held in memory. A test fills
// AppData, opens the window through a TestSession, sends it key and mouse events, and then checks
// both the widgets and the shared AppData, since the windows pass contact numbers, switches and
// flags through it. A search has ended when the call that starts it returns, so results are read
// straight after it. The session records message boxes and progress snapshots, and gives queued
// answers, which must be queued before the question comes up. The export tests write the hits to
// temporary folders and compare the bytes.
std::vector<QsoRecord> sample_log() {
    // The log is addressed from 1, so these become contacts 1 to 4. JA1ABC is there twice, as
    // contacts 1 and 3, which makes it the two-hit keyword; JH2XYZ (2) and JR3QHS (4) are the
    // one-hit keywords.
    return {
        make_qso({u"JA1ABC"_s, u"/1"_s, u"02-06-15"_s, u"12:34J"_s, u"7.050"_s, u"CW"_s,
                  u"100110"_s, u"PM95TQ"_s, u"J"_s, u"N"_s}),
        make_qso({u"JH2XYZ"_s, QString(), u"03-01-02"_s, u"08:00J"_s, u"14.195"_s, u"SSB"_s,
                  u"2001"_s, u"PM85KD"_s, u" "_s, u" "_s}),
        make_qso({u"JA1ABC"_s, QString(), u"04-11-30"_s, u"21:05J"_s, u"21.200"_s, u"FM"_s,
                  u"1001"_s, u"PM95RQ"_s, u"J"_s, u"J"_s}),
        make_qso({u"JR3QHS"_s, QString(), u"05-05-05"_s, u"10:10J"_s, u"50.200"_s, u"AM"_s,
                  u"2501"_s, u"PM74AA"_s, u"N"_s, u"J"_s}),
    };
}

// Gives each test a new log, session and window, so a switch set in data by one test does not
// reach the next. The tests of the detail window derive from it.
class CallsignWindowTest : public ::testing::Test {
protected:
    // A fatal failure inside open() leaves that helper only, but googletest then skips the test
    // body, so tests may use callsign without checking it for null.
    void SetUp() override { open(); }
    void open() {
        data = make_data(sample_log());
        // Contact 1 alone gets these texts. The detail test expects them in labels 11 and 13, and
        // the tooltip test needs contact 4 to have no remark.
        data->log.remarks.qso_qth[1] = u"東京都千代田区"_s;
        data->log.remarks.qso_remarks1[1] = u"FB QSO"_s;
        session = std::make_unique<TestSession>(*data);
        // Windows are known to the session by number: 1 is the callsign window, 2 the detail
        // window, 3 the condition dialog and 5 the progress window.
        session->load_window(1);
        callsign = session->callsign();
        ASSERT_NE(callsign, nullptr);
    }

    // Puts text into the box without starting a search. The box is cleared first so that it holds
    // exactly the keyword, whatever stood there before.
    void type_keyword(const QString& keyword) {
        callsign->keyword_box()->clear();
        commit_text(callsign->keyword_box(), keyword);
    }
    void search(const QString& keyword) { search_in_callsign_window(*callsign, keyword); }
    QStringList lines() const { return lines_of(*callsign->result_list()); }
    // Item views take mouse events on their viewport, and visualRect gives viewport coordinates,
    // so the click goes there and not to the list widget. The row must exist and be scrolled into
    // view.
    void click_row(int row) {
        ResultList* list = callsign->result_list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }
    // Asked from the session at each use instead of being kept, because the window goes away when
    // the log display is switched off and is made again later. Null means that no detail window is
    // open.
    DetailWindow* detail() const { return session->detail(); }

    // Members are destroyed in reverse order, so the session built on *data goes before the data
    // does. Keep this order.
    std::unique_ptr<AppData> data;
    std::unique_ptr<TestSession> session;
    // A guarded pointer: it turns null when the window object is destroyed, which the termination
    // test uses as its proof.
    QPointer<CallsignWindow> callsign;
};

TEST_F(CallsignWindowTest, LoadShowsTheStartState) {
    EXPECT_TRUE(callsign->isVisible());
    EXPECT_EQ(data->app_stage, RunStage::callsign_window_loaded);
    EXPECT_TRUE(session->window_loaded(1));
    EXPECT_EQ(callsign->windowTitle(),
              u"コールサイン検索　[ Ruskel Browser / RUSKEL.EXE Ver.1.4a] 【全ﾓｰﾄﾞ】"_s);
    EXPECT_EQ(callsign->message(), start_hint());
    EXPECT_EQ(callsign->keyword_label()->text(), u"Keyword:CALL"_s);
    EXPECT_EQ(callsign->header_label()->text(), column_header(SearchItem::call));
    EXPECT_EQ(callsign->log_button()->text(), u"LOG表示"_s);
    // The window's own focusWidget() names the child that would have the focus, also while the
    // window is not active, so this does not depend on the window system.
    EXPECT_EQ(callsign->focusWidget(), callsign->keyword_box());
    // Every control takes the font of its group; the defaults are ＭＳ ゴシック 8 and 11.
    EXPECT_EQ(callsign->result_list()->font().pointSizeF(), 11.0);
    EXPECT_EQ(callsign->keyword_box()->font().pointSizeF(), 11.0);
    EXPECT_EQ(callsign->hint_label()->font().pointSizeF(), 8.0);
    EXPECT_EQ(callsign->search_button()->font().pointSizeF(), 8.0);
    EXPECT_EQ(callsign->result_list()->font().family(), u"ＭＳ ゴシック"_s);
}

TEST_F(CallsignWindowTest, EveryButtonIsEnabledWhileTheWindowIsAlone) {
    // With a second main window open this no longer holds: the city-code button is then disabled.
    for (QPushButton* button : callsign->buttons())
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
}

TEST_F(CallsignWindowTest, EmptyKeywordIsRefusedWithoutSearching) {
    struct Case {
        const char* how;
        bool by_button;
        QString text;
    };
    // Both ways show the same sentence, but the number at its end differs, 132 for Enter and 131
    // for the button, so the text also proves which handler ran.
    const Case cases[] = {
        {"Enter", false, u"検索文字列が設定されていません。(132)"_s},
        {"button", true, u"検索文字列が設定されていません。(131)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The session keeps adding boxes, so without this the second case would find two.
        session->boxes.clear();
        if (c.by_button)
            QTest::mouseClick(callsign->search_button(), Qt::LeftButton);
        else
            press_key_in(callsign, callsign->keyword_box(), Qt::Key_Return);
        ASSERT_EQ(session->boxes.size(), 1u);
        EXPECT_EQ(session->boxes[0].text, c.text);
        EXPECT_EQ(session->boxes[0].buttons, BoxButtons::Ok);
        EXPECT_FALSE(session->boxes[0].exclamation);
        EXPECT_EQ(session->boxes[0].caption, data->settings.title_short);
        EXPECT_EQ(callsign->result_list()->count(), 0);
        // A snapshot is taken when a search runs under the progress window; none means that the
        // search was not started at all.
        EXPECT_TRUE(session->progress_snapshots.empty());
    }
}

TEST_F(CallsignWindowTest, EscapeEmptiesTheKeywordBox) {
    type_keyword(u"ＪＡ１あ"_s);
    // These keys follow the committed full-width text and are added to it, so Escape has a mixture
    // of both kinds of input to remove.
    type_keys(callsign, u"BC"_s);
    EXPECT_EQ(callsign->keyword_box()->text(), u"ＪＡ１あBC"_s);
    press_key_in(callsign, callsign->keyword_box(), Qt::Key_Escape);
    EXPECT_TRUE(callsign->keyword_box()->text().isEmpty());
    EXPECT_TRUE(session->progress_snapshots.empty());
    EXPECT_TRUE(session->boxes.empty());
}

TEST_F(CallsignWindowTest, SearchRunsUnderTheProgressWindow) {
    search(u"JA1ABC"_s);
    ASSERT_EQ(session->progress_snapshots.size(), 1u);
    // The snapshot holds the state during the search: progress window loaded, callsign window
    // disabled. The two lines after it check that both are undone when the search has returned.
    EXPECT_TRUE(session->progress_snapshots[0].progress_loaded);
    EXPECT_FALSE(session->progress_snapshots[0].callsign_enabled);
    EXPECT_FALSE(session->window_loaded(5));
    EXPECT_TRUE(callsign->isEnabled());
}

// Records every paint of the callsign window's controls, with whether the window was enabled
// then and how many lines its list had.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(CallsignWindow& window) : m_window(window) {
        // A filter on the application sees the events of all widgets before they are delivered, so
        // the window's child controls need no filter of their own.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    // The state is copied at the moment of the paint, because a look at the window afterwards
    // would show only how it ended. The field list tells whether the painted widget was the result
    // list's viewport.
    struct Paint {
        bool enabled;
        int lines;
        bool list;
    };
    std::vector<Paint> paints;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The application's filter also gets events of objects that are not widgets, such as
        // QWindow, so isWidgetType() has to come before the cast. Comparing window() takes in the
        // child controls and leaves out other top-level windows.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window)
            paints.push_back({m_window.isEnabled(), m_window.result_list()->count(),
                              watched == m_window.result_list()->viewport()});
        // False passes the event on; true would swallow the paint that is being observed.
        return false;
    }

private:
    // A plain reference, so the window has to outlive the recorder.
    CallsignWindow& m_window;
};

// The window is disabled while the search runs, but never painted so: the one paint after the
// search shows it enabled with its answer, and the progress window is shown and hidden with
// the same native window each time.
TEST_F(CallsignWindowTest, ASearchPaintsTheWindowOnceWithItsAnswer) {
    // A window that is not exposed gets no paint events, and the checks below need at least one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(callsign));
    search(u"JA1*"_s); // the progress window's first search creates it
    // Lets the paints of this first search run out before a recorder exists, so they are not
    // counted for the next keyword.
    QTest::qWait(100);
    ASSERT_NE(session->progress(), nullptr);
    // Both the QWindow and its native id are kept, since a QWindow can be destroyed and created
    // again natively under a new id while the object stays the same.
    const QWindow* native = session->progress()->windowHandle();
    ASSERT_NE(native, nullptr);
    const WId native_id = session->progress()->winId();

    // The number of lines changes at each step, from the two of JA1* to one, then four, then the
    // single not-found line, so a paint of the old list gives itself away by its count.
    for (const QString& keyword : {u"JR3QHS"_s, u"*"_s, u"9ZZ9ZZ"_s}) {
        SCOPED_TRACE(keyword.toStdString());
        PaintRecorder recorder(*callsign);
        search(keyword);
        QTest::qWait(100); // the paint comes from the window system's next frame
        EXPECT_TRUE(callsign->isEnabled());
        EXPECT_TRUE(callsign->updatesEnabled());
        // Without a paint the loop below would have nothing to check and would pass.
        ASSERT_FALSE(recorder.paints.empty()) << "the answer was never painted";
        for (const PaintRecorder::Paint& p : recorder.paints) {
            EXPECT_TRUE(p.enabled) << "painted while disabled";
            EXPECT_EQ(p.lines, callsign->result_list()->count()) << "painted before the answer";
        }
        // Paints of labels or buttons alone would satisfy the loop above; at least one must have
        // been of the list itself.
        EXPECT_TRUE(std::any_of(recorder.paints.begin(), recorder.paints.end(),
                                [](const PaintRecorder::Paint& p) { return p.list; }));
        EXPECT_EQ(session->progress()->windowHandle(), native);
        EXPECT_EQ(session->progress()->winId(), native_id);
        EXPECT_FALSE(session->progress()->isVisible());
    }
}

TEST_F(CallsignWindowTest, OneHitKeepsTheFocusInTheKeywordBoxAndFillsTheDetail) {
    // Must be set before the search, because it is the search that opens and fills the detail
    // window when the display is on.
    data->windows.log_visible = 1;
    search(u"jh2*"_s); // typed in lower case; the keyword is normalised
    EXPECT_EQ(lines(), QStringList{result_line(2, data->log.qso_table[2], SearchItem::call)});
    // The list keeps a contact number behind each line: here row 0 stands for contact 2. Lines
    // that are messages have -1.
    EXPECT_EQ(callsign->result_list()->lines().value(0), 2);
    ASSERT_EQ(callsign->result_list()->selectedItems().size(), 1);
    EXPECT_EQ(callsign->result_list()->currentRow(), 0);
    EXPECT_EQ(callsign->focusWidget(), callsign->keyword_box());
    EXPECT_EQ(callsign->message(), count_message(1, true));
    // With hits the list can be reached by Tab. After a search without hits it has ClickFocus, so
    // Tab passes it by.
    EXPECT_EQ(callsign->result_list()->focusPolicy(), Qt::StrongFocus);
    ASSERT_NE(detail(), nullptr);
    // The contact shown is also kept in the shared data, where 0 means none.
    EXPECT_EQ(data->search.detail.detail_qso, 2);
    EXPECT_EQ(detail()->table_label(1)->text(), u"JH2XYZ"_s);
    EXPECT_EQ(detail()->table_label(6)->text(), u"14.195"_s);
}

// A label too small for its text (a long remark) shows the whole text as its tooltip; a label
// whose text fits has none, also after it showed a long one.
TEST_F(CallsignWindowTest, ADetailLabelThatCutsItsTextShowsItWholeAsItsTooltip) {
    // 27 characters six times give 162, and 161 after the trailing space is trimmed, far more than
    // the label can show. It is set before the search because the labels are filled from the log
    // at that point.
    const QString remark = u"TNX FB QSO ES HPE CUAGN 73 "_s.repeated(6).trimmed();
    data->log.remarks.qso_remarks1[2] = remark;
    data->windows.log_visible = 1;
    search(u"JH2XYZ"_s);
    ASSERT_NE(detail(), nullptr);
    // The label is looked up by its text, so the test does not depend on its number. If no label
    // shows the remark, the pointer stays null and the test stops at the assertion.
    QLabel* remark_label = nullptr;
    for (int i = 1; i <= 16; ++i)
        if (detail()->table_label(i)->text() == remark)
            remark_label = detail()->table_label(i);
    ASSERT_NE(remark_label, nullptr);
    EXPECT_EQ(remark_label->toolTip(), remark);
    EXPECT_TRUE(detail()->table_label(1)->toolTip().isEmpty()); // the call fits
    // The detail window stays open over this search and its labels are filled anew, so
    // remark_label is still valid and must lose both text and tooltip.
    search(u"JR3QHS"_s);                                        // no remark
    EXPECT_TRUE(remark_label->text().isEmpty());
    EXPECT_TRUE(remark_label->toolTip().isEmpty());
}

TEST_F(CallsignWindowTest, SeveralHitsPutTheFocusInTheList) {
    search(u"ＪＡ１ＡＢＣ"_s); // full-width keyword
    // Hits are listed in log order, contact 1 before contact 3.
    const QStringList expected{result_line(1, data->log.qso_table[1], SearchItem::call),
                               result_line(3, data->log.qso_table[3], SearchItem::call)};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(callsign->focusWidget(), callsign->result_list());
    EXPECT_EQ(callsign->message(), count_message(2, false));
    // The LOG display is off: no detail window, no detail texts.
    EXPECT_EQ(detail(), nullptr);
    // Two hits select a line, yet with the display off the selection prepares no contact, so the
    // number stays 0.
    EXPECT_EQ(data->search.detail.detail_qso, 0);
    EXPECT_TRUE(callsign->windowTitle().endsWith(u"【全ﾓｰﾄﾞ】"_s));
}

TEST_F(CallsignWindowTest, AKeywordLongerThanTheFieldShowsWhyInsteadOfSearching) {
    search(u"JA1*"_s);
    // The earlier hits matter: without them the zero count below would prove nothing.
    ASSERT_GT(data->search.call_hits.call_hit_count, 0);
    // Eight characters against a limit of seven. The explanation takes the place of the hits, so
    // the line has no contact behind it and the list leaves the Tab order.
    search(u"JA1ABCDE"_s);
    EXPECT_EQ(lines(), QStringList{u"キーワードが長すぎます。この項目は7文字までです。"_s});
    EXPECT_EQ(callsign->result_list()->lines().value(0), -1);
    EXPECT_EQ(data->search.call_hits.call_hit_count, 0);
    EXPECT_EQ(callsign->message(), u"キーワードを短くして下さい。"_s);
    EXPECT_EQ(callsign->result_list()->focusPolicy(), Qt::ClickFocus);
}

TEST_F(CallsignWindowTest, NoHitShowsTheNotFoundLineAndKeepsTheHeader) {
    data->search.conditions.call_search_item = SearchItem::grid_locator;
    // This search has hits and puts the locator header up. The next one searches by call and finds
    // nothing, so the header still has to be the locator's: it changes with a list of hits, not
    // with the condition.
    search(u"PM95*"_s);
    ASSERT_EQ(callsign->header_label()->text(), column_header(SearchItem::grid_locator));
    data->search.conditions.call_search_item = SearchItem::call;
    search(u"ZZ9ZZZ"_s);
    EXPECT_EQ(lines(), QStringList{no_match_line()});
    EXPECT_EQ(callsign->result_list()->lines().value(0), -1);
    EXPECT_EQ(callsign->message(), u"検索条件を見直して下さい。"_s);
    EXPECT_EQ(callsign->header_label()->text(), column_header(SearchItem::grid_locator));
    EXPECT_EQ(callsign->result_list()->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(callsign->result_list()->selectedItems().isEmpty());
    EXPECT_EQ(callsign->focusWidget(), callsign->keyword_box());
}

TEST_F(CallsignWindowTest, ColumnsFollowTheSearchItem) {
    struct Case {
        int16_t item;
        QString keyword;
        QString header_column;
        QString column_43;
    };
    // The item numbers stand for call (1), code (2) and grid locator (3). The keywords are chosen
    // so that contact 1 is the first line in all three cases and one set of expectations serves
    // them.
    const Case cases[] = {
        {3, u"PM95TQ"_s, u"G.L."_s, u"PM95TQ"_s},
        {2, u"100110"_s, u"CODE"_s, u"100110"_s},
        {1, u"JA1ABC"_s, u"CODE"_s, u"100110"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        data->search.conditions.call_search_item = choice_of_number<SearchItem>(c.item);
        search(c.keyword);
        ASSERT_GE(callsign->result_list()->count(), 1);
        const QString line = callsign->result_list()->lines().line(0);
        // The lines are fixed-width text. The contact number is right-aligned in five places, the
        // call with its suffix starts at index 6 and is padded to eleven, and the item column
        // starts at index 42, one place left of its header text.
        EXPECT_EQ(line.size(), 53);
        EXPECT_EQ(line.left(5), u"    1"_s);
        EXPECT_EQ(line.mid(6, 11), u"JA1ABC /1  "_s);
        EXPECT_EQ(line.mid(42, 6), c.column_43);
        EXPECT_EQ(callsign->header_label()->text().mid(43, 4), c.header_column);
    }
}

TEST_F(CallsignWindowTest, CaptionShowsTheModeConditionOfTheSearch) {
    // The first mode is also in the caption at start-up, so CW is the case that shows the caption
    // following the condition.
    const QString modes[] = {u"全ﾓｰﾄﾞ"_s, u"CW"_s};
    for (const QString& mode : modes) {
        SCOPED_TRACE(mode.toStdString());
        data->search.conditions.mode_filter = mode;
        search(u"JA1ABC"_s);
        EXPECT_TRUE(callsign->windowTitle().endsWith(u"【"_s + mode + u"】"_s));
    }
}

TEST_F(CallsignWindowTest, ClicksOnTheShownLineAndTheNotFoundLineDoNothing) {
    data->windows.log_visible = 1;
    search(u"JA1ABC"_s);
    ASSERT_EQ(data->search.detail.detail_qso, 1);
    // This removes the selection but leaves the current row, so the click below lands on the line
    // whose contact is already shown.
    callsign->result_list()->clearSelection();
    // A marker: if the click prepared the detail texts again, it would be overwritten with the
    // call.
    data->search.detail.text(1) = u"unchanged"_s;
    click_row(0);
    EXPECT_EQ(data->search.detail.text(1), u"unchanged"_s);
    click_row(1);
    EXPECT_EQ(data->search.detail.detail_qso, 3);
    EXPECT_EQ(detail()->table_label(1)->text(), u"JA1ABC"_s);
    EXPECT_EQ(detail()->table_label(3)->text(), u"21:05J"_s);

    // A search without hits leaves the detail window on contact 3, and its one line has no contact
    // to change to.
    search(u"ZZ9ZZZ"_s);
    click_row(0);
    EXPECT_EQ(data->search.detail.detail_qso, 3);
    EXPECT_EQ(detail()->table_label(3)->text(), u"21:05J"_s);
}

TEST_F(CallsignWindowTest, PageKeysInTheKeywordBoxLeaveTheFocusWithoutACityWindow) {
    type_keyword(u"JA1"_s);
    // The page keys have a use with a city-code window open. Without one they must change neither
    // focus nor text, nor start a search.
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown}) {
        press_key_in(callsign, callsign->keyword_box(), key);
        EXPECT_EQ(callsign->focusWidget(), callsign->keyword_box());
        EXPECT_EQ(callsign->keyword_box()->text(), u"JA1"_s);
        EXPECT_TRUE(session->progress_snapshots.empty());
    }
}

TEST_F(CallsignWindowTest, LogSwitchClosesAndReopensTheDetailWindow) {
    data->windows.log_visible = 1;
    // The switch was set in the data behind the window's back; the button takes its caption from
    // there on activation.
    callsign->on_activate();
    ASSERT_EQ(callsign->log_button()->text(), u"LOG非表示"_s);
    search(u"JA1ABC"_s);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(callsign->message(), count_message(2, true));

    QTest::mouseClick(callsign->log_button(), Qt::LeftButton);
    // Runs what the click has queued before the detail window is looked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(data->windows.log_visible, 0);
    EXPECT_EQ(callsign->log_button()->text(), u"LOG表示"_s);
    EXPECT_FALSE(session->window_loaded(2));
    EXPECT_EQ(detail(), nullptr);
    // The second argument of count_message follows the display, so the hint changes while the
    // count of two stays.
    EXPECT_EQ(callsign->message(), count_message(2, false));

    // Selections while the display is off prepare nothing.
    callsign->result_list()->setCurrentRow(1);
    // The current row is now 1, which is contact 3, but the data still names contact 1.
    EXPECT_EQ(data->search.detail.detail_qso, 1);

    QTest::mouseClick(callsign->log_button(), Qt::LeftButton);
    EXPECT_EQ(data->windows.log_visible, 1);
    EXPECT_EQ(callsign->log_button()->text(), u"LOG非表示"_s);
    ASSERT_NE(detail(), nullptr);
    // Switching on catches up with the selection made meanwhile: row 1 is contact 3, so the detail
    // opens with that one.
    EXPECT_EQ(data->search.detail.detail_qso, 3);
    EXPECT_EQ(detail()->table_label(2)->text(), u"04-11-30"_s);
    EXPECT_EQ(callsign->message(), count_message(2, true));
    EXPECT_EQ(callsign->focusWidget(), callsign->result_list());
}

TEST_F(CallsignWindowTest, LogSwitchWithoutHitsOnlyChangesTheCaption) {
    QTest::mouseClick(callsign->log_button(), Qt::LeftButton);
    // The switch is stored even without a contact to show; a later search then opens the detail
    // window.
    EXPECT_EQ(data->windows.log_visible, 1);
    EXPECT_EQ(callsign->log_button()->text(), u"LOG非表示"_s);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(callsign->message(), start_hint());
}

TEST_F(CallsignWindowTest, ClosingTheDetailWindowTurnsTheLogDisplayOff) {
    data->windows.log_visible = 1;
    search(u"JA1ABC"_s);
    ASSERT_NE(detail(), nullptr);
    // Closing the detail window by itself has the same effect on the switch as the button, and the
    // callsign window's button caption follows.
    detail()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(data->windows.log_visible, 0);
    EXPECT_FALSE(session->window_loaded(2));
    EXPECT_EQ(callsign->log_button()->text(), u"LOG表示"_s);
    EXPECT_EQ(callsign->message(), count_message(2, true)); // left as it was
    // Row 1 is contact 3. With the display now off, the click must neither reopen the window nor
    // change the contact.
    click_row(1);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(data->search.detail.detail_qso, 1);
}

TEST_F(CallsignWindowTest, ClosingAsksWhetherToQuit) {
    // The question is answered from this queue while close() runs, so the answer has to be there
    // first.
    session->answers.push_back(BoxAnswer::No);
    callsign->close();
    ASSERT_EQ(session->boxes.size(), 1u);
    EXPECT_EQ(session->boxes[0].text, u"終了しますか？(103)"_s);
    EXPECT_EQ(session->boxes[0].buttons, BoxButtons::YesNo);
    // No keeps the window open, with nothing changed.
    EXPECT_TRUE(callsign->isVisible());
    EXPECT_TRUE(session->window_loaded(1));

    // Yes ends the process from inside the close handling.
    session->answers.push_back(BoxAnswer::Yes);
    // Called at the point where the process would end. It writes to stderr because EXPECT_EXIT
    // matches its pattern against the child's stderr.
    session->end_in_place = [this](int) {
        std::fprintf(stderr, "boxes=%zu stage=%d tables=%d\n", session->boxes.size(),
                     static_cast<int>(data->app_stage), data->log.qso_table.allocated() ? 1 : 0);
    };
    // The statement runs in a child process, so the window lives on in this one. Two boxes are
    // counted, the refused question and the accepted one, and tables=0 shows that the log table
    // was released before the end.
    EXPECT_EXIT(callsign->close(), ::testing::ExitedWithCode(0), "boxes=2 stage=99 tables=0");
}

TEST_F(CallsignWindowTest, QuitButtonAsksAndNoLeavesEverything) {
    session->answers.push_back(BoxAnswer::No);
    QTest::mouseClick(callsign->quit_button(), Qt::LeftButton);
    ASSERT_EQ(session->boxes.size(), 1u);
    // The button has its own number, 102, where closing the window gives 103, so the two ways can
    // be told apart.
    EXPECT_EQ(session->boxes[0].text, u"終了しますか？(102)"_s);
    EXPECT_TRUE(callsign->isVisible());
    EXPECT_EQ(data->app_stage, RunStage::callsign_window_loaded);
}

TEST_F(CallsignWindowTest, ClosingWithinTheTerminationAsksNothing) {
    data->windows.log_visible = 1;
    search(u"JH2XYZ"_s);
    ASSERT_NE(detail(), nullptr);
    // This stage alone makes the difference: the close that otherwise asks goes through silently
    // and takes the detail window with it.
    data->app_stage = RunStage::terminating;
    session->close_window(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(session->boxes.empty());
    EXPECT_FALSE(session->window_loaded(1));
    EXPECT_FALSE(session->window_loaded(2));
    EXPECT_EQ(callsign, nullptr);
}

TEST_F(CallsignWindowTest, ConditionButtonOpensTheDialogOverADisabledWindow) {
    QTest::mouseClick(callsign->condition_button(), Qt::LeftButton);
    ASSERT_TRUE(session->window_loaded(3));
    // Holds the number of the window that opened the dialog, here 1, and goes back to 0 when the
    // dialog closes.
    EXPECT_EQ(data->search.dialog.condition_caller, 1);
    EXPECT_FALSE(callsign->isEnabled());
    session->close_window(3);
    EXPECT_TRUE(callsign->isEnabled());
    EXPECT_EQ(data->search.dialog.condition_caller, 0);
}

TEST_F(CallsignWindowTest, ActivationAfterChangedConditionsShowsTheHint) {
    search(u"JA1ABC"_s);
    // The two hits have moved the focus into the list, so the move back to the keyword box below
    // can be seen.
    ASSERT_EQ(callsign->focusWidget(), callsign->result_list());
    // Stands for an applied condition dialog: the flag and the new item are what the window finds
    // when it becomes active. The activation clears the flag, so the hint is not repeated the next
    // time.
    data->search.dialog.conditions_changed = true;
    data->search.conditions.call_search_item = SearchItem::name;
    callsign->on_activate();
    EXPECT_EQ(callsign->message(), condition_hint());
    EXPECT_EQ(callsign->keyword_label()->text(), u"Keyword:名前"_s);
    EXPECT_EQ(callsign->focusWidget(), callsign->keyword_box());
    EXPECT_FALSE(data->search.dialog.conditions_changed);
}

// The detail window over the first contact, JA1ABC /1.
class DetailWindowTest : public CallsignWindowTest {
protected:
    // The offset is taken when the window is built, so it must be set before the search opens it.
    // The search finds contacts 1 and 3 and shows the first. The offset is in twips, 1440 to the
    // inch.
    void show_first(int16_t offset) {
        data->settings.detail_label_offset = offset;
        data->windows.log_visible = 1;
        search(u"JA1ABC"_s);
        ASSERT_NE(detail(), nullptr);
    }
};

TEST_F(DetailWindowTest, ShowsEveryFieldOfTheContact) {
    show_first(0);
    // Labels count from 1 and the array from 0. The reports 599 and 579 and the name TARO are not
    // given in sample_log; they come from the helpers that build the log.
    const QString expected[16] = {
        u"JA1ABC /1"_s,
        u"02-06-15"_s,
        u"12:34J"_s,
        u"599"_s,
        u"579"_s,
        u"7.050"_s,
        u"CW"_s,
        u"100110"_s,
        u"PM95TQ"_s,
        u"TARO"_s,
        u"東京都千代田区"_s,
        u"J"_s,
        u"FB QSO"_s,
        QString(),
        u"J"_s,
        u"N"_s,
    };
    for (int i = 1; i <= 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(detail()->table_label(i)->text(), expected[i - 1]);
    }
    EXPECT_EQ(detail()->windowTitle(),
              u"ログデータ詳細表示  [ Ruskel Browser / RUSKEL.EXE Ver.1.4a]"_s);
    // Labels from 17 on hold captions, and they have a colour of their own.
    EXPECT_EQ(detail()->table_label(25)->text(), u"G.L."_s);
    EXPECT_EQ(detail()->table_label(29)->text(), u"R E M A R K S"_s);
    EXPECT_EQ(detail()->close_hint_label()->text(), u"右上×印\nクリック\nで閉じる"_s);
    EXPECT_EQ(detail()->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(detail()->table_label(17)->palette().color(QPalette::WindowText),
              QColor(0, 255, 255));
    EXPECT_EQ(detail()->table_label(1)->palette().color(QPalette::WindowText),
              QColor(255, 255, 255));
    EXPECT_TRUE(detail()->table_label(11)->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(detail()->table_label(10)->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(detail()->table_label(1)->font().pointSizeF(), 11.0);
    EXPECT_TRUE(detail()->windowFlags() & Qt::Tool);
    EXPECT_FALSE(detail()->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // The focus goes back to the callsign window.
    EXPECT_EQ(callsign->focusWidget(), callsign->result_list());
}

TEST_F(DetailWindowTest, LabelRowsMoveByTheOffsetWhileTheRulingStays) {
    std::vector<QRect> design(DetailWindow::label_count);
    show_first(0);
    for (int i = 1; i <= DetailWindow::label_count; ++i)
        design[static_cast<size_t>(i - 1)] = detail()->table_label(i)->geometry();
    const QRect hint = detail()->close_hint_label()->geometry();
    const QLine first_line = DetailWindow::ruling_line(1);
    // An open window would keep its layout, so it is closed before a new offset is tried. Closing
    // also turns the log display off, which show_first turns on again.
    detail()->close();

    for (int16_t offset : {int16_t{100}, int16_t{-100}}) {
        SCOPED_TRACE(offset);
        show_first(offset);
        const double dpi = logical_dpi(detail());
        for (int i = 1; i <= DetailWindow::label_count; ++i) {
            SCOPED_TRACE(i);
            const QRect moved = detail()->table_label(i)->geometry();
            const QRect before = design[static_cast<size_t>(i - 1)];
            // The offset moves labels down or up and nothing else. At 96 dpi, 100 twips are 100 *
            // 96 / 1440 = 6.67 pixels, and -100 the same upwards, so the rounded tops may differ
            // from that by up to a pixel.
            EXPECT_EQ(moved.left(), before.left());
            EXPECT_EQ(moved.size(), before.size());
            // Within the rounding to whole pixels.
            EXPECT_NEAR(moved.top() - before.top(), offset * dpi / 1440.0, 1.0);
        }
        EXPECT_EQ(detail()->close_hint_label()->geometry(), hint);
        EXPECT_EQ(DetailWindow::ruling_line(1), first_line);
        detail()->close();
    }
}

TEST(DetailRuling, HasTheThirtyTwoLinesOfTheFourBlocks) {
    int horizontal = 0;
    int vertical = 0;
    // Ruling lines count from 0, unlike the labels, and their coordinates are twips. No window is
    // needed to ask for them.
    for (int i = 0; i < DetailWindow::line_count; ++i) {
        const QLine line = DetailWindow::ruling_line(i);
        SCOPED_TRACE(i);
        EXPECT_FALSE(line.isNull());
        // A line with dy 0 is horizontal and one with dx 0 vertical. A point would count as both
        // and a slanted line as neither, so the null check and the sum 14 + 18 = 32 together rule
        // out either.
        horizontal += line.dy() == 0 ? 1 : 0;
        vertical += line.dx() == 0 ? 1 : 0;
    }
    EXPECT_EQ(horizontal, 14);
    EXPECT_EQ(vertical, 18);
    EXPECT_EQ(DetailWindow::ruling_line(0), QLine(120, 1390, 6000, 1390));
    EXPECT_EQ(DetailWindow::ruling_line(16), QLine(5020, 120, 5020, 680));
    EXPECT_EQ(DetailWindow::ruling_line(27), QLine(7080, 1540, 7080, 2380));
}

// The result list's copies and 書き出し, beyond the designed controls.

TEST_F(CallsignWindowTest, CtrlCCopiesTheSelectedLineAndCtrlShiftCEveryLine) {
    search(u"JA1ABC"_s);
    ASSERT_EQ(lines().size(), 2);
    // QApplication::focusWidget() is null unless one of the application's windows is active, and
    // the keys below are sent to that widget.
    QApplication::setActiveWindow(callsign);
    callsign->result_list()->setFocus();
    callsign->result_list()->setCurrentRow(1);
    // Text left on the clipboard by an earlier copy could otherwise pass for this one.
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), lines()[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), lines()[0] + u'\n' + lines()[1]);

    QStringList texts;
    for (QAction* action : callsign->result_menu()->actions())
        texts.append(action->text());
    // The empty text is the separator, which is an action without text.
    EXPECT_EQ(texts, (QStringList{u"コピー"_s, u"すべてコピー"_s, QString(), u"書き出し..."_s}));
}

// What the export command's writers give for the listed contacts, from the ADIF header's end on
// (the header holds the moment of writing).
QByteArray records_of(const QByteArray& file, const QString& format) {
    // If the marker were missing, indexOf would give -1 and mid the whole file, and the comparison
    // would fail on the differing times in the headers. CSV has no such header and is compared
    // whole.
    if (format == u"adi"_s)
        return file.mid(file.indexOf("<EOH>"));
    if (format == u"adx"_s)
        return file.mid(file.indexOf("<RECORDS>"));
    return file;
}

TEST_F(CallsignWindowTest, ExportWritesTheListedContactsAsTheExportCommandDoes) {
    search(u"JA1ABC"_s);
    ASSERT_EQ(data->search.call_hits.call_hit_count, 2);
    TempFolder folder;
    for (const QString& format : {u"adi"_s, u"adx"_s, u"csv"_s}) {
        SCOPED_TRACE(format.toStdString());
        const QString path = folder.file(u"listed."_s + format);
        session->boxes.clear();
        ASSERT_TRUE(callsign->export_listed_contacts_to(path, format));
        ASSERT_EQ(session->boxes.size(), 1u);
        EXPECT_TRUE(session->boxes[0].text.startsWith(u"2件のデータを書き出しました。"_s));
        EXPECT_FALSE(session->boxes[0].exclamation);

        // The expected bytes are made in memory by the same writers from the same hit list, so the
        // test checks what the window hands to them and not the formats themselves.
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        ExportContacts contacts{data->log.qso_table, data->log.remarks,
                                data->search.call_hits.call_hit_index,
                                data->search.call_hits.call_hit_count};
        contacts.master = &data->cities.master; // as the export command gives it
        // This time differs from the one in the written file, which is why both sides go through
        // records_of.
        const ExportHeader header{data->settings.version_text, u"20240101 000000"_s};
        if (format == u"csv"_s)
            ASSERT_TRUE(write_csv(expected, contacts));
        else if (format == u"adx"_s)
            ASSERT_TRUE(write_adx(expected, header, contacts));
        else
            ASSERT_TRUE(write_adi(expected, header, contacts));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(records_of(bytes, format), records_of(expected.data(), format));
        // Two empty files would also be equal, so one known call has to be present.
        EXPECT_TRUE(bytes.contains("JA1ABC"));
    }
}

TEST_F(CallsignWindowTest, ExportGoesThroughTheFileWriterAndKeepsTheEarlierFileOnFailure) {
    search(u"JA1ABC"_s);
    TempFolder folder;
    const QString earlier = folder.file(u"earlier.csv"_s);
    folder.write(u"earlier.csv"_s, "earlier\r\n");
    const QString link = folder.file(u"link.csv"_s);
    // QFile::link takes the target first and the name of the link second.
    ASSERT_TRUE(QFile::link(earlier, link));
    const QString dangling = folder.file(u"dangling.csv"_s);
    ASSERT_TRUE(QFile::link(folder.file(u"nowhere.csv"_s), dangling));

    struct Case {
        const char* what;
        QString path;
        bool written;
    };
    const std::vector<Case> cases{
        {"a HAMLOG data file name is never written", folder.file(u"HAMLOG.DBS"_s), false},
        {"a device is refused", u"/dev/null"_s, false},
        {"a link that leads nowhere is refused", dangling, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->boxes.clear();
        EXPECT_EQ(callsign->export_listed_contacts_to(c.path, u"csv"_s), c.written);
        ASSERT_EQ(session->boxes.size(), 1u);
        EXPECT_TRUE(session->boxes[0].exclamation);
        EXPECT_FALSE(session->boxes[0].text.isEmpty());
    }
    // Being refused is not enough: neither the named file nor the missing target of the link may
    // have been created on the way.
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"HAMLOG.DBS"_s)));
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"nowhere.csv"_s)));

    // Through a link: the file it leads to is replaced, the link stays a link.
    ASSERT_TRUE(callsign->export_listed_contacts_to(link, u"csv"_s));
    // The earlier content was a plain file behind this link. Replacing by name alone would have
    // put a new file in the link's place and left the earlier one unchanged.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile replaced(earlier);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.readAll().contains("JA1ABC"));
}

TEST_F(CallsignWindowTest, AFullDiskLeavesTheEarlierFileAndSaysWhy) {
    search(u"JA1ABC"_s);
    TempFolder folder;
    const QString path = folder.file(u"log.adi"_s);
    folder.write(u"log.adi"_s, "earlier");
    // A full disk: the writes and the last flush of what they gathered find no room.
    const FileWriteResult full =
        export_listed_contacts(*data, path, u"adi"_s, {}, [](WriteStep step) {
            // The hook is asked at each step and returns a system error number, or 0 to go on.
            // Flush has to fail as well as write, since little data may stay in the buffer until
            // then. The window has no such hook, so the export function is called directly.
            return step == WriteStep::write || step == WriteStep::flush ? ENOSPC : 0;
        });
    EXPECT_FALSE(full.ok());
    EXPECT_EQ(full.system_error, ENOSPC);
    EXPECT_FALSE(full.message_ja().isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    // The folder lists the earlier file and nothing else, so no leftover of the failed write shows
    // beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"log.adi"_s});
}

TEST(CallsignWindowExport, ALargeListIsWrittenWithTheProgressWindow) {
    // Built without the fixture, because the log must be large before the data and the session are
    // made from it.
    std::vector<QsoRecord> log;
    for (int i = 0; i < CallsignWindow::export_progress_from + 500; ++i)
        log.push_back(make_qso({u"JA1AAA"_s, QString(), u"02-06-15"_s, u"12:34J"_s, u"7.050"_s,
                                u"CW"_s, u"100110"_s, u"PM95TQ"_s, u"J"_s, u"N"_s}));
    auto data = make_data(log);
    // Every contact is a hit, so the hit list needs room for the whole log before the search fills
    // it.
    data->search.call_hits.call_hit_index.allocate(static_cast<int32_t>(log.size()));
    data->log.capacities.qso_capacity = static_cast<int32_t>(log.size());
    TestSession session(*data);
    session.load_window(1);
    CallsignWindow* callsign = session.callsign();
    ASSERT_NE(callsign, nullptr);
    search_in_callsign_window(*callsign, u"JA1AAA"_s);
    ASSERT_EQ(data->search.call_hits.call_hit_count, static_cast<int32_t>(log.size()));
    TempFolder folder;
    // The search has left a snapshot of its own; from here on they can only come from the export.
    session.progress_snapshots.clear();
    ASSERT_TRUE(callsign->export_listed_contacts_to(folder.file(u"big.csv"_s), u"csv"_s));
    EXPECT_FALSE(session.progress_snapshots.empty());
    EXPECT_FALSE(session.window_loaded(5)); // closed again
    QFile written(folder.file(u"big.csv"_s));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // One line per contact and one for the column header, each ending in CR LF.
    EXPECT_EQ(written.readAll().count("\r\n"), static_cast<qsizetype>(log.size()) + 1);
}

} // namespace
} // namespace ruskel::testing
