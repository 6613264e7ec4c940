// SPDX-License-Identifier: MIT
// The windows take their places, sizes and fonts from the layout table, give their places
// back, and the callsign window keeps to its resize rule.
#include "ui_test_session.h"

#include "ui/city_code_window.h"
#include "ui/twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

constexpr int twips_per_pixel = 15; // 96 dpi offscreen

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        data = make_data({make_qso({u"JA1ABC"_s, QString(), u"02-06-15"_s, u"12:34J"_s, u"7.050"_s,
                                    u"CW"_s, u"100110"_s, u"PM95TQ"_s, u"J"_s, u"N"_s})});
        session = std::make_unique<TestSession>(*data);
        ASSERT_EQ(logical_dpi(), 96.0);
    }
    CallsignWindow* open_callsign_window() {
        session->load_window(1);
        settle();
        return session->callsign();
    }
    // Lets the resize events of the window system arrive, and the rule answer them.
    static void settle() { run_pending_events(); }
    static void resize_client(QWidget* window, int width, int height) {
        window->resize(width, height);
        settle();
    }
    FormLayoutRow& row(int w) { return data->settings.form_layout.row(w); }

    std::unique_ptr<AppData> data;
    std::unique_ptr<TestSession> session;
};

TEST_F(WindowLayout, CallsignWindowOpensWhereItsRowSays) {
    row(1) = FormLayoutRow{1500, 3000, 4005, 7275, row(1).font_name, row(1).font_size};
    CallsignWindow* callsign = open_callsign_window();
    ASSERT_NE(callsign, nullptr);
    EXPECT_EQ(callsign->pos(), QPoint(200, 100));
    // Outer width less the frame, outer height less the caption and frame.
    EXPECT_EQ(callsign->width(), (7275 - 120) / twips_per_pixel);
    EXPECT_EQ(callsign->height(), (4005 - 405) / twips_per_pixel);
    EXPECT_EQ(row(1).height, 4005);
}

TEST_F(WindowLayout, CallsignWindowKeepsItsWidthAndSnapsBackBelowTheMinimumHeight) {
    CallsignWindow* callsign = open_callsign_window();
    const int width = callsign->width();
    resize_client(callsign, width + 80, 300); // wider and taller
    EXPECT_EQ(callsign->width(), width);
    EXPECT_EQ(callsign->height(), 300);
    EXPECT_EQ(row(1).height, 300 * twips_per_pixel + 405);
    EXPECT_EQ(row(1).width, 7275);

    // 107 pixels are 1605 twips, accepted; 106 pixels (1590) are below 1600 and snap back.
    struct Step {
        int client_pixels;
        int shown_pixels;
    };
    for (const Step step : {Step{107, 107}, Step{106, 107}, Step{250, 250}, Step{60, 250}}) {
        SCOPED_TRACE(step.client_pixels);
        resize_client(callsign, width, step.client_pixels);
        EXPECT_EQ(callsign->height(), step.shown_pixels);
        EXPECT_EQ(row(1).height, step.shown_pixels * twips_per_pixel + 405);
    }
}

TEST_F(WindowLayout, ListBottomAndButtonRowAreSixtyApartAndTheWindowEndsBelowThem) {
    CallsignWindow* callsign = open_callsign_window();
    for (const int client_pixels : {107, 180, 400}) {
        SCOPED_TRACE(client_pixels);
        resize_client(callsign, callsign->width(), client_pixels);
        const QRect list = callsign->result_list()->geometry();
        EXPECT_EQ(list.y(), 58); // 867 twips
        for (const QPushButton* b : callsign->buttons()) {
            const QRect button = b->geometry();
            const std::string n = b->text().toStdString();
            EXPECT_EQ((button.y() - (list.y() + list.height())) * twips_per_pixel, 60) << n;
            const int button_bottom = (button.y() + button.height()) * twips_per_pixel;
            EXPECT_EQ(row(1).height, button_bottom + 465) << n;
        }
    }
}

