// SPDX-License-Identifier: MIT
// The windows take their places, sizes and fonts from the layout table, give their places
// back, and the callsign window keeps to its resize rule.
#include "ui_test_session.h"

#include "ui/form4_city_window.h"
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
    Form1* open_form1() {
        session->load_window(1);
        settle();
        return session->form1();
    }
    // Lets the resize events of the window system arrive, and the rule answer them.
    static void settle() { run_pending_events(); }
    static void resize_client(QWidget* window, int width, int height) {
        window->resize(width, height);
        settle();
    }
    FormLayoutRow& row(int w) { return data->form_layout.row(w); }

    std::unique_ptr<AppData> data;
    std::unique_ptr<TestSession> session;
};

TEST_F(WindowLayout, CallsignWindowOpensWhereItsRowSays) {
    row(1) = FormLayoutRow{1500, 3000, 4005, 7275, row(1).font_name, row(1).font_size};
    Form1* form1 = open_form1();
    ASSERT_NE(form1, nullptr);
    EXPECT_EQ(form1->pos(), QPoint(200, 100));
    // Outer width less the frame, outer height less the caption and frame.
    EXPECT_EQ(form1->width(), (7275 - 120) / twips_per_pixel);
    EXPECT_EQ(form1->height(), (4005 - 405) / twips_per_pixel);
    EXPECT_EQ(row(1).height, 4005);
}

TEST_F(WindowLayout, CallsignWindowKeepsItsWidthAndSnapsBackBelowTheMinimumHeight) {
    Form1* form1 = open_form1();
    const int width = form1->width();
    resize_client(form1, width + 80, 300); // wider and taller
    EXPECT_EQ(form1->width(), width);
    EXPECT_EQ(form1->height(), 300);
    EXPECT_EQ(row(1).height, 300 * twips_per_pixel + 405);
    EXPECT_EQ(row(1).width, 7275);

    // 107 pixels are 1605 twips, accepted; 106 pixels (1590) are below 1600 and snap back.
    struct Step {
        int client_pixels;
        int shown_pixels;
    };
    for (const Step step : {Step{107, 107}, Step{106, 107}, Step{250, 250}, Step{60, 250}}) {
        SCOPED_TRACE(step.client_pixels);
        resize_client(form1, width, step.client_pixels);
        EXPECT_EQ(form1->height(), step.shown_pixels);
        EXPECT_EQ(row(1).height, step.shown_pixels * twips_per_pixel + 405);
    }
}

TEST_F(WindowLayout, ListBottomAndButtonRowAreSixtyApartAndTheWindowEndsBelowThem) {
    Form1* form1 = open_form1();
    for (const int client_pixels : {107, 180, 400}) {
        SCOPED_TRACE(client_pixels);
        resize_client(form1, form1->width(), client_pixels);
        const QRect list = form1->List1()->geometry();
        EXPECT_EQ(list.y(), 58); // 867 twips
        for (int n = 1; n <= 6; ++n) {
            const QRect button = form1->Command(n)->geometry();
            EXPECT_EQ((button.y() - (list.y() + list.height())) * twips_per_pixel, 60) << n;
            const int button_bottom = (button.y() + button.height()) * twips_per_pixel;
            EXPECT_EQ(row(1).height, button_bottom + 465) << n;
        }
    }
}

TEST_F(WindowLayout, CityCodeWindowKeepsToItsOwnRule) {
    session->load_window(4);
    settle();
    QWidget* form4 = session->window(4);
    ASSERT_NE(form4, nullptr);
    EXPECT_EQ(form4->pos(), QPoint(0, 3390 / twips_per_pixel)); // below the callsign window
    const int width = (6120 - 120) / twips_per_pixel;
    EXPECT_EQ(form4->width(), width);
    // 134 pixels are 2010 twips, accepted; 133 pixels (1995) are below 2000 and snap back.
    struct Step {
        int client_pixels;
        int shown_pixels;
    };
    for (const Step step : {Step{134, 134}, Step{133, 134}, Step{300, 300}}) {
        SCOPED_TRACE(step.client_pixels);
        resize_client(form4, width + 40, step.client_pixels);
        EXPECT_EQ(form4->width(), width);
        EXPECT_EQ(form4->height(), step.shown_pixels);
        EXPECT_EQ(row(4).height, step.shown_pixels * twips_per_pixel + 405);
    }
}

