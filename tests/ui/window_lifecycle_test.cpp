// SPDX-License-Identifier: MIT
// What the windows share: activation only between the program's own windows, no event
// processing inside Qt's delivery of an activation, closing by the close box, Enter on buttons
// and plain-text labels.
#include "ui_test_session.h"

#include "callsign/result_lines.h"
#include "ui/city_code_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

std::vector<QsoRecord> three_contacts() {
    return {
        make_qso({u"JA1ABC"_s, QString(), u"02-06-15"_s, u"12:34J"_s, u"7.050"_s, u"CW"_s,
                  u"100110"_s, u"PM95TQ"_s, u"J"_s, u"N"_s}),
        make_qso({u"JH2XYZ"_s, QString(), u"03-01-02"_s, u"08:00J"_s, u"14.195"_s, u"SSB"_s,
                  u"2001"_s, u"PM85KD"_s, u" "_s, u" "_s}),
        make_qso({u"JA1ABC"_s, QString(), u"04-11-30"_s, u"21:05J"_s, u"21.200"_s, u"FM"_s,
                  u"1001"_s, u"PM95RQ"_s, u"J"_s, u"J"_s}),
    };
}

// How the window system may report the focus moving on after the window that had it closed:
// through no window, or straight to the next one. Either way the closed window may already be
// gone from the event loop.
enum class FocusMove { through_no_window, directly };

void focus_moves_on_after_a_close(QWidget* to, FocusMove move) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (move == FocusMove::through_no_window)
        Q_EMIT qGuiApp->focusWindowChanged(nullptr);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(to, &activate);
    Q_EMIT qGuiApp->focusWindowChanged(to->windowHandle());
    run_pending_events();
}

constexpr FocusMove both_moves[] = {FocusMove::through_no_window, FocusMove::directly};

class WindowLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        data = make_data(three_contacts());
        session = std::make_unique<TestSession>(*data);
        session->load_window(1);
        callsign = session->callsign();
        ASSERT_NE(callsign, nullptr);
    }
    void search(const QString& keyword) { search_in_callsign_window(*callsign, keyword); }
    // Two hits, so that the callsign window's activation would move the focus to the list,
    // and the user has gone back to the keyword box.
    void two_hits_and_back_in_the_keyword_box() {
        data->windows.log_visible = 1;
        search(u"JA1ABC"_s);
        ASSERT_EQ(callsign->result_list()->count(), 2);
        ASSERT_NE(session->detail(), nullptr);
        run_pending_events();
        callsign->keyword_box()->clear();
        callsign->keyword_box()->setFocus();
        ASSERT_EQ(callsign->focusWidget(), callsign->keyword_box());
    }

    std::unique_ptr<AppData> data;
    std::unique_ptr<TestSession> session;
    QPointer<CallsignWindow> callsign;
};

TEST_F(WindowLifecycle, ActivationRunsAfterQtsDeliveryWithoutLettingEventsRun) {
    two_hits_and_back_in_the_keyword_box();
    data->search.conditions.call_search_item =
        SearchItem::name; // the activation names the item in the keyword label
    bool posted_event_ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { posted_event_ran = true; }, Qt::QueuedConnection);

    activate_from(callsign, session->detail()->windowHandle());
    // Within the delivery nothing pending ran: a window closed meanwhile is still there for Qt
    // to finish its delivery with.
    EXPECT_FALSE(posted_event_ran);
    EXPECT_EQ(callsign->keyword_label()->text(), u"Keyword:CALL"_s);

    QCoreApplication::processEvents();
    EXPECT_TRUE(posted_event_ran);
    EXPECT_EQ(callsign->keyword_label()->text(), u"Keyword:名前"_s);
    EXPECT_EQ(callsign->focusWidget(), callsign->result_list()); // focus1(0) with two hits
}

