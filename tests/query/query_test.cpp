// SPDX-License-Identifier: MIT
// ruskel-query run as a separate process on folders written by the fixture writer.
#include "fixture/hamlog_fixture.h"
#include "settings/state_file.h"
#include "support/temp_folder.h"
#include "text/cp932.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using ruskel::fixture::CityFixture;
using ruskel::fixture::PackedFreq;
using ruskel::fixture::QsoFixture;

namespace {

// What a finished run left behind. The exit code stays -1 when the process did not end normally, a
// value no test expects, so a crash fails the check of the exit code.
struct QueryRun {
    int exit_code = -1;
    QString out;
    QString err;
    QStringList out_lines() const {
        // The line feed that ends the output leaves one empty piece after the split, which is
        // dropped: "a\nb\n" gives two lines and no output gives none. Only one piece is dropped,
        // so a blank last line that the command printed is kept. A carriage return stays on its
        // line, which the CSV check relies on.
        QStringList lines = out.split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

QueryRun run_query(const QString& folder, const QStringList& arguments) {
    QProcess process;
    // The command finds the HAMLOG files, RUSKEL.CFG and RUSKEL.INI in the directory it is started
    // in, and relative names after -o are resolved there too, so the folder is handed over this
    // way and not as an argument.
    process.setWorkingDirectory(folder);
    process.start(QString::fromUtf8(RUSKEL_QUERY_BINARY), arguments);
    // QProcess gathers both output channels while it waits, so a command that prints a lot does
    // not block on a full pipe. They are read only once the process has ended.
    process.waitForFinished(60000);
    QueryRun run;
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QsoFixture contact(const QString& call, const QString& code, PackedFreq freq, const QString& mode) {
    // Sets what most tests vary and leaves the rest at the fixture's defaults. The second number
    // of the frequency tells how many digits stand before the decimal point: {705000, 1} prints as
    // 7.05000, {142000, 2} is on 14 MHz and {144200, 3} on 144 MHz.
    QsoFixture q;
    q.call = call;
    q.code = code;
    q.packed_freq = freq;
    q.mode = mode;
    return q;
}

std::vector<CityFixture> small_master() {
    // Two cities, one of them with the deleted mark, a county, a town in that county and a ward;
    // there is no village. The codes 1001 and 010105 used by the contacts are left out, so those
    // contacts must mark no place.
    return {
        {u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'},
        {u"01001"_s, u"北海道石狩郡"_s, {}, '5', u"い"_s, '8'},
        {u"01001A"_s, u"北海道石狩郡当別町"_s, {}, '7', u"と"_s, '8'},
        {u"100101"_s, u"東京都千代田区"_s, {}, '6', u"ち"_s, '1'},
        {u"1101"_s, u"神奈川県横浜市"_s, u"＊"_s, '4', u"よ"_s, '1'},
    };
}

class QueryFolder : public ::testing::Test {
protected:
    // Runs before each test on a new temporary folder, so a test may overwrite or damage files
    // freely. If the folder cannot be written, the fatal assertion keeps the test body from
    // running. The fourth contact spells its mode in lower case, to show that cw and CW are one
    // mode.
    void SetUp() override {
        std::vector<QsoFixture> qsos{
            contact(u"JA1ABC"_s, u"1001"_s, {705000, 1}, u"CW"_s),
            contact(u"JA1XYZ"_s, u"0101"_s, {144200, 3}, u"FM"_s),
            contact(u"JH8AAA"_s, u"010105"_s, {142000, 2}, u"SSB"_s),
            contact(u"JA1ABD"_s, u"01001A"_s, {705000, 1}, u"cw"_s),
        };
        // Only the first contact gets details, which the call and detail listings check. The other
        // three keep the default date, so a condition on 2002-06-15 picks out this one alone.
        qsos[0].portable = u"1"_s;
        qsos[0].has_remarks = true;
        qsos[0].qth = u"東京都千代田区"_s;
        qsos[0].remarks1 = u"TNX QSO"_s;
        qsos[0].name = u"太郎"_s;
        // The last argument true marks the time as UTC, printed as 14:05U; false gives Japan time,
        // printed with a J.
        qsos[0].on(2002, 6, 15).at(14, 5, true);
        ASSERT_TRUE(ruskel::fixture::write_folder(m_folder.path(), qsos, small_master()));
    }
    QStringList folder_listing() const {
        // Compares names alone: a file added or removed shows, a file whose content was changed
        // does not. Tests that care about content read the bytes as well.
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    ruskel::testing::TempFolder m_folder;
};

TEST_F(QueryFolder, LoadPrintsTheTableCountsAndWritesNothing) {
    // Taken before the run, since the command must leave no state file or other trace in the
    // folder it reads.
    const QStringList before = folder_listing();
    const QueryRun run = run_query(m_folder.path(), {u"load"_s});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    // Four contacts give three modes because cw is counted with CW. All five places of the master
    // are counted, the deleted one among them.
    EXPECT_EQ(
        run.out_lines(),
        (QStringList{u"qso_count 4"_s, u"mode_count 3"_s, u"city_raw_count 5"_s, u"city_count 5"_s,
                     u"kind_count1 2"_s, u"kind_count2 1"_s, u"kind_count3 1"_s, u"kind_count4 1"_s,
                     u"kind_count5 1"_s, u"kind_count6 0"_s}));
    EXPECT_EQ(folder_listing(), before);
}

TEST_F(QueryFolder, ModesListsEachModeOnceAsFirstMet) {
    const QueryRun run = run_query(m_folder.path(), {u"modes"_s});
    EXPECT_EQ(run.exit_code, 0);
    // The order is that of the contacts, not of the alphabet, and the spelling met first is the
    // one kept: the later cw adds no line.
    EXPECT_EQ(run.out_lines(), (QStringList{u"CW"_s, u"FM"_s, u"SSB"_s}));
}

TEST_F(QueryFolder, CallsPrintsTheHeaderAndOneLinePerHitInListOrder) {
    // The keyword is in lower case and still finds the calls. The question mark stands for the
    // seventh... the one last character of the callsign field, so JA1ABC is found although it was
    // logged with the portable sign /1.
    const QueryRun run = run_query(m_folder.path(), {u"calls"_s, u"ja1ab?"_s});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QStringList lines = run.out_lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"  No. CALLSIGN      DATE    TIME   FREQ.   CODE   S R"_s);
    EXPECT_EQ(lines[1], u"    1 JA1ABC /1   02-06-15 14:05U 7.05000 1001       "_s);
    // The number is the contact's place in the log, 4, and not the count of hits, so it can be
    // given to the qso command.
    EXPECT_TRUE(lines[2].startsWith(u"    4 JA1ABD"_s));
    // Header and result lines share one width, so the columns stay in line even where fields are
    // empty.
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), 53);
}

TEST_F(QueryFolder, CallsWithoutHitPrintsTheNoMatchLineAndExitsOne) {
    // The notice goes to standard output, where the result lines would have been; only the exit
    // code tells a script that nothing was found.
    const QueryRun run = run_query(m_folder.path(), {u"calls"_s, u"JR6*"_s});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out_lines(), QStringList{u"一致するコールサインは見つかりませんでした。"_s});
}

TEST_F(QueryFolder, CallsWithAKeywordLongerThanTheFieldSaysSoAndExitsOne) {
    // Eight characters, one more than the seven the message allows. The search is not cut down to
    // the first seven, which could list contacts nobody asked for.
    const QueryRun run = run_query(m_folder.path(), {u"calls"_s, u"JA1ABCDE"_s});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out_lines(), QStringList{u"キーワードが長すぎます。この項目は7文字までです。"_s});
}

TEST_F(QueryFolder, ConditionOptionsOverrideTheSavedConditions) {
    struct Case {
        QStringList arguments;
        QStringList first_calls; // columns 7-13 of the result lines
    };
    // A code keyword without a wildcard finds the codes that start with it: 0101 also takes
    // 010105, and 01001 takes 01001A. The two bands are alternatives, so 3 (7 MHz) with 11 (144
    // MHz) gives the contacts of both and leaves out the one on 14 MHz.
    const std::vector<Case> cases{
        {{u"calls"_s, u"0101"_s, u"--item"_s, u"code"_s}, {u"JA1XYZ "_s, u"JH8AAA "_s}},
        {{u"calls"_s, u"01001"_s, u"--item"_s, u"code"_s}, {u"JA1ABD "_s}},
        {{u"calls"_s, u"*"_s, u"--mode"_s, u"S"_s}, {u"JH8AAA "_s}},
        {{u"calls"_s, u"*"_s, u"--band1"_s, u"3"_s, u"--band2"_s, u"11"_s},
         {u"JA1ABC "_s, u"JA1XYZ "_s, u"JA1ABD "_s}},
        {{u"calls"_s, u"*"_s, u"--date-relation"_s, u"on"_s, u"--date"_s, u"2002-06-15"_s},
         {u"JA1ABC "_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QueryRun run = run_query(m_folder.path(), c.arguments);
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        QStringList calls;
        // The header is skipped. Index 6 is column 7, where the callsign field of seven characters
        // starts, so a call of six keeps one blank: "JA1XYZ ".
        for (const QString& line : run.out_lines().mid(1))
            calls.append(line.mid(6, 7));
        EXPECT_EQ(calls, c.first_calls);
    }
}

TEST_F(QueryFolder, ConditionsComeFromTheStateFileAndNothingIsWritten) {
    // A state file whose search item is the city code, as the dialog leaves it.
    ruskel::FormLayout layout;
    ruskel::SearchConditions conditions;
    // The command below names no item, so 0101 can find contacts only if this choice is read from
    // the file; none of the calls matches it.
    conditions.call_search_item = ruskel::SearchItem::code;
    conditions.search_date = u"2024-01-01"_s;
    conditions.mode_filter = u"全ﾓｰﾄﾞ"_s;
    const QString readings = u"全読"_s;
    const QString title = u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s;
    m_folder.write(u"RUSKEL.INI"_s,
                   ruskel::state_file_bytes(title, {layout, conditions, 10, readings, 0}));
    const QStringList before = folder_listing();
    QFile ini(m_folder.file(u"RUSKEL.INI"_s));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The listing of names cannot show a state file that was written again, so its bytes are kept
    // and compared after the run.
    const QByteArray ini_bytes = ini.readAll();
    ini.close();

    const QueryRun run = run_query(m_folder.path(), {u"calls"_s, u"0101"_s});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    QStringList calls;
    for (const QString& line : run.out_lines().mid(1))
        calls.append(line.mid(6, 7));
    EXPECT_EQ(calls, (QStringList{u"JA1XYZ "_s, u"JH8AAA "_s}));
    EXPECT_EQ(folder_listing(), before);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), ini_bytes);
}

TEST_F(QueryFolder, ConfigurationErrorsAreTheProgramsMessages) {
    // Key 21 asks for font number 7, while the message gives 6 as the largest. The load command
    // shows no fonts, yet the configuration is checked as a whole and stops it with exit code 2.
    m_folder.write(u"RUSKEL.CFG"_s, "#12:Courier\r\n#21:7\r\n");
    const QueryRun run = run_query(m_folder.path(), {u"load"_s});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(
        run.err.contains(u"ﾌｫﾝﾄ番号最大 [6]に対してﾌｫﾝﾄ番号 [7]\nが設定されました。(030)"_s))
        << run.err.toStdString();
}

TEST_F(QueryFolder, QsoPrintsTheSixteenDetailTexts) {
    const QueryRun run = run_query(m_folder.path(), {u"qso"_s, u"1"_s});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QStringList lines = run.out_lines();
    // A text with nothing in it still takes its line, so each detail has a fixed line number.
    // Index 13, the second remark, is empty here and must not move the lines after it.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], u"JA1ABC /1"_s);
    EXPECT_EQ(lines[1], u"02-06-15"_s);
    EXPECT_EQ(lines[2], u"14:05U"_s);
    EXPECT_EQ(lines[3], u"599"_s);
    EXPECT_EQ(lines[5], u"7.05000"_s);
    EXPECT_EQ(lines[9], u"太郎"_s);
    EXPECT_EQ(lines[10], u"東京都千代田区"_s);
    EXPECT_EQ(lines[12], u"TNX QSO"_s);
    EXPECT_EQ(lines[13], QString());

    // The log holds four contacts, so number 5 is well formed but finds nothing: exit code 1, not
    // the 64 of a bad command line.
    EXPECT_EQ(run_query(m_folder.path(), {u"qso"_s, u"5"_s}).exit_code, 1);
}

TEST_F(QueryFolder, ExportWritesStandardOutputOrAWholeFileAndReplacesOnlyWithForce) {
    const QueryRun printed = run_query(m_folder.path(), {u"export"_s, u"JA1AB?"_s});
    EXPECT_EQ(printed.exit_code, 0) << printed.err.toStdString();
    // Each exported record ends with one EOR tag, so counting the tags counts the contacts.
    EXPECT_EQ(printed.out.count(u"<EOR>"_s), 2);
    // A keyword longer than the callsign field finds nothing: an empty export, the reason on
    // standard error.
    const QueryRun too_long = run_query(m_folder.path(), {u"export"_s, u"JA1ABCDEFG"_s});
    EXPECT_EQ(too_long.exit_code, 1);
    // The header is written even when no contact follows, so the output is still a complete ADIF
    // text for a program that reads it.
    EXPECT_TRUE(too_long.out.contains(u"<EOH>"_s));
    EXPECT_FALSE(too_long.out.contains(u"<EOR>"_s));
    EXPECT_FALSE(too_long.err.isEmpty());

    const QString file = m_folder.file(u"log.adi"_s);
    const QStringList to_file{u"export"_s, u"-o"_s, file};
    // No --force is needed while the file does not exist yet.
    EXPECT_EQ(run_query(m_folder.path(), to_file).exit_code, 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()).count(u"<EOR>"_s), 4);
    written.close();

