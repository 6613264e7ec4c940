// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/end_proc.h"
#include "app/load_sequence.h"
#include "app/progress.h"
#include "app/settings_files.h"
#include "ruskel_version.h"
#include "text/line_break.h"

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

[[noreturn]] void refuse_second_instance(const RunSettings& settings, Toolkit& toolkit) {
    toolkit.message_box(u" Ruskel Browser はすでに開かれています。"_s, BoxButtons::Ok, true,
                        settings.title_long);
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
        refuse_second_instance(data.settings, toolkit);
    case InstanceLock::Outcome::unavailable:
        std::fprintf(stderr,
                     "ruskel: the single-instance lock cannot be used (%s); starting "
                     "without it\n",
                     qPrintable(lock->failure_reason()));
        return;
    }
}

void show_first_run_notice(AppData& data, Toolkit& toolkit) {
    if (data.first_run_done != 0)
        return;
    const BoxAnswer answer = toolkit.message_box(first_run_notice(), BoxButtons::OkCancel, false,
                                                 data.settings.title_long);
    if (answer != BoxAnswer::Ok) {
        release_instance_lock(data);
        toolkit.end_process(exit_user_quit); // nothing is written
    }
}

// The program's side of the shared load sequence: a fatal condition ends the process, the
// readers show the progress window.
class StartupSteps : public LoadSteps {
public:
    StartupSteps(AppData& data, Toolkit& toolkit, ReadAhead* read_ahead)
        : m_data(data), m_toolkit(toolkit), m_feedback(data.windows, data.settings, toolkit),
          m_read_ahead(read_ahead) {}

    void fail(const Failure& failure, EndMode mode) override {
        end_proc_fatal(m_data, m_toolkit, failure.text, mode);
    }
    bool may_load(AppData& data) override {
        show_first_run_notice(data, m_toolkit);
        return true;
    }
    void yield() override { m_toolkit.yield(); }
    LoadFeedback& feedback() override { return m_feedback; }
    ReadAhead* read_ahead() override { return m_read_ahead; }

private:
    AppData& m_data;
    Toolkit& m_toolkit;
    ProgressFeedback m_feedback;
    ReadAhead* m_read_ahead;
};

void open_callsign_window(Toolkit& toolkit) {
    toolkit.yield();
    toolkit.load_window(callsign_window);
    toolkit.yield();
    toolkit.focus_keyword_box();
}

} // namespace

void set_titles(RunSettings& settings) {
    settings.version_text = QString::fromUtf16(program_version);
    settings.title_long = u"Ruskel Browser / RUSKEL.EXE Ver."_s + settings.version_text;
    settings.title_short = u"RUSKEL Ver."_s + settings.version_text;
}

QString cfg_path_from_arguments(const QStringList& arguments) {
    return arguments.join(u' ');
}

QString first_run_notice() {
    QString text;
    for (const NoticeLine& line : notice_lines()) {
        text += line.text;
        for (int i = 0; i < line.line_breaks; ++i)
            text += crlf();
    }
    return text;
}

void run_startup(AppData& data, Toolkit& toolkit, const StartupEnvironment& environment) {
    set_titles(data.settings);
    take_instance_lock(data, toolkit, environment.lock_dir);
    StartupSteps steps(data, toolkit, environment.read_ahead);
    run_load_sequence(data, environment.working_dir, cfg_path_from_arguments(environment.arguments),
                      steps);
    remove_stale_state_temporaries(data.settings.paths);
    open_callsign_window(toolkit);
}

} // namespace ruskel