// A window manager lets the user drag every border of a resizable window unless the window says
// its width is fixed; the width snapped back by the rule then no longer matches the frame.
TEST_F(WindowLayout, ResizableWindowsTellTheWindowManagerTheirWidthIsFixed) {
    open_form1();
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
    Form1* form1 = open_form1();
    const QRect normal = form1->geometry();
    form1->setWindowState(Qt::WindowMaximized);
    settle();
    EXPECT_FALSE(form1->isMaximized());
    EXPECT_EQ(form1->geometry(), normal);
    form1->setWindowState(Qt::WindowFullScreen);
    settle();
    EXPECT_FALSE(form1->isFullScreen());
    EXPECT_EQ(form1->geometry(), normal);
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
    Form4* form4 = session->form4();
    ASSERT_NE(form4, nullptr);
    form4->move(30, 45);
    resize_client(form4, form4->width(), 200);
    const QRect normal = form4->geometry();
    const FormLayoutRow normal_row = row(4);

    form4->setWindowState(Qt::WindowMaximized);
    settle();
    ASSERT_TRUE(form4->isMaximized());
    ASSERT_GT(form4->height(), normal.height());
    const QRect list = form4->List1()->geometry();
    for (int n = 1; n <= 5; ++n) {
        const QRect button = form4->Command(n)->geometry();
        EXPECT_EQ((button.y() - (list.y() + list.height())) * twips_per_pixel, 60) << n;
        EXPECT_LE(button.y() + button.height(), form4->height()) << n;
        EXPECT_GT(button.y() + button.height() + 10, form4->height()) << n; // at the bottom
    }
    EXPECT_EQ(row(4).height, normal_row.height);

    data->app_stage = stage::terminating; // closing asks nothing
    form4->close();
    settle();
    EXPECT_EQ(row(4).top, 45 * twips_per_pixel);
    EXPECT_EQ(row(4).left, 30 * twips_per_pixel);
    EXPECT_EQ(row(4).height, normal_row.height);
    EXPECT_EQ(row(4).width, normal_row.width);
    session->load_window(4);
    settle();
    ASSERT_NE(session->form4(), nullptr);
    EXPECT_EQ(session->form4()->geometry(), normal);
}

TEST_F(WindowLayout, DefaultFontsWithoutAConfigurationFile) {
    Form1* form1 = open_form1();
    session->load_window(2);
    session->load_window(5);
    const QString gothic = u"ＭＳ ゴシック"_s;
    struct Case {
        const char* control;
        QWidget* widget;
        int points;
    };
    const std::vector<Case> cases{
        {"Form1 Command1", form1->Command(1), 8},
        {"Form1 Command6", form1->Command(6), 8},
        {"Form1 List1", form1->List1(), 11},
        {"Form1 Label3", form1->Label3(), 11},
        {"Form1 Text2", form1->Text2(), 11},
        {"Form1 Label1", form1->Label1(), 11},
        {"Form1 Label2", form1->Label2(), 8},
        {"Form2 Label2", session->form2()->Label2(), 8},
        {"Form2 Label1(1)", session->form2()->Label1(1), 11},
        {"Form2 Label1(31)", session->form2()->Label1(31), 11},
        {"Form5 Label1", session->form5()->Label1(), 11},
        {"Form5 Label3", session->form5()->Label3(), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(c.widget->font().family(), gothic);
        EXPECT_EQ(c.widget->font().pointSize(), c.points);
    }
    EXPECT_EQ(form1->font().family(), gothic);
}

TEST_F(WindowLayout, ConfiguredFontsReachTheirGroups) {
    row(1).group_font(2) = u"Courier"_s;
    row(1).group_size(2) = 14;
    row(1).group_font(1) = u"ＭＳ 明朝"_s;
    Form1* form1 = open_form1();
    EXPECT_EQ(form1->List1()->font().family(), u"Courier"_s);
    EXPECT_EQ(form1->List1()->font().pointSize(), 14);
    EXPECT_EQ(form1->Label3()->font().pointSize(), 14);
    EXPECT_EQ(form1->Command(4)->font().family(), u"ＭＳ 明朝"_s);
    EXPECT_EQ(form1->font().family(), u"ＭＳ 明朝"_s); // the window takes group 1's name
    EXPECT_EQ(form1->Text2()->font().family(), u"ＭＳ ゴシック"_s);
}

TEST_F(WindowLayout, WindowsGiveTheirPlaceBackWhenTheyClose) {
    Form1* form1 = open_form1();
    session->load_window(2);
    Form2* form2 = session->form2();
    form1->move(300, 150);
    form2->move(20, 40);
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
    data->app_stage = stage::terminating; // closing asks nothing
    form1->move(10, 10);
    settle();
    form1->close();
    settle();
    EXPECT_EQ(row(1).left, 10 * twips_per_pixel);
    Form1* again = open_form1();
    EXPECT_EQ(again->pos(), QPoint(10, 10));
}

} // namespace
} // namespace ruskel::testing