    // Content the command could not have written itself, so that any touch by the refused run
    // below would show.
    m_folder.write(u"log.adi"_s, "mine\n");
    const QueryRun refused = run_query(m_folder.path(), to_file);
    EXPECT_EQ(refused.exit_code, 3);
    EXPECT_TRUE(refused.err.contains(u"--force"_s)) << refused.err.toStdString();
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The refusal must come before the file is opened for writing, as opening it would already
    // have emptied it.
    EXPECT_EQ(written.readAll(), "mine\n");
    written.close();
    // The same arguments with only --force added, so the option alone makes the difference between
    // refusal and replacement.
    EXPECT_EQ(run_query(m_folder.path(), to_file + QStringList{u"--force"_s}).exit_code, 0);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("ADIF export"));
}

TEST_F(QueryFolder, ExportNeverWritesOverAHamlogFile) {
    const QStringList before = folder_listing();
    QFile dbs(m_folder.file(u"HAMLOG.DBS"_s));
    ASSERT_TRUE(dbs.open(QIODevice::ReadOnly));
    const QByteArray log = dbs.readAll();
    dbs.close();
    // Each name is given with --force, because without it the files would be refused just for
    // being there, with the same exit code 3. The check of the message tells this refusal from
    // that one.
    for (const QString& name : {u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s}) {
        const QueryRun run = run_query(m_folder.path(), {u"export"_s, u"-o"_s, name, u"--force"_s});
        EXPECT_EQ(run.exit_code, 3) << name.toStdString();
        EXPECT_TRUE(run.err.contains(u"HAMLOG data file"_s)) << run.err.toStdString();
    }
    // Read again after all three attempts; the listing then shows that no extra file was left next
    // to the log.
    ASSERT_TRUE(dbs.open(QIODevice::ReadOnly));
    EXPECT_EQ(dbs.readAll(), log);
    EXPECT_EQ(folder_listing(), before);
}

