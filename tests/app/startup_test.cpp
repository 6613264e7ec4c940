// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/end_proc.h"
#include "app/init_data.h"
#include "app/instance_lock.h"
#include "app/settings_files.h"
#include "app/table_registry.h"
#include "app_test_support.h"
#include "text/cp932.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Runs the program's start against temporary folders and a fake toolkit that records message
// boxes, window loads and label texts. The fixture holds the AppData, the toolkit and the
// environment that run_startup works on; a test first writes data, configuration or state files,
// then runs, then compares the AppData, the recorded events and the folder. Runs that end the
// program are wrapped so that the exit code comes back to the test. Taken together the tests fix
// an order: instance lock, configuration, first-run notice, loading of the files, callsign window.
TEST(CfgPathFromArguments, JoinsTheArgumentsWithOneBlankAndKeepsQuotes) {
    struct Case {
        QStringList arguments;
        QString path;
    };
    // No argument and one null argument both give an empty path. Quotes and a leading blank belong
    // to the path and are not stripped.
    const std::vector<Case> cases{
        {{}, QString()},
        {{QString()}, QString()},
        {{u"/home/op/my.cfg"_s}, u"/home/op/my.cfg"_s},
        {{u"/home/op/My"_s, u"Logs/RUSKEL.CFG"_s}, u"/home/op/My Logs/RUSKEL.CFG"_s},
        {{u"\"/tmp/a b.cfg\""_s}, u"\"/tmp/a b.cfg\""_s},
        {{u" lead"_s}, u" lead"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u'|').toStdString());
        EXPECT_EQ(cfg_path_from_arguments(c.arguments), c.path);
    }
}

TEST(FirstRunNotice, HoldsTheLinesWithTheirBlanksAndBreaks) {
    AppData data;
    set_titles(data.settings);
    const QString text = first_run_notice();
    EXPECT_TRUE(text.startsWith(
        u"【重要】HAMLOG.DBS,HAMLOG.DBR,HAMLOG.MAS(HAMLOG.MST)のバックアップをとって下さい。\r\n\r\n１. "_s));
    EXPECT_TRUE(text.contains(
        u"開始します。\r\n\u3000  キャンセルをクリックすると終了します。 \r\n\r\n２. "_s));
    EXPECT_TRUE(text.contains(
        u"\r\n\u3000\u3000\u3000(c) 検索条件中の日付条件を変更した場合\r\n\r\n４. "_s));
    EXPECT_TRUE(text.contains(u"表示されません。\u3000この表示"_s));
    EXPECT_TRUE(text.contains(u"\r\n５．サポートは下記のホームページ上で行います。 \r\n\u3000"_s));
    EXPECT_TRUE(text.endsWith(u"\r\n\r\n    Ruskel Browser プロジェクト\r\n"_s));
    // No personal contact data: no e-mail address, no invented web address.
    EXPECT_FALSE(text.contains(u'@'));
    EXPECT_FALSE(text.contains(u"http"_s));
    // Lines 1..13: 11 tabled lines, three support lines, the closing line.
    EXPECT_EQ(text.split(u"\r\n"_s).size() - 1,
              2 + 1 + 2 + 2 + 2 + 1 + 1 + 2 + 1 + 2 + 1 + 1 + 1 + 2 + 1);
}