TEST_F(WindowLifecycle, OnlyAMoveBetweenTheProgramsWindowsIsAnActivation) {
    two_hits_and_back_in_the_keyword_box();
    QMessageBox box;
    box.winId(); // gives the box its window
    struct Case {
        const char* from;
        QWindow* window;
        bool moves_the_focus;
    };
    const Case cases[] = {
        {"a message box that closed", box.windowHandle(), false},
        {"another program", nullptr, false},
        {"the detail window", session->detail()->windowHandle(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        callsign->keyword_box()->clear();
        callsign->keyword_box()->setFocus();
        activate_from(callsign, c.window);
        QCoreApplication::processEvents();
        if (c.moves_the_focus) {
            EXPECT_EQ(callsign->focusWidget(), callsign->result_list());
            continue;
        }
        EXPECT_EQ(callsign->focusWidget(), callsign->keyword_box());
        // What the user types next lands in the keyword box.
        commit_text(callsign->keyword_box(), u"JH2"_s);
        EXPECT_EQ(callsign->keyword_box()->text(), u"JH2"_s);
    }
}

// The user closes the callsign window with the city-code window open: the window system gives
// the focus to the city-code window, and that is a move between the program's windows.
TEST_F(WindowLifecycle, ClosingTheCallsignWindowActivatesTheCityCodeWindow) {
    session->load_window(city_window);
    const QPointer<CityCodeWindow> city = session->city_code();
    ASSERT_NE(city, nullptr);
    for (const FocusMove move : both_moves) {
        SCOPED_TRACE(static_cast<int>(move));
        run_pending_events();
        data->search.dialog.conditions_changed = true;
        city->search_button()->setFocus(); // where the user left the city-code window
        Q_EMIT qGuiApp->focusWindowChanged(callsign->windowHandle());
        QTest::mouseClick(callsign->close_button(), Qt::LeftButton); // 閉じる
        ASSERT_FALSE(session->window_loaded(callsign_window));

        focus_moves_on_after_a_close(city, move);
        ASSERT_TRUE(callsign.isNull());
        EXPECT_EQ(city->message(),
                  u"検索条件を変更した場合は検索ﾎﾞﾀﾝを\r\nｸﾘｯｸして検索結果を更新して下さい。"_s);
        EXPECT_EQ(city->focusWidget(), city->keyword_box());
        EXPECT_FALSE(data->search.dialog.conditions_changed);

        session->load_window(callsign_window);
        callsign = session->callsign();
        ASSERT_NE(callsign, nullptr);
    }
}

TEST_F(WindowLifecycle, ClosingTheCityCodeWindowActivatesTheCallsignWindow) {
    two_hits_and_back_in_the_keyword_box();
    for (const FocusMove move : both_moves) {
        SCOPED_TRACE(static_cast<int>(move));
        session->load_window(city_window);
        const QPointer<CityCodeWindow> city = session->city_code();
        ASSERT_NE(city, nullptr);
        run_pending_events();
        callsign->keyword_box()->setFocus();
        Q_EMIT qGuiApp->focusWindowChanged(city->windowHandle());
        QTest::mouseClick(city->close_button(), Qt::LeftButton); // 閉じる
        ASSERT_FALSE(session->window_loaded(city_window));

        focus_moves_on_after_a_close(callsign, move);
        ASSERT_TRUE(city.isNull());
        EXPECT_EQ(callsign->focusWidget(), callsign->result_list()); // focus1(0) with two hits
    }
}

// A window closed while another program had the focus: coming back from that program is no
// move between the program's windows.
TEST_F(WindowLifecycle, AWindowClosedWithoutTheFocusMakesNoActivation) {
    session->load_window(city_window);
    const QPointer<CityCodeWindow> city = session->city_code();
    ASSERT_NE(city, nullptr);
    run_pending_events();
    city->search_button()->setFocus();
    Q_EMIT qGuiApp->focusWindowChanged(city->windowHandle());
    Q_EMIT qGuiApp->focusWindowChanged(nullptr); // another program
    callsign->close();
    ASSERT_FALSE(session->window_loaded(callsign_window));

    focus_moves_on_after_a_close(city, FocusMove::through_no_window);
    EXPECT_EQ(city->focusWidget(), city->search_button());
}

TEST_F(WindowLifecycle, CloseBoxClosesTheDetailWindowAndItIsDeletedFromTheEventLoop) {
    data->windows.log_visible = 1;
    search(u"JH2XYZ"_s);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const QPointer<DetailWindow> detail = session->detail();
        ASSERT_NE(detail, nullptr);
        // The close box: the window manager asks the window to close.
        QCloseEvent close;
        QApplication::sendEvent(detail->windowHandle(), &close);
        EXPECT_FALSE(detail.isNull()); // not freed inside the close handling
        EXPECT_FALSE(detail->isVisible());
        EXPECT_FALSE(session->window_loaded(2));
        EXPECT_EQ(data->windows.log_visible, 0);
        EXPECT_EQ(callsign->log_button()->text(), u"LOG表示"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(detail.isNull());
        EXPECT_EQ(session->detail(), nullptr);
        QTest::mouseClick(callsign->log_button(), Qt::LeftButton); // LOG display on again
    }
}

TEST_F(WindowLifecycle, TheProgressWindowRefusesTheCloseBox) {
    session->load_window(5);
    const QPointer<ProgressWindow> progress = session->progress();
    ASSERT_NE(progress, nullptr);
    QCloseEvent close;
    QApplication::sendEvent(progress->windowHandle(), &close);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(session->window_loaded(5));
    session->close_window(5); // the program itself closes it
    EXPECT_FALSE(session->window_loaded(5));
}

TEST_F(WindowLifecycle, EnterOnAFocusedButtonPressesItAsSpaceDoes) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(static_cast<int>(key));
        const int16_t before = data->windows.log_visible;
        QPushButton* log_button = callsign->log_button();
        log_button->setFocus();
        press_key_in(callsign, log_button, key);
        EXPECT_NE(data->windows.log_visible, before);
    }
}

// Remarks that look like markup, as a user may have typed them.
TEST_F(WindowLifecycle, LabelsShowTheFilesTextsAsStored) {
    const QString remarks[] = {u"<b>bold</b>"_s, u"<font color=red>red</font>"_s, u"a<br>b"_s,
                               u"&lt;tag&gt;"_s};
    data->windows.log_visible = 1;
    for (const QString& remark : remarks) {
        SCOPED_TRACE(remark.toStdString());
        data->log.remarks.qso_remarks1[2] = remark;
        data->log.remarks.qso_qth[2] = remark;
        data->search.detail.detail_qso = 0;
        search(u"JH2XYZ"_s);
        DetailWindow* detail = session->detail();
        ASSERT_NE(detail, nullptr);
        for (int index : {11, 13}) {
            QLabel* label = detail->table_label(index);
            EXPECT_EQ(label->text(), remark);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            // Shown character by character: as wide as the text itself, on one line.
            const QFontMetrics metrics(label->font());
            EXPECT_GE(label->sizeHint().width(), metrics.horizontalAdvance(remark));
            EXPECT_LT(label->sizeHint().height(), 2 * metrics.height());
        }
    }
    // Every label of every window is plain text.
    session->load_window(5);
    for (int w : {1, 2, 5}) {
        SCOPED_TRACE(w);
        ASSERT_NE(session->window(w), nullptr);
        for (const QLabel* label : session->window(w)->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    session->close_window(5);
}

} // namespace
} // namespace ruskel::testing