// A state file as the window leaves it, with the given conditions.
void write_state(const ruskel::testing::TempFolder& folder,
                 const std::function<void(ruskel::SearchConditions&)>& change) {
    // Starts from the default conditions with a date and the mode filter for all modes filled in.
    // The change is applied last, so a test can replace those two as well. A second call
    // overwrites the file of the first, which the loop over bad values uses.
    ruskel::FormLayout layout;
    ruskel::SearchConditions conditions;
    conditions.search_date = u"2002-06-15"_s;
    conditions.mode_filter = u"全ﾓｰﾄﾞ"_s;
    change(conditions);
    folder.write(u"RUSKEL.INI"_s,
                 ruskel::state_file_bytes(u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s,
                                          {layout, conditions, 10, u"全読"_s, 0}));
}

TEST_F(QueryFolder, ExportTakesEveryContactWhateverTheStateFileNarrows) {
    write_state(m_folder, [](ruskel::SearchConditions& c) {
        // Together these conditions leave one contact. JA1ABD is also on 7 MHz in CW but has
        // another date, so the date condition is needed to get from two contacts to one.
        c.band_digit1 = 3; // 7 MHz only
        c.band_digit2 = 3;
        c.mode_filter = u"CW"_s;
        c.date_relation = ruskel::DateRelation::on_day; // on 2002-06-15 only
    });
    const QueryRun every = run_query(m_folder.path(), {u"export"_s});
    EXPECT_EQ(every.exit_code, 0) << every.err.toStdString();
    EXPECT_EQ(every.out.count(u"<EOR>"_s), 4);
    // The whole of standard error is compared, so a warning about the saved conditions would fail
    // the test too.
    EXPECT_EQ(every.err, u"ruskel-query: exported 4 of 4 contacts\n"_s);

    const QueryRun saved = run_query(m_folder.path(), {u"export"_s, u"--saved-conditions"_s});
    EXPECT_EQ(saved.exit_code, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.out.count(u"<EOR>"_s), 1);
    EXPECT_TRUE(saved.err.contains(u"exported 1 of 4 contacts"_s)) << saved.err.toStdString();
    // calls keeps the saved conditions, as the window does.
    EXPECT_EQ(run_query(m_folder.path(), {u"calls"_s, u"*"_s}).out_lines().size(), 2);
    // An option narrows the export from the program's defaults, not from the saved ones.
    const QueryRun fm = run_query(m_folder.path(), {u"export"_s, u"--mode"_s, u"FM"_s});
    // The FM contact is on 144 MHz and has another date, so the saved conditions would have
    // excluded it. One record shows that --mode was added to the defaults.
    EXPECT_EQ(fm.out.count(u"<EOR>"_s), 1);
    EXPECT_TRUE(fm.err.contains(u"exported 1 of 4 contacts"_s)) << fm.err.toStdString();
}

TEST_F(QueryFolder, ConditionsOutsideTheirRangesStopWithTheStateFileLine) {
    struct Case {
        std::function<void(ruskel::SearchConditions&)> change;
        QString line;
    };
    // A plain number is turned into the enumeration without a check of its range, which is how a
    // value that no dialog offers gets into the file. Each case spoils a single value, so the line
    // reported can only be that one.
    const std::vector<Case> cases{
        {[](ruskel::SearchConditions& c) {
             c.call_search_item = ruskel::choice_of_number<ruskel::SearchItem>(99);
         },
         u"line 9 (call_search_item) holds 99"_s},
        {[](ruskel::SearchConditions& c) {
             c.date_relation = ruskel::choice_of_number<ruskel::DateRelation>(99);
         },
         u"line 10 (date_relation) holds 99"_s},
        {[](ruskel::SearchConditions& c) { c.band_digit1 = -5; },
         u"line 11 (band_digit1) holds -5"_s},
        {[](ruskel::SearchConditions& c) { c.city_class[1] = 7; }, u"line 15"_s},
        {[](ruskel::SearchConditions& c) {
             c.deleted_city_select = ruskel::choice_of_number<ruskel::DeletedCitySelect>(0);
         },
         u"line 19"_s},
        {[](ruskel::SearchConditions& c) {
             c.city_search_method = ruskel::choice_of_number<ruskel::CitySearchMethod>(3);
         },
         u"line 8"_s},
    };
    // A bad value stops all three commands, also those that have no use for it: codes fails on a
    // bad call_search_item and calls on a bad city_search_method. The saved conditions are judged
    // as a whole before any search.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        write_state(m_folder, c.change);
        for (const QStringList& arguments :
             {QStringList{u"calls"_s, u"*"_s}, QStringList{u"codes"_s, u"01*"_s},
              QStringList{u"export"_s, u"--saved-conditions"_s}}) {
            const QueryRun run = run_query(m_folder.path(), arguments);
            EXPECT_EQ(run.exit_code, 2) << arguments.join(u' ').toStdString();
            EXPECT_TRUE(run.err.contains(c.line)) << run.err.toStdString();
            // One line exactly: the message is not followed by the usage text, because the command
            // line was right and the file was not.
            EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
        // The export without the saved conditions does not use them.
        EXPECT_EQ(run_query(m_folder.path(), {u"export"_s}).exit_code, 0);
    }
    // A condition given on the command line takes the place of the bad one.
    write_state(m_folder, [](ruskel::SearchConditions& c) {
        // The replaced value is the only bad one here, so the run goes through. Another bad value
        // in the file would not be covered by --item.
        c.call_search_item = ruskel::choice_of_number<ruskel::SearchItem>(99);
    });
    EXPECT_EQ(run_query(m_folder.path(), {u"calls"_s, u"*"_s, u"--item"_s, u"call"_s}).exit_code,
              0);
}

TEST_F(QueryFolder, SettingsFilesLargerThanAnyRealOneAreDamaged) {
    // A state file that would narrow the search, made larger than the bound with blank lines:
    // the defaults apply, with one line on standard error.
    write_state(m_folder, [](ruskel::SearchConditions& c) { c.mode_filter = u"FM"_s; });
    QFile ini(m_folder.file(u"RUSKEL.INI"_s));
    // Appending keeps the valid lines at the start. If the file were read in spite of its size,
    // the FM filter would apply and two lines would come out below, not five.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QByteArray(1'500'000, '\n'));
    ini.close();
    // The bound is 1048576 bytes and the file has over 1500000. A state file that is too large
    // costs only the saved choices, so the command warns and goes on.
    const QueryRun calls = run_query(m_folder.path(), {u"calls"_s, u"*"_s});
    EXPECT_EQ(calls.exit_code, 0) << calls.err.toStdString();
    EXPECT_EQ(calls.out_lines().size(), 5); // the header and all four contacts
    EXPECT_EQ(calls.err.count(u'\n'), 1) << calls.err.toStdString();
    EXPECT_TRUE(calls.err.contains(u"larger than 1048576 bytes"_s)) << calls.err.toStdString();

    // The same size in the configuration is fatal, unlike in the state file, and ends the run with
    // message 032 and exit code 2.
    m_folder.write(u"RUSKEL.CFG"_s, QByteArray(1'500'000, '\n'));
    const QueryRun load = run_query(m_folder.path(), {u"load"_s});
    EXPECT_EQ(load.exit_code, 2);
    EXPECT_TRUE(load.err.contains(u"(032)"_s)) << load.err.toStdString();
}

