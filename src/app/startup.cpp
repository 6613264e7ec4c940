// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/check_files.h"
#include "app/end_proc.h"
#include "app/init_data.h"
#include "app/progress.h"
#include "app/work_table_step.h"
#include "conditions/date_rules.h"
#include "hamlog/loaders.h"
#include "ruskel_version.h"
#include "text/line_break.h"

#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

struct NoticeLine {
    QString text;
    int line_breaks;
};

const std::vector<NoticeLine>& notice_lines() {
    static const std::vector<NoticeLine> lines{
        {u"【重要】HAMLOG.DBS,HAMLOG.DBR,HAMLOG.MAS(HAMLOG.MST)のバックアップをとって下さい。"_s,
         2},
        {u"１. OKをクリックするとHAMLOG.DBS,HAMLOG.DBR,HAMLOG.MAS(.MST)の読込みを開始します。"_s,
         1},
        {u"　  キャンセルをクリックすると終了します。 "_s, 2},
        {u"２. ファイル読込みには数分かかることがあります。読込開始後は暫くお待ち下さい。"_s, 2},
        {u"３. ファイル読込み以外に下記の処理でも時間がかかる場合があります。"_s, 2},
        {u"　　　(a) HAMLOGのデータが大きい場合の検索"_s, 1},
        {u"　　　(b) HAMLOGを終了する場合"_s, 1},
        {u"　　　(c) 検索条件中の日付条件を変更した場合"_s, 2},
        {u"４. この表示は次回起動時からは表示されません。　この表示を再表示するためには"_s, 1},
        {u"　　RUSKEL.EXEのあるディレクトリ(フォルダ)にあるRUSKEL.INIファイルを削除して下さい。"_s,
         2},
        {u"５．サポートは下記のホームページ上で行います。 "_s, 1},
        // Support: the project's own pages, no personal address.
        {u"　　プロジェクトのホームページ（README に記載）"_s, 1},
        {u"　　プロジェクトの課題管理ページ（不具合の報告・ご要望はこちらへ）"_s, 1},
        {u"　　電子メールでのサポートは行っていません。"_s, 2},
        {u"    Ruskel Browser プロジェクト"_s, 1},
    };
    return lines;
}

[[noreturn]] void refuse_second_instance(AppData& data, Toolkit& toolkit) {
    toolkit.message_box(u" Ruskel Browser はすでに開かれています。"_s, BoxButtons::Ok, true,
                        data.title_long);
    toolkit.end_process(exit_fatal);
    std::abort(); // end_process does not return
}

// Only a live instance refuses the start. A lock that cannot be set up at all (no usable
// folder, a folder or a link at the lock's path, no rights) must not keep the user out of a
// program that only reads its data files: it starts unguarded and says why on standard error.
void take_instance_lock(AppData& data, Toolkit& toolkit, const QString& lock_dir) {
    if (lock_dir.isEmpty()) {
        std::fprintf(stderr, "ruskel: no private folder for the single-instance lock; "
                             "starting without it\n");
        return;
    }
    auto lock = std::make_shared<InstanceLock>(lock_dir);
    switch (lock->try_acquire()) {
    case InstanceLock::Outcome::acquired:
        data.instance_lock = std::move(lock);
        return;
    case InstanceLock::Outcome::held_by_other:
        refuse_second_instance(data, toolkit);
    case InstanceLock::Outcome::unavailable:
        std::fprintf(stderr,
                     "ruskel: the single-instance lock cannot be used (%s); starting "
                     "without it\n",
                     qPrintable(lock->failure_reason()));
        return;
    }
}

void reset_counters(AppData& data) {
    data.first_run_done = 0;
    data.call_hits.call_hit_count = 0;
    data.city_hits.city_hit_count = 0;
    data.app_stage = stage::starting;
    data.dialog.conditions_changed = 0;
}

void read_configuration(AppData& data, Toolkit& toolkit) {
    if (!data.hooks.read_cfg)
        return;
    const QString failure = data.hooks.read_cfg(data);
    // The state file has not been read yet: writing now would replace a good file from the
    // last run with unset values, so this ending leaves it as it is.
    if (!failure.isEmpty())
        end_proc_fatal(data, toolkit, failure, end_mode::fatal_no_save);
}