TEST_F(WindowLayout, CityCodeWindowKeepsToItsOwnRule) {
    session->load_window(4);
    settle();
    QWidget* city = session->window(4);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->pos(), QPoint(0, 3390 / twips_per_pixel)); // below the callsign window
    const int width = (6120 - 120) / twips_per_pixel;
    EXPECT_EQ(city->width(), width);
    // 134 pixels are 2010 twips, accepted; 133 pixels (1995) are below 2000 and snap back.
    struct Step {
        int client_pixels;
        int shown_pixels;
    };
    for (const Step step : {Step{134, 134}, Step{133, 134}, Step{300, 300}}) {
        SCOPED_TRACE(step.client_pixels);
        resize_client(city, width + 40, step.client_pixels);
        EXPECT_EQ(city->width(), width);
        EXPECT_EQ(city->height(), step.shown_pixels);
        EXPECT_EQ(row(4).height, step.shown_pixels * twips_per_pixel + 405);
    }
}

// A window manager lets the user drag every border of a resizable window unless the window says
// its width is fixed; the width snapped back by the rule then no longer matches the frame.
TEST_F(WindowLayout, ResizableWindowsTellTheWindowManagerTheirWidthIsFixed) {
    open_callsign_window();
    session->load_window(4);
    settle();
    struct Case {
        int window;
        int width_pixels;
        int min_height_pixels; // the least client height the rule accepts
    };
    for (const Case c : {Case{1, (7275 - 120) / twips_per_pixel, 107},
                         Case{4, (6120 - 120) / twips_per_pixel, 134}}) {
        SCOPED_TRACE(c.window);
        QWidget* window = session->window(c.window);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->minimumWidth(), c.width_pixels);
        EXPECT_EQ(window->windowHandle()->maximumWidth(), c.width_pixels);
        EXPECT_EQ(window->windowHandle()->minimumHeight(), c.min_height_pixels);
        EXPECT_GT(window->windowHandle()->maximumHeight(), c.min_height_pixels);
    }
}

// The callsign window has no maximise button, but window managers may offer maximising anyway:
// it returns to its normal place and size, and closing it stores those, not the screen's.
// The city-code window has the button and may be maximised.
TEST_F(WindowLayout, CallsignWindowDoesNotStayMaximised) {
    CallsignWindow* callsign = open_callsign_window();
    const QRect normal = callsign->geometry();
    callsign->setWindowState(Qt::WindowMaximized);
    settle();
    EXPECT_FALSE(callsign->isMaximized());
    EXPECT_EQ(callsign->geometry(), normal);
    callsign->setWindowState(Qt::WindowFullScreen);
    settle();
    EXPECT_FALSE(callsign->isFullScreen());
    EXPECT_EQ(callsign->geometry(), normal);
    session->store_window_layout(1);
    EXPECT_EQ(row(1).width, 7275);
    EXPECT_EQ(row(1).height, normal.height() * twips_per_pixel + 405);
}

// The city-code window may be maximised: its list then takes the height and the button row
// follows, while its row keeps the normal place and size, which closing stores and the next
// opening restores.
TEST_F(WindowLayout, MaximisedCityCodeWindowKeepsItsNormalPlaceInItsRow) {
    session->load_window(4);
    settle();
    CityCodeWindow* city = session->city_code();
    ASSERT_NE(city, nullptr);
    city->move(30, 45);
    resize_client(city, city->width(), 200);
    const QRect normal = city->geometry();
    const FormLayoutRow normal_row = row(4);

    city->setWindowState(Qt::WindowMaximized);
    settle();
    ASSERT_TRUE(city->isMaximized());
    ASSERT_GT(city->height(), normal.height());
    const QRect list = city->result_list()->geometry();
    for (const QPushButton* b : city->buttons()) {
        const QRect button = b->geometry();
        const std::string n = b->text().toStdString();
        EXPECT_EQ((button.y() - (list.y() + list.height())) * twips_per_pixel, 60) << n;
        EXPECT_LE(button.y() + button.height(), city->height()) << n;
        EXPECT_GT(button.y() + button.height() + 10, city->height()) << n; // at the bottom
    }
    EXPECT_EQ(row(4).height, normal_row.height);

    data->app_stage = RunStage::terminating; // closing asks nothing
    city->close();
    settle();
    EXPECT_EQ(row(4).top, 45 * twips_per_pixel);
    EXPECT_EQ(row(4).left, 30 * twips_per_pixel);
    EXPECT_EQ(row(4).height, normal_row.height);
    EXPECT_EQ(row(4).width, normal_row.width);
    session->load_window(4);
    settle();
    ASSERT_NE(session->city_code(), nullptr);
    EXPECT_EQ(session->city_code()->geometry(), normal);
}