bool is_type(const QString& path, mode_t type) {
    struct stat st {};
    // lstat does not follow links, so a link is reported as a link and not as the type of its
    // target. A path that does not exist gives false, so the check also proves that the entry is
    // still there.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

TEST_F(QueryFolder, ExportRefusesLinksToLogsBrokenLinksDevicesAndPipes) {
    // The real log lies outside the folder the command runs in, and the link to it has an innocent
    // name. The refusal therefore cannot rest on the name given or on the current folder; the link
    // has to be looked at.
    ruskel::testing::TempFolder other; // another folder holding a real log
    other.write(u"HAMLOG.DBS"_s, "the real log");
    const auto link = [this](const QString& target, const QString& name) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(m_folder.file(name)).constData()) == 0;
    };
    // Two kinds of link: one leads to a log that must not be overwritten, the other to a file that
    // does not exist and that writing through the link would create.
    ASSERT_TRUE(link(other.file(u"HAMLOG.DBS"_s), u"to_log.adi"_s));
    ASSERT_TRUE(link(other.file(u"not_there.adi"_s), u"dangling.adi"_s));
    // A plain open of a pipe for writing waits until someone reads from it. A command that opened
    // it would hang until the time limit, so it has to be recognised before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_folder.file(u"pipe.adi"_s)).constData(), 0600), 0);
    // A device node of the test's own (the same as /dev/full); only root may make one.
    const bool device = ::mknod(QFile::encodeName(m_folder.file(u"device.adi"_s)).constData(),
                                S_IFCHR | 0600, makedev(1, 7)) == 0;
    const QStringList before = folder_listing();
    QStringList names{u"to_log.adi"_s, u"dangling.adi"_s, u"pipe.adi"_s};
    // Making a device node needs rights the test often lacks, so its case joins the list only when
    // the node was made; the other three run in either case.
    if (device)
        names.append(u"device.adi"_s);
    for (const QString& name : names) {
        // --force allows replacing an ordinary file and nothing more, so both forms must be
        // refused alike.
        for (const bool force : {false, true}) {
            SCOPED_TRACE((name + (force ? u" --force"_s : QString())).toStdString());
            QStringList arguments{u"export"_s, u"-o"_s, name};
            if (force)
                arguments.append(u"--force"_s);
            const QueryRun run = run_query(m_folder.path(), arguments);
            EXPECT_EQ(run.exit_code, 3);
            EXPECT_TRUE(run.err.startsWith(u"ruskel-query: "_s + name + u' '))
                << run.err.toStdString();
        }
    }
    QFile log(other.file(u"HAMLOG.DBS"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The content shows that nothing was written through the first link, and the listing after it
    // that no temporary file was left beside its target.
    EXPECT_EQ(log.readAll(), "the real log");
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{u"HAMLOG.DBS"_s});
    EXPECT_FALSE(QFile::exists(other.file(u"not_there.adi"_s)));
    EXPECT_EQ(folder_listing(), before);
    // QDir leaves pipes and device files out of a listing unless asked for them, so they are
    // looked up one by one. The link is checked as well, since replacing it by an ordinary file
    // would keep its name.
    EXPECT_TRUE(is_type(m_folder.file(u"pipe.adi"_s), S_IFIFO));
    EXPECT_TRUE(is_type(m_folder.file(u"to_log.adi"_s), S_IFLNK));
    if (device) {
        EXPECT_TRUE(is_type(m_folder.file(u"device.adi"_s), S_IFCHR));
    }
}

