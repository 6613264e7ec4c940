// SPDX-License-Identifier: MIT
#include "app/end_proc.h"

#include "app/progress.h"
#include "app/settings_files.h"

#include <QStringList>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int last_other_window = 4;

// The tables in the order the countdown frees them, one per step from 22 down to 1.
std::vector<std::function<void()>> tables_to_free(AppData& data) {
    MasterTable& m = data.master;
    return {
        [&] { data.city_status_text.release(); }, // step 22
        [&] { data.qso_table.release(); },        // step 21
        [&] { m.kind_list(1).release(); },        // step 20 市
        [&] { m.kind_list(2).release(); },        // step 19 郡
        [&] { m.kind_list(3).release(); },        // step 18 区
        [&] { m.kind_list(4).release(); },        // step 17 町村
        [&] { m.kind_list(5).release(); },        // step 16 町
        [&] { m.kind_list(6).release(); },        // step 15 村
        [&] { m.city_code.release(); },           // step 14
        [&] { m.city_pref.release(); },           // step 13
        [&] { m.city_name.release(); },           // step 12
        [&] { m.city_deleted.release(); },        // step 11
        [&] { m.city_kind.release(); },           // step 10
        [&] { m.city_reading.release(); },        // step 9
        [&] { m.city_area.release(); },           // step 8
        [] {
            // step 7: the city-code work table; this program holds none yet, so nothing is
            // freed, but the step is shown all the same.
        },
        [&] { data.call_hits.call_hit_index.release(); }, // step 6
        [&] { data.call_hits.call_hit_call.release(); },  // step 5
        [&] { data.city_hit_index.release(); },           // step 4
        [&] { data.remarks.qso_qth.release(); },          // step 3
        [&] { data.remarks.qso_remarks1.release(); },     // step 2
        [&] { data.remarks.qso_remarks2.release(); },     // step 1
    };
}

void close_main_windows(AppData& data, Toolkit& toolkit) {
    for (int w = 1; w <= last_other_window; ++w) {
        if (data.windows.form_loaded(w) != 1)
            continue;
        toolkit.close_window(w);
        toolkit.yield();
    }
}

void show_termination_window(AppData& data, Toolkit& toolkit) {
    // Texts remembered by a loader's progress window that was closed directly would otherwise
    // come back on the next activation and hide the termination texts.
    data.progress.progress_text1.clear();
    data.progress.progress_text3.clear();
    if (data.windows.form_loaded(progress_window) != 1)
        toolkit.load_window(progress_window);
    toolkit.set_progress_caption(data.title_long);
    toolkit.set_progress_label(1, data.crlf + u"終了処理中です。暫くお待ち下さい。(005)"_s);
    toolkit.set_progress_label(2, QString());
    toolkit.set_progress_label(3, QString());
    toolkit.yield();
}

[[noreturn]] void run_termination(AppData& data, Toolkit& toolkit, int exit_code) {
    // Files are opened and closed within each reader, so none is open here.
    data.app_stage = stage::terminating;
    close_main_windows(data, toolkit);
    show_termination_window(data, toolkit);

    const auto steps = tables_to_free(data);
    int step = static_cast<int>(steps.size());
    for (const auto& free_table : steps) {
        toolkit.set_progress_label(2, u"step "_s + QString::number(step));
        toolkit.yield();
        free_table();
        --step;
    }
    toolkit.set_progress_label(2, u"step 0"_s);
    toolkit.yield();
    release_instance_lock(data);
    toolkit.end_process(exit_code);
    std::abort(); // end_process does not return
}

QString fatal_box_text(const AppData& data, const QString& message) {
    return message + data.crlf + data.crlf + u"強制終了します。"_s;
}

} // namespace

void release_instance_lock(AppData& data) {
    if (data.instance_lock)
        data.instance_lock->release();
}

void end_proc_fatal(AppData& data, Toolkit& toolkit, const QString& message, int16_t mode) {
    toolkit.message_box(fatal_box_text(data, message), BoxButtons::Ok, false, data.title_short);
    if (mode == end_mode::fatal)
        write_state(data, toolkit);
    run_termination(data, toolkit, exit_fatal);
}

void end_proc(AppData& data, Toolkit& toolkit, const QString& message, int16_t mode) {
    if (mode != end_mode::ask_quit)
        end_proc_fatal(data, toolkit, message, mode);
    if (toolkit.message_box(message, BoxButtons::YesNo, false, data.title_short) != BoxAnswer::Yes)
        return;
    write_state(data, toolkit);
    run_termination(data, toolkit, exit_user_quit);
}

} // namespace ruskel