TEST_F(WindowLayout, DefaultFontsWithoutAConfigurationFile) {
    CallsignWindow* callsign = open_callsign_window();
    session->load_window(2);
    session->load_window(5);
    const QString gothic = u"ＭＳ ゴシック"_s;
    struct Case {
        const char* control;
        QWidget* widget;
        int points;
    };
    const std::vector<Case> cases{
        {"callsign quit_button", callsign->quit_button(), 8},
        {"callsign log_button", callsign->log_button(), 8},
        {"callsign result_list", callsign->result_list(), 11},
        {"callsign header_label", callsign->header_label(), 11},
        {"callsign keyword_box", callsign->keyword_box(), 11},
        {"callsign keyword_label", callsign->keyword_label(), 11},
        {"callsign hint_label", callsign->hint_label(), 8},
        {"detail close_hint_label", session->detail()->close_hint_label(), 8},
        {"detail table_label(1)", session->detail()->table_label(1), 11},
        {"detail table_label(31)", session->detail()->table_label(31), 11},
        {"progress task_label", session->progress()->task_label(), 11},
        {"progress total_label", session->progress()->total_label(), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(c.widget->font().family(), gothic);
        EXPECT_EQ(c.widget->font().pointSize(), c.points);
    }
    EXPECT_EQ(callsign->font().family(), gothic);
}

TEST_F(WindowLayout, ConfiguredFontsReachTheirGroups) {
    row(1).group_font(2) = u"Courier"_s;
    row(1).group_size(2) = 14;
    row(1).group_font(1) = u"ＭＳ 明朝"_s;
    CallsignWindow* callsign = open_callsign_window();
    EXPECT_EQ(callsign->result_list()->font().family(), u"Courier"_s);
    EXPECT_EQ(callsign->result_list()->font().pointSize(), 14);
    EXPECT_EQ(callsign->header_label()->font().pointSize(), 14);
    EXPECT_EQ(callsign->search_button()->font().family(), u"ＭＳ 明朝"_s);
    EXPECT_EQ(callsign->font().family(), u"ＭＳ 明朝"_s); // the window takes group 1's name
    EXPECT_EQ(callsign->keyword_box()->font().family(), u"ＭＳ ゴシック"_s);
}

TEST_F(WindowLayout, WindowsGiveTheirPlaceBackWhenTheyClose) {
    CallsignWindow* callsign = open_callsign_window();
    session->load_window(2);
    DetailWindow* detail = session->detail();
    callsign->move(300, 150);
    detail->move(20, 40);
    settle();
    session->close_window(2);
    EXPECT_EQ(row(2).top, 40 * twips_per_pixel);
    EXPECT_EQ(row(2).left, 20 * twips_per_pixel);
    // A window still open gives its place when asked, before the state file is written.
    session->store_window_layout(1);
    EXPECT_EQ(row(1).top, 150 * twips_per_pixel);
    EXPECT_EQ(row(1).left, 300 * twips_per_pixel);
    EXPECT_EQ(row(1).width, 7275);
    // Placed from its row again, the window opens where it was.
    data->app_stage = RunStage::terminating; // closing asks nothing
    callsign->move(10, 10);
    settle();
    callsign->close();
    settle();
    EXPECT_EQ(row(1).left, 10 * twips_per_pixel);
    CallsignWindow* again = open_callsign_window();
    EXPECT_EQ(again->pos(), QPoint(10, 10));
}

} // namespace
} // namespace ruskel::testing