TEST_F(QueryFolder, AStandardOutputThatTakesNothingExitsThree) {
    for (const QStringList& arguments :
         {QStringList{u"calls"_s, u"*"_s}, QStringList{u"load"_s},
          QStringList{u"codes"_s, u"01*"_s}, QStringList{u"export"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess process;
        process.setWorkingDirectory(m_folder.path());
        // Each write to /dev/full fails as on a full disk. The process is started here and not
        // through run_query, which captures standard output and so could not make it fail.
        process.setStandardOutputFile(u"/dev/full"_s);
        process.start(QString::fromUtf8(RUSKEL_QUERY_BINARY), arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        // A full disk must not look like success. The failure may show only when buffered output
        // is flushed, so short outputs such as that of load are tried as well as a whole export.
        EXPECT_EQ(process.exitCode(), 3);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(u"No space left on device"_s)) << err.toStdString();
    }
}

TEST(QueryFatal, AMissingOrDamagedFileExitsTwoWithTheProgramsMessage) {
    ruskel::testing::TempFolder folder;
    const QueryRun missing = run_query(folder.path(), {u"load"_s});
    // Exit code 2 stands for a fatal condition of the load and 1 for a search without a hit, so a
    // script can tell a missing log from an empty result.
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_TRUE(missing.err.contains(u"が見つかりませんでした。(001)"_s))
        << missing.err.toStdString();
    EXPECT_TRUE(missing.out.isEmpty());

    ASSERT_TRUE(ruskel::fixture::write_folder(folder.path(), {QsoFixture{}}, small_master()));
    // Zero bytes take the place of a good file while the rest of the folder stays valid, so the
    // message can only be about this file. It is found and read, but counts as holding no
    // contacts.
    folder.write(u"HAMLOG.DBS"_s, QByteArray(451, '\0'));
    const QueryRun damaged = run_query(folder.path(), {u"load"_s});
    EXPECT_EQ(damaged.exit_code, 2);
    EXPECT_TRUE(damaged.err.contains(u"HAMLOG.DBSのﾃﾞｰﾀ数が0個です。(010)"_s))
        << damaged.err.toStdString();
    // A load that fails must not leave a state file behind either.
    EXPECT_FALSE(folder.exists(u"RUSKEL.INI"_s));
}

TEST(QueryFatal, HostileDataFilesEndWithTheProgramsMessageAtOnce) {
    struct Case {
        const char* what;
        // True where the path must be free first, because mkfifo and symlink fail on a name that
        // is taken. The resize needs the existing file and its start.
        bool replaces_the_file;
        // Puts the hostile file at the path and tells whether that worked, so a failed preparation
        // is not taken for a failed command.
        std::function<bool(const QString& dbs_path)> make;
        QString message;
    };
    // The last file is 450 + 58 * 1800000000 = 104400000450 bytes long but takes almost no disk
    // space. The count has to be judged from the size before memory is set aside or records are
    // read. The LL suffix is needed because the product does not fit in 32 bits.
    const Case cases[] = {
        {"a FIFO", true,
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         u"が見つかりませんでした。(001)"_s},
        {"a link to /dev/zero", true,
         [](const QString& p) {
             return ::symlink("/dev/zero", QFile::encodeName(p).constData()) == 0;
         },
         u"が見つかりませんでした。(001)"_s},
        {"1.8 billion records without data blocks", false,
         [](const QString& p) { return QFile::resize(p, 450 + 58LL * 1'800'000'000); },
         u"HAMLOG.DBSのﾃﾞｰﾀ数が最大処理個数[10000]を超えています。(012)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ruskel::testing::TempFolder folder;
        // A valid folder is written first in each case, so the log file is the only thing wrong
        // with it.
        ASSERT_TRUE(ruskel::fixture::write_folder(folder.path(), {QsoFixture{}}, small_master()));
        const QString dbs = folder.file(u"HAMLOG.DBS"_s);
        if (c.replaces_the_file)
            QFile::remove(dbs);
        ASSERT_TRUE(c.make(dbs));
        // Reading the pipe would wait for a writer and reading /dev/zero would never end. Both are
        // reported as a file not found, which shows that they were turned away before any reading.
        const QueryRun run = run_query(folder.path(), {u"load"_s});
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(QueryFatal, TheModeListLimitIsReportedAndTheCommandGoesOn) {
    ruskel::testing::TempFolder folder;
    std::vector<QsoFixture> qsos;
    // Makes 101 different modes of two letters, one more than the list takes: i = 0 gives AA, 25
    // gives AZ, 26 gives BA and 99 gives DV.
    for (int i = 0; i < 101; ++i)
        qsos.push_back(contact(u"JA1ABC"_s, u"1001"_s, {705000, 1},
                               QString(QChar(u'A' + i / 26)) + QChar(u'A' + i % 26)));
    ASSERT_TRUE(ruskel::fixture::write_folder(folder.path(), qsos, small_master()));
    const QueryRun run = run_query(folder.path(), {u"modes"_s});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.err.contains(u"(151)"_s)) << run.err.toStdString();
    // DV is the hundredth mode, the one that fills the list, so the message names it and not the
    // one after it. The limit is a notice only: the exit code stays 0 and a hundred modes are
    // printed.
    EXPECT_TRUE(run.err.contains(u"このモード[DV]"_s)) << run.err.toStdString();
    EXPECT_EQ(run.out_lines().size(), 100);
}

TEST(QueryUsage, ABadCommandLineExitsSixtyFourWithTheUsage) {
    // The folder stays empty. Exit code 64, not the 2 of a missing log, shows that the command
    // line is judged before anything is loaded.
    ruskel::testing::TempFolder folder;
    // The empty entry is a run without a command. The others are a name that does not exist,
    // arguments that are missing or too many, values of the wrong form or range, and options of
    // export given to calls.
    const std::vector<QStringList> bad{
        {},
        {u"frobnicate"_s},
        {u"calls"_s},
        {u"calls"_s, u"JA1*"_s, u"--item"_s, u"callsign"_s},
        {u"calls"_s, u"JA1*"_s, u"--date"_s, u"2002/06/15"_s},
        {u"calls"_s, u"JA1*"_s, u"--band1"_s, u"19"_s},
        {u"load"_s, u"--config"_s},
        {u"export"_s, u"--format"_s, u"xml"_s},
        {u"export"_s, u"JA1*"_s, u"JA2*"_s},
        {u"export"_s, u"-o"_s},
        {u"calls"_s, u"JA1*"_s, u"--force"_s},
        {u"calls"_s, u"JA1*"_s, u"--format"_s, u"csv"_s},
    };
    for (const QStringList& arguments : bad) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QueryRun run = run_query(folder.path(), arguments);
        EXPECT_EQ(run.exit_code, 64);
        EXPECT_TRUE(run.err.contains(u"usage: ruskel-query"_s));
    }
}

// After a bad command line: what is wrong, the synopsis and where the rest is, not the whole help.
TEST(QueryUsage, ABadCommandLineSaysWhatIsWrongInOneLine) {
    ruskel::testing::TempFolder folder;
    const struct {
        QStringList arguments;
        QString first_line;
    } cases[] = {
        {{u"frobnicate"_s}, u"ruskel-query: unknown command frobnicate"_s},
        {{u"calls"_s, u"JA1*"_s, u"--date"_s, u"2020-13-45"_s},
         u"ruskel-query: --date takes a day of the calendar written YYYY-MM-DD"_s},
        {{u"calls"_s, u"JA1*"_s, u"--date"_s, u"2021-02-29"_s},
         u"ruskel-query: --date takes a day of the calendar written YYYY-MM-DD"_s},
        {{u"calls"_s}, u"ruskel-query: calls: wrong number of arguments"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QueryRun run = run_query(folder.path(), c.arguments);
        EXPECT_EQ(run.exit_code, 64);
        EXPECT_TRUE(run.out.isEmpty());
        // Compared as a whole, so neither a second complaint nor the full help can slip in after
        // these three lines.
        EXPECT_EQ(run.err,
                  c.first_line + u'\n' +
                      u"usage: ruskel-query [--config FILE] COMMAND [OPTIONS] [ARGUMENTS]\n"
                      u"'ruskel-query --help' lists the commands and options.\n"_s);
    }
    // A leap day is a day.
    const QueryRun leap =
        run_query(folder.path(), {u"calls"_s, u"JA1*"_s, u"--date"_s, u"2020-02-29"_s});
    // The run may still fail for other reasons, as the folder holds no log, so only the complaint
    // about the form of the date must be absent.
    EXPECT_FALSE(leap.err.contains(u"--date takes"_s)) << leap.err.toStdString();
}

// A city-code result line as the window lists it: the marks, the code, the deleted mark, the
// name (28 columns) and the reading.
QString city_line(const QString& marks, const QString& code, const QString& deleted,
                  const QString& name, int name_bytes, const QString& reading) {
    // The padding is worked out from the bytes of the name in code page 932, where such a
    // character takes two bytes and two columns. 札幌市 has 3 characters and 6 bytes, so 22 blanks
    // follow; the length of the QString would give 25. The deleted mark is also two columns wide,
    // hence the two blanks in its place.
    return marks + u' ' + code.leftJustified(6) + u' ' + (deleted.isEmpty() ? u"  "_s : deleted) +
           name + QString(28 - name_bytes, u' ') + u' ' + reading;
}

TEST_F(QueryFolder, CitySearchesPrintTheHeaderAndTheLinesOfTheCityWindow) {
    // With the default bands the first mark stands for all bands and the second for 50 MHz. No
    // contact is on 50 MHz, so the second mark is × in the lines below.
    const QStringList header{u"全周波数"_s, u"│┌50M"_s};
    const QString sapporo = city_line(u"□×"_s, u"0101"_s, {}, u"札幌市"_s, 6, u"さ"_s);
    // The county has no contact under its own code. It is marked because the town 01001A in it was
    // worked.
    const QString ishikari = city_line(u"□×"_s, u"01001"_s, {}, u"石狩郡"_s, 6, u"い"_s);
    const QString tobetsu = city_line(u"□×"_s, u"01001A"_s, {}, u"石狩郡当別町"_s, 12, u"と"_s);
    // The prefecture is cut from the names of the other places, but 東京都 stays in this one. No
    // contact has the code of this ward.
    const QString chiyoda = city_line(u"××"_s, u"100101"_s, {}, u"東京都千代田区"_s, 14, u"ち"_s);
    const QString yokohama = city_line(u"××"_s, u"1101"_s, u"＊"_s, u"横浜市"_s, 6, u"よ"_s);
    struct Case {
        QStringList arguments;
        QStringList lines;
    };
    // Full-width and lower-case keywords are brought to the form of the master first. An area
    // search uses only the first character, so 1xyz is area 1, and it lists the city before the
    // ward although its code is higher. A search without a hit prints its notice and exits with 0,
    // unlike calls.
    const std::vector<Case> cases{
        {{u"codes"_s, u"01*"_s}, header + QStringList{sapporo, ishikari, tobetsu}},
        {{u"codes"_s, u"０１００１ａ"_s}, header + QStringList{tobetsu}},
        {{u"codes"_s, u"9*"_s},
         header + QStringList{u"一致する都市Codeは見つかりませんでした。"_s}},
        {{u"codes"_s, u"01*"_s, u"--reading"_s, u"と"_s}, header + QStringList{tobetsu}},
        {{u"codes"_s, u"01*"_s, u"--classes"_s, u"01000"_s}, header + QStringList{ishikari}},
        {{u"area"_s, u"1xyz"_s}, header + QStringList{yokohama, chiyoda}},
        {{u"area"_s, u"1"_s, u"--deleted"_s, u"valid"_s}, header + QStringList{chiyoda}},
        {{u"area"_s, u"1"_s, u"--deleted"_s, u"deleted"_s}, header + QStringList{yokohama}},
        {{u"pref"_s, u"10"_s, u"--classes"_s, u"00100"_s}, header + QStringList{chiyoda}},
        {{u"codes"_s, u"0101"_s, u"--band1"_s, u"18"_s, u"--band2"_s, u"16"_s},
         {QString(), u"┌全周波数"_s, u"○"_s + sapporo.mid(2)}}, // column 2, second mark set
        {{u"codes"_s, u"01*"_s, u"--mode"_s, u"FM"_s, u"--band1"_s, u"11"_s},
         {u"144M"_s, u"│┌50M"_s, u"□"_s + sapporo.mid(1), u"×"_s + ishikari.mid(1),
          u"×"_s + tobetsu.mid(1)}},
        // Only the contact of 2002-06-15 counts, and its code is not in the master.
        {{u"codes"_s, u"0101"_s, u"--date-relation"_s, u"on"_s, u"--date"_s, u"2002-06-15"_s},
         header + QStringList{u"××"_s + sapporo.mid(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Each case gives all its conditions as options, and the folder has no state file, so the
        // cases do not depend on their order.
        const QueryRun run = run_query(m_folder.path(), c.arguments);
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out_lines(), c.lines);
    }
}

TEST_F(QueryFolder, CitySearchMessagesGoToStandardErrorWithExitOne) {
    struct Case {
        QStringList arguments;
        QString message;
    };
    // An area must start with an ASCII digit: the full-width ８ is refused, although codes accepts
    // full-width characters. Prefecture 48 and code 9999 are well formed but do not exist.
    const std::vector<Case> cases{
        {{u"codes"_s, QString()}, u"検索文字列が設定されていません。(421)"_s},
        {{u"area"_s, u"８"_s}, u"検索文字列の先頭を 0 ～ 9 に設定して下さい。(438)"_s},
        {{u"area"_s, u"x"_s}, u"検索文字列の先頭を 0 ～ 9 に設定して下さい。(438)"_s},
        {{u"pref"_s, u"48"_s}, u"ruskel-query: no prefecture 48 (prefectures are 1 to 47)"_s},
        {{u"work"_s, u"9999"_s}, u"ruskel-query: no city code 9999 in the master file"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QueryRun run = run_query(m_folder.path(), c.arguments);
        EXPECT_EQ(run.exit_code, 1);
        // Not even the two header lines are printed, so a script never gets a listing that belongs
        // to no search.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(run.err, c.message + u'\n');
    }
    const QueryRun bad =
        run_query(m_folder.path(), {u"codes"_s, u"01*"_s, u"--classes"_s, u"1111"_s});
    // Four digits where five are needed is a fault of the command line, so this ends with 64 and
    // not with the 1 of the cases above.
    EXPECT_EQ(bad.exit_code, 64);
    EXPECT_TRUE(bad.err.contains(u"--classes takes five digits"_s)) << bad.err.toStdString();
}

TEST_F(QueryFolder, WorkPrintsTheMarksAndModesOfOneCode) {
    struct Case {
        QStringList arguments;
        QStringList lines;
    };
    // A line of marks has 16 places, 15 bands and one for all of them, and the quotes make the
    // blanks at its ends visible. In the worked lines below 144 MHz is place 11: ten blanks, W,
    // four blanks, and W in place 16.
    const QString none = u"\""_s + QString(16, u' ') + u"\""_s;
    // The town's contact on 7 MHz marks the county too, and the mode appears as it was logged, cw.
    // The contact in 0101 has the fixture's default date, which the condition before 2002-01-01
    // takes in and after 2002-01-02 leaves out; then both lines and the list of modes are empty.
    const std::vector<Case> cases{
        // 144 MHz (slot 11) in FM; the ward 010105 is not in the master and marks nothing.
        {{u"work"_s, u"0101"_s}, {none, u"\"          W    W\""_s, u"FM/"_s}},
        {{u"work"_s, u"01001"_s}, {none, u"\"  W            W\""_s, u"cw/"_s}},
        {{u"work"_s, u"01001a"_s}, {none, u"\"  W            W\""_s, u"cw/"_s}},
        {{u"work"_s, u"0101"_s, u"--date-relation"_s, u"before"_s, u"--date"_s, u"2002-01-01"_s},
         {none, u"\"          W    W\""_s, u"FM/"_s}},
        {{u"work"_s, u"0101"_s, u"--date-relation"_s, u"after"_s, u"--date"_s, u"2002-01-02"_s},
         {none, none, QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QueryRun run = run_query(m_folder.path(), c.arguments);
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out_lines(), c.lines);
    }
}

} // namespace

TEST(QueryUsage, HelpAndVersionPrintOnStandardOutputAndExitZero) {
    ruskel::testing::TempFolder folder; // no HAMLOG files: neither request loads them
    struct Case {
        QStringList arguments;
        QString first_line;
    };
    // --help is obeyed after a complete command as well, and takes its place: the search is not
    // run.
    const std::vector<Case> cases{
        {{u"--help"_s}, u"usage: ruskel-query [--config FILE] COMMAND [OPTIONS] [ARGUMENTS]"_s},
        {{u"calls"_s, u"JA1*"_s, u"--help"_s},
         u"usage: ruskel-query [--config FILE] COMMAND [OPTIONS] [ARGUMENTS]"_s},
        {{u"--version"_s}, u"ruskel-query 1.4a"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QueryRun run = run_query(folder.path(), c.arguments);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        ASSERT_FALSE(run.out_lines().isEmpty());
        EXPECT_EQ(run.out_lines().first(), c.first_line);
    }
    // No state file is written either, so asking for help in some folder leaves no trace there.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

namespace {

// A log of 50,000 contacts in a folder of its own, written by the demo tool.
class LargeLogElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each of the tests, so each has its own log. The exit code counts only once
        // the process has finished, hence the order of the two assertions.
        QProcess demo;
        demo.start(QString::fromUtf8(RUSKEL_DEMO_BINARY),
                   {u"--contacts"_s, u"50000"_s, m_log.path()});
        ASSERT_TRUE(demo.waitForFinished(120000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }
    QByteArray config(const QString& capacity_line) const {
        // The key number is the count of lines so far plus one, which gives #01 for HAMLOG.DBS,
        // #02 for HAMLOG.DBR and #03 for HAMLOG.MAS; the order of the names therefore matters. The
        // capacity line must bring its own line end, or be empty to leave the key out.
        QString text;
        for (const QString& name : {u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s})
            text += u"#0"_s + QString::number(text.count(u'\n') + 1) + u':' + m_log.file(name) +
                    u"\r\n"_s;
        // The file is written in code page 932, the encoding of the program's own files, as a path
        // may hold Japanese characters.
        return ruskel::to_cp932(text + capacity_line);
    }
    ruskel::testing::TempFolder m_log;
    ruskel::testing::TempFolder m_start; // where the command is started
};

TEST_F(LargeLogElsewhere, LoadsWithKeyNinetyInTheConfiguration) {
    // The start folder holds nothing but this file, so the log can be found only through the paths
    // in it.
    m_start.write(u"RUSKEL.CFG"_s, config(u"#90:50000\r\n"_s));
    const QueryRun run = run_query(m_start.path(), {u"load"_s});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    ASSERT_FALSE(run.out_lines().isEmpty());
    EXPECT_EQ(run.out_lines()[0], u"qso_count 50000"_s);
    // The command leaves no state file in the folder it was started in, although the log lies
    // elsewhere.
    EXPECT_EQ(QDir(m_start.path()).entryList(QDir::Files), QStringList{u"RUSKEL.CFG"_s});
}

TEST_F(LargeLogElsewhere, ConfigurationNamedByTheOptionAndWithoutKeyNinety) {
    // Stored beside the log under another name, while the start folder is still empty: only
    // --config can lead to it.
    m_log.write(u"other.cfg"_s, config(u"#90:50000\r\n"_s));
    const QueryRun named =
        run_query(m_start.path(), {u"--config"_s, m_log.file(u"other.cfg"_s), u"load"_s});
    EXPECT_EQ(named.exit_code, 0) << named.err.toStdString();
    EXPECT_EQ(named.out_lines().value(0), u"qso_count 50000"_s);

    // The same paths without key 90, so the default limit of 10000 contacts applies and the log of
    // 50000 is refused as a whole, not cut to the first 10000.
    m_start.write(u"RUSKEL.CFG"_s, config(QString()));
    const QueryRun too_small = run_query(m_start.path(), {u"load"_s});
    EXPECT_EQ(too_small.exit_code, 2);
    EXPECT_TRUE(too_small.err.contains(u"最大処理個数[10000]を超えています。(012)"_s))
        << too_small.err.toStdString();
}

} // namespace

namespace {

// Award totals, the status filter and the confirmations list

const QStringList band_names{u"1.9M"_s, u"3.5M"_s, u"7M"_s,   u"10M"_s, u"14M"_s,  u"18M"_s,
                             u"21M"_s,  u"24M"_s,  u"28M"_s,  u"50M"_s, u"144M"_s, u"430M"_s,
                             u"1.2G"_s, u"2.4G"_s, u"5.6G"_s, u"all"_s};

// The CSV rows of a run, each of which must end with CR LF.
std::vector<QStringList> csv_rows(const QueryRun& run) {
    std::vector<QStringList> rows;
    for (const QString& line : run.out_lines()) {
        // The lines were split at the line feed, so the carriage return must still be the last
        // character. It is taken off before the split at commas. Quoted fields are not handled, so
        // this suits only tables whose values hold no comma.
        EXPECT_TRUE(line.endsWith(u'\r')) << line.toStdString();
        rows.push_back(line.chopped(1).split(u','));
    }
    return rows;
}

// The lines of a city-code listing after its two header lines.
QStringList listed_lines(const QueryRun& run) {
    // The two header lines are printed even when one band column is switched off, so the places
    // start at the third line in each listing.
    return run.out_lines().mid(2);
}

// The demo folder at 5,000 contacts, written once for the tests below.
class DemoFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Writing this log takes a while, so it is done once for the suite. The tests share the
        // folder and must only read from it, or the result of one would depend on another.
        s_folder = new ruskel::testing::TempFolder;
        QProcess demo;
        demo.start(QString::fromUtf8(RUSKEL_DEMO_BINARY),
                   {u"--contacts"_s, u"5000"_s, s_folder->path()});
        ASSERT_TRUE(demo.waitForFinished(120000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() {
        delete s_folder;
        // Cleared so that a later use of the folder fails at once instead of reaching a deleted
        // object.
        s_folder = nullptr;
    }
    static QueryRun query(const QStringList& arguments) {
        return run_query(s_folder->path(), arguments);
    }
    static ruskel::testing::TempFolder* s_folder;
};
ruskel::testing::TempFolder* DemoFolder::s_folder = nullptr;

// Numbers of places, or of prefectures. A confirmed place is also counted as worked, so confirmed
// is never the larger.
struct Counted {
    int worked = 0;
    int confirmed = 0;
};

// The counts of the first marks of a listing (default marks: □ worked, ■ confirmed); with
// prefectures, the prefectures (first two digits of the code) with a worked or confirmed place.
Counted count_marks(const QStringList& lines, bool prefectures) {
    Counted counted;
    QSet<QString> worked;
    QSet<QString> confirmed;
    for (const QString& line : lines) {
        // A confirmed place shows ■ only, so it has to be added to the worked ones here.
        const bool w = line.startsWith(u'□') || line.startsWith(u'■');
        const bool c = line.startsWith(u'■');
        // This position fits a listing with one band column, where a line is one mark, a blank and
        // the code: "□ 0101" gives 01. With two columns of marks the code starts one character
        // later, so callers must switch the second column off with --band2 18.
        const QString pref = line.mid(2, 2);
        if (w)
            worked.insert(pref);
        if (c)
            confirmed.insert(pref);
        counted.worked += w ? 1 : 0;
        counted.confirmed += c ? 1 : 0;
    }
    // The sets hold each prefecture once, however many of its places are marked.
    if (prefectures)
        return {static_cast<int>(worked.size()), static_cast<int>(confirmed.size())};
    return counted;
}

TEST_F(DemoFolder, TotalsEqualTheMarksOfTheCodeListingOnEveryBand) {
    // Each of the five digits switches one class on: city, county, ward, town and village in this
    // order. The name all stands for the row that counts them together.
    const std::vector<std::pair<QString, QString>> classes{
        {u"city"_s, u"10000"_s}, {u"county"_s, u"01000"_s},  {u"ward"_s, u"00100"_s},
        {u"town"_s, u"00010"_s}, {u"village"_s, u"00001"_s}, {u"all"_s, u"11111"_s}};
    // The comparison is repeated with a mode, the deleted filter and a date, since both commands
    // must apply the same conditions to the contacts and to the places.
    for (const QStringList& options :
         {QStringList{}, QStringList{u"--mode"_s, u"CW"_s, u"--deleted"_s, u"valid"_s},
          QStringList{u"--date-relation"_s, u"after"_s, u"--date"_s, u"2000-01-01"_s}}) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const QueryRun totals = query(QStringList{u"totals"_s, u"--format"_s, u"csv"_s} + options);
        ASSERT_EQ(totals.exit_code, 0) << totals.err.toStdString();
        const std::vector<QStringList> rows = csv_rows(totals);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], (QStringList{u"class"_s, u"band"_s, u"worked"_s, u"confirmed"_s}));
        std::map<std::pair<QString, QString>, Counted> table;
        for (size_t i = 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 4);
            table[{rows[i][0], rows[i][1]}] = {rows[i][2].toInt(), rows[i][3].toInt()};
        }
        // Seven classes, the six above and prefecture, on 16 bands, with the header: 113 rows. A
        // row given twice would be lost in the map, so the rows are counted here.
        EXPECT_EQ(rows.size(), 1 + 7 * 16u);
        int places_worked = 0;
        // The band number is the one --band1 takes, 1 for 1.9 MHz up to 16 for all bands, one more
        // than its index in the list of names.
        for (int n = 1; n <= 16; ++n) {
            const QString band = band_names[n - 1];
            for (const auto& [name, flags] : classes) {
                const QueryRun listing =
                    query(QStringList{u"codes"_s, u"*"_s, u"--band1"_s, QString::number(n),
                                      u"--band2"_s, u"18"_s, u"--classes"_s, flags} +
                          options);
                ASSERT_EQ(listing.exit_code, 0) << listing.err.toStdString();
                const QStringList lines = listed_lines(listing);
                const Counted marks = count_marks(lines, false);
                // Looked up with find so that a missing row stops the test. The square brackets
                // would add a row of zeros, which would agree with a listing without marks.
                const auto row = table.find({name, band});
                ASSERT_NE(row, table.end()) << name.toStdString() << " " << n;
                EXPECT_EQ(row->second.worked, marks.worked)
                    << name.toStdString() << " " << band.toStdString();
                EXPECT_EQ(row->second.confirmed, marks.confirmed)
                    << name.toStdString() << " " << band.toStdString();
                if (name == u"all"_s) {
                    // Prefectures are no class of the listing, so their number is taken from the
                    // lines of all classes together.
                    const Counted prefs = count_marks(lines, true);
                    const Counted& pref_row = table[{u"prefecture"_s, band}];
                    EXPECT_EQ(pref_row.worked, prefs.worked) << n;
                    EXPECT_EQ(pref_row.confirmed, prefs.confirmed) << n;
                    if (n == 16)
                        places_worked = marks.worked;
                }
            }
        }
        // If nothing were worked, all the comparisons above would hold between zeros and prove
        // nothing.
        EXPECT_GT(places_worked, 0); // the demo log does reach places
    }
}

TEST_F(DemoFolder, StatusKeepsTheLinesWhoseFirstMarkShowsIt) {
    // Each status is given as the set of first marks it lets through. not-confirmed takes in the
    // places not worked at all, and worked takes in the confirmed ones.
    const std::vector<std::pair<QString, QString>> statuses{{u"not-worked"_s, u"×"_s},
                                                            {u"not-confirmed"_s, u"×□"_s},
                                                            {u"worked"_s, u"□■"_s},
                                                            {u"confirmed"_s, u"■"_s},
                                                            {u"all"_s, u"×□■"_s}};
    for (const QStringList& search :
         {QStringList{u"codes"_s, u"*"_s}, QStringList{u"codes"_s, u"*"_s, u"--band1"_s, u"3"_s},
          QStringList{u"codes"_s, u"13*"_s, u"--band1"_s, u"10"_s, u"--mode"_s, u"SSB"_s},
          QStringList{u"pref"_s, u"1"_s}, QStringList{u"area"_s, u"8"_s}}) {
        // The unfiltered listing is the measure: the lines expected for each status are picked
        // from it by their first mark, in the same order, so the filter may drop lines but not
        // change them.
        const QueryRun all = query(search);
        ASSERT_EQ(all.exit_code, 0) << all.err.toStdString();
        for (const auto& [status, marks] : statuses) {
            SCOPED_TRACE((search.join(u' ') + u" --status "_s + status).toStdString());
            QStringList expected = all.out_lines().mid(0, 2);
            for (const QString& line : listed_lines(all))
                if (marks.contains(line.at(0)))
                    expected.append(line);
            // When no line passes, the command prints its notice under the header in place of the
            // list, still with exit code 0.
            if (expected.size() == 2)
                expected.append(u"一致する都市Codeは見つかりませんでした。"_s);
            const QueryRun filtered = query(search + QStringList{u"--status"_s, status});
            EXPECT_EQ(filtered.exit_code, 0) << filtered.err.toStdString();
            EXPECT_EQ(filtered.out_lines(), expected);
            if (status == u"not-worked"_s) {
                // Two header lines and the notice make three, so a larger number proves that real
                // places were compared.
                EXPECT_GT(expected.size(), 3); // each case has places not worked
            }
        }
    }
    // Band column 1 shows no band: nothing to judge.
    const QueryRun frame =
        query({u"codes"_s, u"*"_s, u"--band1"_s, u"17"_s, u"--status"_s, u"confirmed"_s});
    // Refused as a bad command line, because an empty listing would look as if no place were
    // confirmed.
    EXPECT_EQ(frame.exit_code, 64);
    EXPECT_TRUE(frame.err.contains(u"--status"_s)) << frame.err.toStdString();
    EXPECT_TRUE(frame.out.isEmpty());
}

// With the relation 無条件 in force a date changes nothing, and a user who gave one meant a search
// by it: the run is refused and says why, whether the relation was given or came from the state.
TEST_F(QueryFolder, ADateWithoutEffectIsRefused) {
    const QString why =
        u"ruskel-query: --date 2002-06-15 has no effect: the date relation in "
        u"force is any (無条件); give --date-relation before, on or after with it"_s;
    // The relation is left at its default in the first and third case and given as any in the
    // second. The folder has no state file that could set another one.
    for (const QStringList& arguments :
         {QStringList{u"calls"_s, u"*"_s, u"--date"_s, u"2002-06-15"_s},
          QStringList{u"calls"_s, u"*"_s, u"--date-relation"_s, u"any"_s, u"--date"_s,
                      u"2002-06-15"_s},
          QStringList{u"work"_s, u"0101"_s, u"--date"_s, u"2002-06-15"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QueryRun run = run_query(m_folder.path(), arguments);
        EXPECT_EQ(run.exit_code, 64);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(why + u'\n')) << run.err.toStdString();
    }
    // The same date with a relation that uses it is accepted, so it is the missing effect that is
    // refused and not the option.
    const QueryRun counted = run_query(m_folder.path(), {u"calls"_s, u"*"_s, u"--date-relation"_s,
                                                         u"on"_s, u"--date"_s, u"2002-06-15"_s});
    EXPECT_EQ(counted.exit_code, 0) << counted.err.toStdString();
}

TEST_F(QueryFolder, NewOptionsAreRefusedWhereTheyDoNotBelong) {
    // Two kinds of mistake: an option given to a command that does not take it, such as --status
    // with totals, and a value the command does not know, such as the format adi for totals. For
    // --band 17 and 0 lie just outside the numbers 1 to 16.
    const std::vector<QStringList> cases{
        {u"codes"_s, u"*"_s, u"--format"_s, u"csv"_s},
        {u"totals"_s, u"--format"_s, u"adi"_s},
        {u"export"_s, u"--format"_s, u"text"_s},
        {u"confirmations"_s, u"--format"_s, u"xml"_s},
        {u"codes"_s, u"*"_s, u"--status"_s, u"unworked"_s},
        {u"totals"_s, u"--status"_s, u"worked"_s},
        {u"calls"_s, u"JA1*"_s, u"--status"_s, u"worked"_s},
        {u"confirmations"_s, u"--band"_s, u"17"_s},
        {u"confirmations"_s, u"--band"_s, u"0"_s},
        {u"totals"_s, u"--band"_s, u"3"_s},
        {u"totals"_s, u"extra"_s},
    };
    for (const QStringList& arguments : cases) {
        // The folder holds a good log, so a command that ignored the wrong option would print
        // something and be caught by the two checks.
        const QueryRun run = run_query(m_folder.path(), arguments);
        EXPECT_EQ(run.exit_code, 64) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << arguments.join(u' ').toStdString();
    }
}

TEST(QueryConfirmations, PrintTheEarliestConfirmingContactOfEachPlace) {
    ruskel::testing::TempFolder folder;
    std::vector<QsoFixture> qsos{
        contact(u"JA1AAA"_s, u"0101"_s, {705000, 1}, u"CW"_s),
        contact(u"JA1BBB"_s, u"0101"_s, {142000, 2}, u"SSB"_s),
        contact(u"JA1CCC"_s, u"0101"_s, {705000, 1}, u"CW"_s),
        contact(u"JA1DDD"_s, u"01001A"_s, {705000, 1}, u"CW"_s),
    };
    // The order in the log, the dates and the confirmations are set against each other, so that
    // taking the first contact logged, or the earliest without regard to its card, gives a wrong
    // call.
    qsos[0].on(2005, 3, 1).at(10, 0, false);
    qsos[1].on(2002, 1, 1).at(10, 0, false); // earlier than JA1AAA, logged after it
    qsos[2].on(1998, 1, 1).at(10, 0, false); // earlier still, but not confirmed
    qsos[3].on(2003, 5, 5).at(1, 30, true);
    // Contact 2, JA1CCC, is left out on purpose: it is the earliest in 0101 but brings no
    // confirmation.
    for (size_t i : {0u, 1u, 3u})
        qsos[i].qsl_rcvd = u"*"_s;
    ASSERT_TRUE(ruskel::fixture::write_folder(folder.path(), qsos, small_master()));

    const QueryRun csv = run_query(folder.path(), {u"confirmations"_s, u"--format"_s, u"csv"_s});
    EXPECT_EQ(csv.exit_code, 0) << csv.err.toStdString();
    // The one contact with the town 01001A confirms the county 01001 as well, so JA1DDD appears
    // twice. The rows are in the order of the codes as text, where 01001 comes before 0101, and
    // each time keeps the J or U of its contact and is not converted.
    EXPECT_EQ(csv.out, u"code,name,call,date,time,band,mode\r\n"
                       "01001,石狩郡,JA1DDD,2003-05-05,01:30U,7M,CW\r\n"
                       "01001A,石狩郡当別町,JA1DDD,2003-05-05,01:30U,7M,CW\r\n"
                       "0101,札幌市,JA1BBB,2002-01-01,10:00J,14M,SSB\r\n"_s);

    const QueryRun on_7m = run_query(
        folder.path(), {u"confirmations"_s, u"--band"_s, u"3"_s, u"--classes"_s, u"10000"_s});
    EXPECT_EQ(on_7m.exit_code, 0) << on_7m.err.toStdString();
    // On 7 MHz the contact of JA1BBB on 14 MHz no longer counts, so the place goes to JA1AAA of
    // 2005. The class filter drops the county and the town, which leaves the header and one place.
    ASSERT_EQ(on_7m.out_lines().size(), 2);
    EXPECT_TRUE(on_7m.out_lines()[0].startsWith(u"code   name"_s)) << on_7m.out.toStdString();
    EXPECT_TRUE(on_7m.out_lines()[1].startsWith(u"0101   札幌市"_s));
    EXPECT_TRUE(on_7m.out_lines()[1].contains(u"JA1AAA      2005-03-01 10:00J 7M   CW"_s))
        << on_7m.out_lines()[1].toStdString();

    const QueryRun in_fm = run_query(folder.path(), {u"confirmations"_s, u"--mode"_s, u"FM"_s});
    // Nothing confirmed is a search without a hit, so the exit code is 1, while the header is
    // still printed.
    EXPECT_EQ(in_fm.exit_code, 1);
    EXPECT_EQ(in_fm.out_lines().size(), 1); // the header alone
}

TEST_F(QueryFolder, TotalsTextIsAnAlignedTable) {
    const QueryRun run = run_query(m_folder.path(), {u"totals"_s, u"--classes"_s, u"10100"_s});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QStringList lines = run.out_lines();
    // Only two classes were asked for, but the rows for all and prefecture are printed with them:
    // four groups of 16 bands and the header make 65 lines.
    ASSERT_EQ(lines.size(), 1 + 4 * 16); // city, ward, all, prefecture
    EXPECT_EQ(lines[0], u"class      band worked confirmed"_s);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), lines[0].size()) << line.toStdString();
    // The bands run within each class, from 1.9M to all, so the first row is the lowest band of
    // the first class and the last row is all bands of the prefectures.
    EXPECT_TRUE(lines[1].startsWith(u"city       1.9M"_s));
    EXPECT_TRUE(lines.last().startsWith(u"prefecture all "_s));
}

} // namespace