class StartupTest : public StartupFixture {
protected:
    void write_config(const QByteArray& lines) { folder.write(u"RUSKEL.CFG"_s, lines); }
    // Gives empty bytes when the file cannot be opened, so a missing state file and an empty one
    // look the same to the caller.
    QByteArray state_file_bytes_on_disk() const {
        QFile file(folder.file(u"RUSKEL.INI"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Lists plain files only, sorted by name as QDir does by default; expected lists must be in
    // that order, with HAMLOG.DBR before HAMLOG.DBS.
    QStringList folder_entries() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
    void run() { run_startup(data, toolkit, environment); }
};

TEST_F(StartupTest, LoadsTheThreeFilesAndOpensTheCallsignWindow) {
    write_data_files();
    run();
    ASSERT_EQ(toolkit.boxes().size(), 1u); // the first-run notice
    const RecordedBox& notice = toolkit.boxes()[0];
    EXPECT_EQ(notice.text, first_run_notice());
    EXPECT_EQ(notice.buttons, BoxButtons::OkCancel);
    EXPECT_FALSE(notice.exclamation);
    EXPECT_EQ(notice.caption, u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s);
    EXPECT_EQ(data.log.contact_count(), 2);
    EXPECT_EQ(data.log.remarks.qso_qth[1], u"Tokyo"_s);
    EXPECT_EQ(data.cities.master.city_count, 1);
    EXPECT_EQ(data.app_stage, RunStage::work_table_built);
    EXPECT_TRUE(toolkit.window_loaded(1));
    EXPECT_FALSE(toolkit.window_loaded(5));
    EXPECT_EQ(toolkit.focus_requests(), 1);
    // The callsign window comes last, after the progress windows have done their work and window 5
    // is gone again.
    EXPECT_EQ(toolkit.events().last(), u"load 1"_s);
    EXPECT_EQ(toolkit.load_count(5), 4); // one progress window per file and the work table
    EXPECT_EQ(state_file_writes(), 0);
    // Start-up leaves the folder as it was: no state file is written yet, and the instance lock
    // lives in a folder of its own.
    EXPECT_EQ(folder_entries(), (QStringList{u"HAMLOG.DBR"_s, u"HAMLOG.DBS"_s, u"HAMLOG.MAS"_s}));
}

// Files copied from Windows keep the letter case they had there; the one file of the folder whose
// name differs only in case is read. Two such files leave the choice open: (001) as before.
TEST_F(StartupTest, DataFilesNamedInAnyLetterCase) {
    // The first three names stand in the same order as the exact names they replace, and any name
    // after them is an extra copy of the first.
    const struct {
        const char* name;
        QStringList files; // renamed from HAMLOG.DBS, HAMLOG.DBR, HAMLOG.MAS; "+" adds a copy
        QString dbs_read;  // empty: the start-up ends with (001) for HAMLOG.DBS
    } cases[] = {
        {"small and mixed letters",
         {u"hamlog.dbs"_s, u"hamlog.dbr"_s, u"Hamlog.Mas"_s},
         u"hamlog.dbs"_s},
        {"the exact name beside another case",
         {u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s, u"+hamlog.dbs"_s},
         u"HAMLOG.DBS"_s},
        {"two other cases and no exact name",
         {u"hamlog.dbs"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s, u"+Hamlog.Dbs"_s},
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        ASSERT_TRUE(fixture::write_folder(here.path(), two_contacts(), one_city()));
        const QStringList exact{u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s};
        for (int i = 0; i < exact.size(); ++i) {
            if (c.files[i] != exact[i]) {
                ASSERT_TRUE(QFile::rename(here.file(exact[i]), here.file(c.files[i])));
            }
        }
        // For "+hamlog.dbs" the plus is cut off and the QSO file of this case, under the name it
        // has by now, is copied to hamlog.dbs.
        for (const QString& extra : c.files.mid(exact.size()))
            ASSERT_TRUE(QFile::copy(here.file(c.files[0]), here.file(extra.mid(1))));
        AppData run_data;
        set_titles(run_data.settings);
        FakeToolkit run_toolkit(&run_data);
        // Only the working folder differs from the fixture's environment. Each case has its own
        // AppData and toolkit, so that nothing loaded or recorded in one case shows in the next.
        StartupEnvironment run_environment = environment;
        run_environment.working_dir = here.path();
        if (c.dbs_read.isEmpty()) {
            const std::optional<int> code =
                exit_code_of([&] { run_startup(run_data, run_toolkit, run_environment); });
            // The code is empty when run_startup returns normally, so a start that wrongly picks
            // one of the two candidates fails here.
            EXPECT_EQ(code, exit_fatal);
            ASSERT_FALSE(run_toolkit.boxes().empty());
            // The report names the exact HAMLOG.DBS that was looked for, not one of the two files
            // found in its place.
            EXPECT_TRUE(run_toolkit.boxes()[0].text.startsWith(u"HAMLOG.DBSﾌｧｲﾙ ["_s +
                                                               here.file(u"HAMLOG.DBS"_s) + u"]"_s))
                << run_toolkit.boxes()[0].text.toStdString();
            continue;
        }
        run_startup(run_data, run_toolkit, run_environment);
        EXPECT_EQ(run_data.log.contact_count(), 2);
        EXPECT_EQ(run_data.log.remarks.qso_qth[1], u"Tokyo"_s);
        EXPECT_EQ(run_data.cities.master.city_count, 1);
        // The settings take over the name found on disk, so later users of the path open the file
        // that was really read.
        EXPECT_EQ(run_data.settings.paths.dbs_path, here.file(c.dbs_read));
        EXPECT_EQ(run_data.settings.paths.mas_path, here.file(c.files[2]));
    }
}

// A path from the configuration is found in any letter case too, in a folder of its own.
TEST_F(StartupTest, ConfiguredPathsInAnyLetterCase) {
    TempFolder elsewhere;
    // The folder name is not ASCII and the configuration is written as UTF-8, so the test also
    // covers the decoding of such a path.
    const QString logs = elsewhere.path() + u"/局のログ"_s;
    ASSERT_TRUE(QDir().mkpath(logs));
    ASSERT_TRUE(fixture::write_folder(logs, two_contacts(), one_city()));
    ASSERT_TRUE(QFile::rename(logs + u"/HAMLOG.DBS"_s, logs + u"/Hamlog.dbs"_s));
    ASSERT_TRUE(QFile::rename(logs + u"/HAMLOG.MAS"_s, logs + u"/hamlog.mas"_s));
    // Each of the three configured names differs in case from the file on disk: HAMLOG.DBS is
    // asked for where Hamlog.dbs lies, hamlog.DBR where HAMLOG.DBR lies.
    write_config((u"#01:"_s + logs + u"/HAMLOG.DBS\r\n#02:"_s + logs + u"/hamlog.DBR\r\n#03:"_s +
                  logs + u"/HAMLOG.MAS\r\n"_s)
                     .toUtf8());
    run();
    EXPECT_EQ(data.log.contact_count(), 2);
    EXPECT_EQ(data.cities.master.city_count, 1);
    EXPECT_EQ(data.settings.paths.dbs_path, logs + u"/Hamlog.dbs"_s);
    EXPECT_EQ(data.settings.paths.dbr_path, logs + u"/HAMLOG.DBR"_s);
    EXPECT_EQ(data.settings.paths.mas_path, logs + u"/hamlog.mas"_s);
}

TEST_F(StartupTest, EveryTableIsAllocatedOnceAtTheSizeItNeeds) {
    std::vector<fixture::QsoFixture> qsos = two_contacts();
    // The code, the frequency and the received mark let the first contact count for a city, so
    // that row 1 of the work table has both worked and confirmed marks to check.
    qsos[0].code = u"0101"_s;
    qsos[0].packed_freq = fixture::PackedFreq{141950, 2};
    qsos[0].qsl_rcvd = u"*"_s;
    write_data_files(qsos);
    run();
    for (const TableEntry& table : table_registry()) {
        // Some registry entries stand for no table and have nothing to allocate.
        if (!table.holds_table())
            continue;
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_TRUE(table.allocated(data));
        // A count of one shows that no table was set up first and then allocated again once the
        // configuration or the files were known.
        EXPECT_EQ(table.allocations(data), 1);
        EXPECT_EQ(table.rows(data), table.size(data));
    }
    EXPECT_EQ(data.log.qso_table.size(), 2);
    EXPECT_EQ(data.cities.city_work_table.size(), 4350);
    // The work table was built from the contacts after the master file.
    EXPECT_EQ(data.cities.city_work_table[1].worked_marks.text(), u"    W          W"_s);
    EXPECT_EQ(data.cities.city_work_table[1].confirmed_marks.text(), u"    C          C"_s);
    EXPECT_EQ(data.cities.city_status_text[1], u"CW/"_s);
}

TEST_F(StartupTest, WithoutAStateFileTheConditionsStartFromTheirDefaults) {
    write_data_files();
    // Values unlike the defaults are set before the run; they must be overwritten, which shows
    // that the defaults are really applied when no state file exists.
    data.search.conditions.mode_filter = u"CW"_s;
    data.search.conditions.call_search_item = SearchItem::grid_locator;
    run();
    EXPECT_EQ(data.search.conditions.mode_filter, u"全ﾓｰﾄﾞ"_s);
    EXPECT_EQ(to_number(data.search.conditions.call_search_item), 1);
    EXPECT_EQ(data.search.conditions.date_relation, DateRelation::any_date);
    EXPECT_EQ(data.search.conditions.band_digit1, 16);
    EXPECT_EQ(data.search.conditions.band_digit2, 10);
    EXPECT_EQ(data.search.conditions.search_date, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
}

TEST_F(StartupTest, ReadsTheConfigurationTheCommandLineNamesThenTheStateFile) {
    write_data_files();
    write_state_of_an_earlier_run(u"CW"_s);
    // Split by the shell at the blank; the program takes the whole line as one path.
    const QString cfg = folder.file(u"my cfg.txt"_s);
    folder.write(u"my cfg.txt"_s, "#90:20000\r\n#12:Courier\r\n");
    write_config("#90:30000\r\n"); // RUSKEL.CFG of the folder is not read then
    // The file name holds one blank, so the split gives two arguments, as a shell would. The
    // assertion that follows also stops the test if the folder's own path held a blank.
    environment.arguments = QString(cfg).split(u' ');
    ASSERT_EQ(environment.arguments.size(), 2);
    run();
    EXPECT_EQ(data.settings.paths.cfg_path, cfg);
    EXPECT_EQ(data.log.capacities.qso_capacity, 20000);
    // The list starts with five fonts and the #12 line adds Courier as the sixth.
    EXPECT_EQ(data.settings.font_list.font_count, 6);
    EXPECT_EQ(data.search.conditions.mode_filter, u"CW"_s);
    EXPECT_TRUE(toolkit.boxes().empty()); // a state file was read: no notice
    EXPECT_TRUE(toolkit.window_loaded(1));
}

TEST_F(StartupTest, ConfigurationErrorEndsWithoutOverwritingTheStateFile) {
    write_data_files();
    write_state_of_an_earlier_run(u"CW"_s);
    // The bytes are taken before the run, for the comparison at the end. The error comes before
    // the state file has been read, so writing at that point would replace the user's saved state
    // with values that never came from it.
    const QByteArray earlier = state_file_bytes_on_disk();
    write_config("#21:6\r\n"); // the font list holds five fonts
    const int code = expect_process_end([&] { run(); });
    EXPECT_EQ(code, exit_fatal);
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].text, u"ﾌｫﾝﾄ番号最大 [5]に対してﾌｫﾝﾄ番号 [6]"_s + crlf +
                                           u"が設定されました。(030)"_s + crlf + crlf +
                                           u"強制終了します。"_s);
    EXPECT_EQ(state_file_bytes_on_disk(), earlier);
}

TEST_F(StartupTest, QuittingWritesTheOpenWindowsPlacesAndKeepsThoseOfWindowsNeverOpened) {
    write_data_files();
    AppData earlier;
    set_titles(earlier.settings);
    init_data(earlier, folder.path());
    // Has to follow init_data, which sets the window rows to zero; the two rows and the date
    // relation that the test follows are changed after both.
    default_setting(state_file_targets(earlier), u"2024-05-01", 10);
    earlier.settings.form_layout.row(3) = FormLayoutRow{111, 222, 3333, 4444, {}, {}};
    earlier.settings.form_layout.row(4) = FormLayoutRow{-120, 5, 3735, 6120, {}, {}};
    earlier.search.conditions.date_relation = DateRelation::on_or_after;
    const StateFileSource source{earlier.settings.form_layout, earlier.search.conditions,
                                 earlier.search.pref_index, earlier.search.reading_initial,
                                 earlier.windows.log_visible};
    // The first line must be the long title, since a state file with another title is not read.
    // Because the file is in place before the run, no first-run notice appears.
    folder.write(u"RUSKEL.INI"_s, state_file_bytes(earlier.settings.title_long, source));

    run();
    EXPECT_TRUE(toolkit.boxes().empty());
    EXPECT_EQ(data.settings.form_layout.row(3).top, 111);
    // Moves the window after start-up, so the new place is known only to the toolkit and must be
    // fetched from there when the program ends.
    toolkit.move_window(1, {1500, 3000, 4005, 7275}); // where the user left the callsign window
    const int code = expect_process_end(
        [&] { end_proc(data, toolkit, u"終了しますか？(102)"_s, EndMode::ask_quit); });
    EXPECT_EQ(code, exit_user_quit);

    const QStringList lines = from_cp932(state_file_bytes_on_disk()).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[1], u" 1500 , 3000 , 4005 , 7275 "_s);
    // Window 2 was never opened and keeps the place from the earlier file, as do windows 3 and 4
    // below. Only row 1 changes.
    EXPECT_EQ(lines[2], u" 0 , 7275 , 2925 , 7275 "_s);
    EXPECT_EQ(lines[3], u" 111 , 222 , 3333 , 4444 "_s);
    // A negative number has its sign where a positive one has a leading blank.
    EXPECT_EQ(lines[4], u"-120 , 5 , 3735 , 6120 "_s);
    EXPECT_EQ(lines[6], u" 1"_s);
    EXPECT_EQ(lines[9], u" 3 "_s);
}

TEST_F(StartupTest, CancelOnTheNoticeEndsWithoutWritingAnything) {
    write_data_files();
    const QStringList before = folder_entries();
    // The answer must be queued before the run, because the box is answered while start-up is
    // still going on.
    toolkit.answer_next(BoxAnswer::Cancel);
    const int code = expect_process_end([&] { run(); });
    EXPECT_EQ(code, exit_user_quit);
    EXPECT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(state_file_writes(), 0);
    EXPECT_EQ(folder_entries(), before);
    // Not even the progress window was loaded, so the notice is answered before any data file is
    // read.
    for (int w = 1; w <= 5; ++w)
        EXPECT_EQ(toolkit.load_count(w), 0) << w;
}

TEST_F(StartupTest, MissingQsoFileShowsTheReportThenTheCountdown) {
    const int code = expect_process_end([&] { run(); });
    EXPECT_EQ(code, exit_fatal);
    // No state file exists here either, yet the report is the only box: a missing QSO file is
    // noticed before the first-run notice is shown.
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].text,
              u"HAMLOG.DBSﾌｧｲﾙ ["_s + QDir(folder.path()).filePath(u"HAMLOG.DBS"_s) + u"]"_s +
                  crlf + u"が見つかりませんでした。(001)"_s + crlf + crlf + u"強制終了します。"_s);
    EXPECT_EQ(toolkit.boxes()[0].caption, data.settings.title_short);
    // The first text in the history is not part of the countdown and is skipped.
    EXPECT_EQ(toolkit.label2_history().mid(1), countdown_texts());
    EXPECT_EQ(state_file_writes(), 0);
    EXPECT_TRUE(folder_entries().isEmpty());
}

