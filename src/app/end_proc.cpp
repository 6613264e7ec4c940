// SPDX-License-Identifier: MIT
#include "app/end_proc.h"

#include "app/progress.h"
#include "app/settings_files.h"
#include "app/table_registry.h"
#include "text/line_break.h"

#include <QStringList>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int last_other_window = 4;

void close_main_windows(Toolkit& toolkit) {
    for (int w = 1; w <= last_other_window; ++w) {
        if (!toolkit.window_loaded(w))
            continue;
        toolkit.close_window(w);
        toolkit.yield();
    }
}

void show_termination_window(WindowState& windows, const RunSettings& settings, Toolkit& toolkit) {
    // Texts remembered by a loader's progress window that was closed directly would otherwise
    // come back on the next activation and hide the termination texts.
    windows.progress.progress_text1.clear();
    windows.progress.progress_text3.clear();
    if (!toolkit.window_loaded(progress_window))
        toolkit.load_window(progress_window);
    toolkit.set_progress_caption(settings.title_long);
    toolkit.set_progress_label(1, crlf() + u"終了処理中です。暫くお待ち下さい。(005)"_s);
    toolkit.set_progress_label(2, QString());
    toolkit.set_progress_label(3, QString());
    toolkit.yield();
}

[[noreturn]] void run_termination(AppData& data, Toolkit& toolkit, int exit_code) {
    // Files are opened and closed within each reader, so none is open here.
    data.app_stage = RunStage::terminating;
    close_main_windows(toolkit);
    show_termination_window(data.windows, data.settings, toolkit);

    for (const TableEntry& table : table_registry()) {
        if (table.countdown_step == 0)
            continue; // freed with the process
        toolkit.set_progress_label(2, u"step "_s + QString::number(table.countdown_step));
        toolkit.yield();
        if (table.holds_table())
            table.release(data);
    }
    toolkit.set_progress_label(2, u"step 0"_s);
    toolkit.yield();
    release_instance_lock(data);
    toolkit.end_process(exit_code);
    std::abort(); // end_process does not return
}

QString fatal_box_text(const QString& message) {
    return message + crlf() + crlf() + u"強制終了します。"_s;
}

} // namespace

void release_instance_lock(AppData& data) {
    if (data.instance_lock)
        data.instance_lock->release();
}

void end_proc_fatal(AppData& data, Toolkit& toolkit, const QString& message, EndMode mode) {
    toolkit.message_box(fatal_box_text(message), BoxButtons::Ok, false, data.settings.title_short);
    if (mode == EndMode::fatal)
        write_state(data, toolkit);
    run_termination(data, toolkit, exit_fatal);
}

void end_proc(AppData& data, Toolkit& toolkit, const QString& message, EndMode mode) {
    if (mode != EndMode::ask_quit)
        end_proc_fatal(data, toolkit, message, mode);
    if (toolkit.message_box(message, BoxButtons::YesNo, false, data.settings.title_short) !=
        BoxAnswer::Yes)
        return;
    write_state(data, toolkit);
    run_termination(data, toolkit, exit_user_quit);
}

} // namespace ruskel
