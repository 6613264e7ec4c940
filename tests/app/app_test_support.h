// SPDX-License-Identifier: MIT
#pragma once
// What the start-up and termination tests share: a run's data with its titles, the fake
// toolkit wired to it, a record of the state-file writes, and a start-up in a data folder
// written by the fixture writer.

#include "app/app_data.h"
#include "app/init_data.h"
#include "app/settings_files.h"
#include "app/startup.h"
#include "fixture/hamlog_fixture.h"
#include "settings/state_file.h"
#include "support/fake_toolkit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <vector>

namespace ruskel::testing {

inline const QString crlf = QStringLiteral("\r\n");

inline std::vector<fixture::QsoFixture> two_contacts() {
    fixture::QsoFixture first;
    first.call = QStringLiteral("JA1ABC");
    first.has_remarks = true;
    first.qth = QStringLiteral("Tokyo");
    fixture::QsoFixture second;
    second.call = QStringLiteral("JH2XYZ");
    return {first, second};
}

inline std::vector<fixture::CityFixture> one_city() {
    fixture::CityFixture city;
    city.code = QStringLiteral("0101");
    city.full_name = QStringLiteral("北海道札幌市");
    city.reading = QStringLiteral("さ");
    return {city};
}

// A run's data and the fake toolkit, with the titles set as start-up sets them first, and the
// state file (in a folder of its own) as if start-up had read it.
class AppFixture : public ::testing::Test {
protected:
    AppFixture() : toolkit(&data) {
        set_titles(data.settings);
        data.settings.paths.ini_path = state_folder.file(QStringLiteral("RUSKEL.INI"));
        data.state_file_read = true;
    }

    // 1 when the run wrote the state file where its paths name it, else 0.
    int state_file_writes() const { return QFile::exists(data.settings.paths.ini_path) ? 1 : 0; }

    // Runs f and expects it to end the process; returns the exit code.
    int expect_process_end(const std::function<void()>& f) {
        if (const std::optional<int> code = exit_code_of(f))
            return *code;
        ADD_FAILURE() << "the process did not end";
        return -1;
    }

    TempFolder state_folder;
    AppData data;
    FakeToolkit toolkit;
};

// A start-up in a data folder of its own, with a lock folder of its own.
class StartupFixture : public AppFixture {
protected:
    StartupFixture() {
        environment.working_dir = folder.path();
        environment.lock_dir = lock_folder.path();
    }
    // The three HAMLOG files with the contacts and one city, written by the fixture writer.
    void write_data_files(const std::vector<fixture::QsoFixture>& qsos = two_contacts()) {
        ASSERT_TRUE(fixture::write_folder(folder.path(), qsos, one_city()));
    }
    // A state file as an earlier run leaves it: no notice, the mode condition given.
    void write_state_of_an_earlier_run(const QString& mode_filter = QStringLiteral("全ﾓｰﾄﾞ")) {
        write_state_of_an_earlier_run(
            [&](SearchConditions& conditions) { conditions.mode_filter = mode_filter; });
    }
    // The same, with the search conditions as change leaves them.
    void write_state_of_an_earlier_run(const std::function<void(SearchConditions&)>& change) {
        AppData earlier;
        set_titles(earlier.settings);
        init_data(earlier, folder.path());
        default_setting(state_file_targets(earlier), u"2024-05-01", 10);
        change(earlier.search.conditions);
        const StateFileSource source{earlier.settings.form_layout, earlier.search.conditions,
                                     earlier.search.pref_index, earlier.search.reading_initial,
                                     earlier.windows.log_visible};
        folder.write(QStringLiteral("RUSKEL.INI"),
                     state_file_bytes(earlier.settings.title_long, source));
    }

    TempFolder folder;
    TempFolder lock_folder;
    StartupEnvironment environment;
};

// The countdown texts the termination routine shows, "step 22" .. "step 0".
inline QStringList countdown_texts() {
    QStringList steps;
    for (int step = 22; step >= 0; --step)
        steps.append(QStringLiteral("step ") + QString::number(step));
    return steps;
}

} // namespace ruskel::testing