TEST_F(StartupTest, CapacitiesFromTheConfiguration) {
    write_data_files();
    // With a state file present the first-run notice stays away, so a refusal is the only box of
    // its run.
    write_state_of_an_earlier_run();
    struct Case {
        QByteArray config;
        int32_t qso_capacity;
        QString refusal; // empty: start-up completes
    };
    // In the last case the other capacities add 1650 to the 32000 set here, which gives 33650 and
    // passes the 16-bit limit of 32767.
    const std::vector<Case> cases{
        {"#90:40000\r\n", 40000, QString()},
        {"#90:-3\r\n", 0, u"RUSKEL.CFGで設定されたQSOの最大処理個数[-3]が負の値です。(004)"_s},
        {"#94:32000\r\n", 0,
         u"RUSKEL.CFGで設定された市・郡・区・町村の最大処理個数の合計[33650]が"_s + crlf +
             u"最大値[32767]を超えています。(006)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.toStdString());
        write_config(c.config);
        AppData run_data;
        FakeToolkit tk(&run_data);
        const bool ended =
            exit_code_of([&] { run_startup(run_data, tk, environment); }).has_value();
        if (c.refusal.isEmpty()) {
            EXPECT_FALSE(ended);
            // The hit index is sized by the configured capacity, not by the two contacts that were
            // loaded.
            EXPECT_EQ(run_data.search.call_hits.call_hit_index.size(), c.qso_capacity);
            EXPECT_EQ(run_data.log.contact_count(), 2);
        } else {
            EXPECT_TRUE(ended);
            ASSERT_EQ(tk.boxes().size(), 1u);
            EXPECT_EQ(tk.boxes()[0].text, c.refusal + crlf + crlf + u"強制終了します。"_s);
        }
        // Lets go of the lock that this run took. The next pass starts another run on the same
        // lock folder and would be refused as a second instance while the lock was held.
        run_data.instance_lock.reset();
    }
}

TEST_F(StartupTest, LoaderFailureWhileItsProgressWindowIsUpReusesTheWindow) {
    std::vector<fixture::QsoFixture> qsos = two_contacts();
    qsos[1].year_byte = 110; // a year the QSO file cannot hold: (013) in the middle of the load
    write_data_files(qsos);
    const int code = expect_process_end([&] { run(); });
    EXPECT_EQ(code, exit_fatal);
    // The notice comes first and the load error second; the files were found, so the start got
    // past the notice.
    ASSERT_EQ(toolkit.boxes().size(), 2u);
    EXPECT_TRUE(toolkit.boxes()[1].text.contains(u"の読込に失敗しました。(013)"_s));
    // Only the progress window of the QSO file was ever loaded; the ending writes its text and the
    // countdown into that same window.
    EXPECT_EQ(toolkit.load_count(5), 1);
    EXPECT_EQ(toolkit.progress_label(1), crlf + u"終了処理中です。暫くお待ち下さい。(005)"_s);
    EXPECT_EQ(toolkit.label2_history().last(), u"step 0"_s);
    EXPECT_EQ(state_file_writes(), 1); // mode 0: there is state worth keeping
}

TEST_F(StartupTest, SecondInstanceIsRefusedBeforeAnythingElse) {
    write_data_files();
    InstanceLock running(lock_folder.path());
    ASSERT_TRUE(running.acquire());
    write_config("#21:6\r\n"); // would end the program with (030) if it were read
    const int code = expect_process_end([&] { run(); });
    EXPECT_EQ(code, exit_fatal);
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].text, u" Ruskel Browser はすでに開かれています。"_s);
    EXPECT_TRUE(toolkit.boxes()[0].exclamation);
    EXPECT_EQ(toolkit.boxes()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(toolkit.boxes()[0].caption, u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s);
    // One box and the end are all that happens: no window is loaded and no countdown is shown,
    // unlike with the other fatal errors.
    EXPECT_TRUE(toolkit.events() == QStringList({u"box"_s, u"end 1"_s}));
    EXPECT_EQ(state_file_writes(), 0);
}

