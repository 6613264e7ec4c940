// SPDX-License-Identifier: MIT
// Windows that can always be seen: a RUSKEL.INI with a size of 0 or below for the callsign or
// the city-code window, or with a place off every screen, still gives a window on the screen at
// least at its least size, and 終 了 still ends the program.
#include "ui_test_session.h"

#include "app/end_proc.h"
#include "app/startup.h"
#include "fixture/hamlog_fixture.h"
#include "settings/geometry.h"
#include "settings/state_file.h"
#include "support/temp_folder.h"
#include "ui/city_code_window.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

struct PlaceCase {
    int window; // 1 or 4
    int16_t top, left, height, width;
};

// A state file as an earlier run would have left it, but with the case's row for its window.
QByteArray state_with_row(const PlaceCase& c) {
    AppData earlier;
    set_titles(earlier.settings);
    init_data(earlier, QDir::tempPath());
    default_setting(state_file_targets(earlier), u"2024-05-01", default_prefecture);
    FormLayoutRow& row = earlier.settings.form_layout.row(c.window);
    row.top = c.top;
    row.left = c.left;
    row.height = c.height;
    row.width = c.width;
    const StateFileSource source{earlier.settings.form_layout, earlier.search.conditions,
                                 earlier.search.pref_index, earlier.search.reading_initial,
                                 earlier.windows.log_visible};
    return state_file_bytes(earlier.settings.title_long, source);
}

bool on_a_screen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&frame](const QScreen* screen) {
        return screen->availableGeometry().intersects(frame);
    });
}

std::vector<PlaceCase> cases() {
    std::vector<PlaceCase> all;
    for (const int w : {1, 4}) {
        const int16_t width = w == 1 ? 7275 : 6120;
        const int16_t height = w == 1 ? 3390 : 3735;
        for (const int16_t h : {int16_t{0}, int16_t{100}, int16_t{405}, int16_t{-3390}})
            all.push_back({w, 0, 0, h, width});
        for (const int16_t wd : {int16_t{0}, int16_t{120}, int16_t{-7275}})
            all.push_back({w, 0, 0, height, wd});
        for (const int16_t place : {int16_t{32767}, int16_t{-32767}}) {
            all.push_back({w, place, place, height, width});
            all.push_back({w, 0, place, height, width});
        }
        all.push_back({w, -32767, 32767, 0, -7275}); // everything at once
    }
    return all;
}

TEST(VisibleWindows, EveryPlaceAndSizeFromTheStateFileGivesAWindowOnTheScreen) {
    for (const PlaceCase& c : cases()) {
        SCOPED_TRACE("window " + std::to_string(c.window) + " top " + std::to_string(c.top) +
                     " left " + std::to_string(c.left) + " height " + std::to_string(c.height) +
                     " width " + std::to_string(c.width));
        TempFolder folder;
        TempFolder lock_folder;
        fixture::CityFixture city;
        city.code = u"0101"_s;
        city.full_name = u"北海道札幌市"_s;
        city.reading = u"さ"_s;
        ASSERT_TRUE(fixture::write_folder(folder.path(), {fixture::QsoFixture()}, {city}));
        folder.write(u"RUSKEL.INI"_s, state_with_row(c));
        AppData data;
        TestSession session(data);
        StartupEnvironment environment;
        environment.working_dir = folder.path();
        environment.lock_dir = lock_folder.path();
        run_startup(data, session, environment);
        ASSERT_TRUE(session.boxes.empty()); // the state file was read: no notice
        CallsignWindow* callsign = session.callsign();
        ASSERT_NE(callsign, nullptr);
        ProgramWindow* window = callsign;
        if (c.window == city_window) {
            QTest::mouseClick(callsign->city_code_button(), Qt::LeftButton);
            window = session.city_code();
            ASSERT_NE(window, nullptr);
        }
        run_pending_events();
        const ResizeRule& rule = c.window == 1 ? form1_resize_rule : form4_resize_rule;
        const double dpi = 96;
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(on_a_screen(window->frameGeometry())) << window->frameGeometry().x();
        EXPECT_GE(window->height() * 1440 / dpi, rule.min_client_height - 15);
        EXPECT_GE(window->width() * 1440 / dpi, rule.least_width - 120 - 15);
        const FormLayoutRow& row = data.settings.form_layout.row(c.window);
        EXPECT_GE(row.height, rule.min_client_height + outer_height_allowance);
        EXPECT_GE(row.width, rule.least_width);
        session.answers.push_back(BoxAnswer::Yes);
        const std::optional<int> ended = exit_code_of([&] {
            if (c.window == city_window)
                session.city_code()->on_quit_click();
            else
                callsign->on_quit_click();
        });
        EXPECT_EQ(ended, exit_user_quit);
    }
}

} // namespace
} // namespace ruskel::testing