void read_state_file(AppData& data) {
    // The conditions start from their defaults, as with a missing RUSKEL.INI; the state file,
    // once it is read, replaces them.
    data.conditions = default_search_conditions(today_text(QDate::currentDate()));
    if (data.hooks.read_state_file)
        data.hooks.read_state_file(data);
}

void show_first_run_notice(AppData& data, Toolkit& toolkit) {
    if (data.first_run_done != 0)
        return;
    const BoxAnswer answer =
        toolkit.message_box(first_run_notice(data), BoxButtons::OkCancel, false, data.title_long);
    if (answer != BoxAnswer::Ok) {
        release_instance_lock(data);
        toolkit.end_process(exit_user_quit);
    }
}

void finish_load(AppData& data, Toolkit& toolkit, const LoadResult& result, int16_t stage_done) {
    if (!result.ok())
        end_proc_fatal(data, toolkit, result.failure, end_mode::fatal);
    data.app_stage = stage_done;
}

void load_qso_file(AppData& data, Toolkit& toolkit, LoadFeedback& feedback) {
    toolkit.yield();
    const LoadResult result = read_dbs(data.paths.dbs_path, data.capacities.qso_capacity,
                                       data.qso_table, data.modes, feedback);
    if (result.ok())
        data.qso_count = data.qso_table.size();
    finish_load(data, toolkit, result, stage::dbs_loaded);
}

void load_remarks_file(AppData& data, Toolkit& toolkit, LoadFeedback& feedback) {
    toolkit.yield();
    finish_load(data, toolkit,
                read_dbr(data.paths.dbr_path, data.qso_table, data.remarks, feedback),
                stage::dbr_loaded);
}

void load_master_file(AppData& data, Toolkit& toolkit, LoadFeedback& feedback) {
    toolkit.yield();
    finish_load(data, toolkit,
                read_mas(data.paths.mas_path, data.capacities, data.master, data.city_status_text,
                         feedback),
                stage::master_loaded);
}

void build_work_table(AppData& data, Toolkit& toolkit, LoadFeedback& feedback) {
    toolkit.yield();
    set_code_data(data, feedback);
}

void open_callsign_window(Toolkit& toolkit) {
    toolkit.yield();
    toolkit.load_window(callsign_window);
    toolkit.yield();
    toolkit.focus_keyword_box();
}

} // namespace

void set_titles(AppData& data) {
    data.version_text = QString::fromUtf16(program_version);
    data.title_long = u"Ruskel Browser / RUSKEL.EXE Ver."_s + data.version_text;
    data.title_short = u"RUSKEL Ver."_s + data.version_text;
    data.crlf = crlf();
}

QString cfg_path_from_arguments(const QStringList& arguments) {
    return arguments.join(u' ');
}

QString first_run_notice(const AppData& data) {
    QString text;
    for (const NoticeLine& line : notice_lines()) {
        text += line.text;
        for (int i = 0; i < line.line_breaks; ++i)
            text += data.crlf;
    }
    return text;
}

void run_startup(AppData& data, Toolkit& toolkit, const StartupEnvironment& environment) {
    set_titles(data);
    take_instance_lock(data, toolkit, environment.lock_dir);
    reset_counters(data);
    init_data(data, environment.working_dir);
    data.hooks = environment.hooks;
    if (const QString cfg = cfg_path_from_arguments(environment.arguments); !cfg.isEmpty())
        data.paths.cfg_path = cfg;
    read_configuration(data, toolkit);
    read_state_file(data);
    check_files(data, toolkit);
    show_first_run_notice(data, toolkit);

    ProgressFeedback feedback(data, toolkit);
    load_qso_file(data, toolkit, feedback);
    load_remarks_file(data, toolkit, feedback);
    load_master_file(data, toolkit, feedback);
    build_work_table(data, toolkit, feedback);
    open_callsign_window(toolkit);
}

} // namespace ruskel