TEST_F(StartupTest, LockIsHeldWhileTheProgramRunsAndFreedAfterwards) {
    write_data_files();
    run();
    // A second lock object on the same folder is refused even within one process, so the test
    // needs no other program.
    InstanceLock second(lock_folder.path());
    EXPECT_FALSE(second.acquire());
    data.instance_lock->release();
    EXPECT_TRUE(second.acquire());
}

TEST_F(StartupTest, LockLeftByAKilledProgramDoesNotBlock) {
    write_data_files();
    // A lock file as a program writes it, then made to name a process that no longer exists.
    InstanceLock earlier(lock_folder.path());
    ASSERT_TRUE(earlier.acquire());
    QFile file(earlier.file_name());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read while the lock is held, so the bytes are those of a live lock file and only the process
    // number has to be exchanged.
    QByteArray contents = file.readAll();
    file.close();
    earlier.release();
    // The child serves only to supply a process number. It leaves through _exit at once, so it
    // neither goes on with the tests nor runs the exit handlers inherited from the parent.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child still occupies its process number, and the lock would
    // seem to belong to an existing process.
    waitpid(child, nullptr, 0);
    const qsizetype first_line_end = contents.indexOf('\n');
    ASSERT_GT(first_line_end, 0);
    // The first line of the lock file is the process number; the lines after it stay as they were
    // written.
    contents.replace(0, first_line_end, QByteArray::number(child));
    QFile stale(earlier.file_name());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(contents);
    stale.close();

    run();
    EXPECT_TRUE(toolkit.window_loaded(1));
    EXPECT_EQ(toolkit.boxes().size(), 1u); // only the notice
}

} // namespace
} // namespace ruskel::testing
