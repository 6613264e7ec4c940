// SPDX-License-Identifier: MIT
#include "settings/state_file.h"

#include "app/settings_files.h"

#include "support/temp_folder.h"
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Checks the state file from its bytes to its recovery after damage. A State bundles the values
// that the file keeps and hands them out in two forms: a source, from which state_file_bytes
// builds the 25 lines, and targets, into which read_state_file and default_setting write. The
// tests write a file through write_state_file or build a damaged one by changing single lines of a
// good one, read it back and compare both the outcome and the values. The title decides whether a
// file is accepted.
const QString title = u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s;
// Passed in as the default search date, so the results do not depend on the clock.
const QString today = u"2026-12-20"_s;

// The state a run keeps, with everything the file holds.
struct State {
    FormLayout layout;
    // Not part of source(): the file holds 1 in this place even when the flag of the written state
    // is 0.
    int16_t first_run_done = 0;
    SearchConditions conditions;
    int16_t pref_index = 0;
    QString reading_initial;
    int16_t log_visible = 0;

    // Reading through the result changes this State, so the State has to outlive it. The order of
    // the initialisers matters: several members are plain 16-bit numbers, and swapping two of them
    // would still compile.
    StateFileTargets targets() {
        return StateFileTargets{layout,     first_run_done,  conditions,
                                pref_index, reading_initial, log_visible};
    }
    StateFileSource source() const {
        return StateFileSource{layout, conditions, pref_index, reading_initial, log_visible};
    }
};

// A state unlike the defaults in every value.
State used_state() {
    State s;
    // Each window and each column gets its own value, so that swapped rows or columns show: window
    // 3 has 300, -360, 2003 and 6003. The left edges are negative to cover the sign.
    for (int w = 1; w <= window_count; ++w) {
        FormLayoutRow& row = s.layout.row(w);
        row.top = static_cast<int16_t>(100 * w);
        row.left = static_cast<int16_t>(-120 * w);
        row.height = static_cast<int16_t>(2000 + w);
        row.width = static_cast<int16_t>(6000 + w);
    }
    s.conditions.city_search_method = CitySearchMethod::by_area;
    s.conditions.call_search_item = SearchItem::grid_locator;
    s.conditions.date_relation = DateRelation::on_or_before;
    s.conditions.band_digit1 = 5;
    // Zero is a stored value like any other here; the default would be 10.
    s.conditions.band_digit2 = 0;
    s.conditions.city_class = {1, 0, 1, 0, 1};
    s.conditions.deleted_city_select = DeletedCitySelect::deleted;
    s.conditions.search_date = u"2002-06-15"_s;
    s.reading_initial = u"さ"_s;
    s.conditions.mode_filter = u"CW, RTTY"_s; // a typed mode text with a comma comes back whole
    s.pref_index = 47;
    s.log_visible = 1;
    return s;
}

// The CR LF after the last line leaves one empty piece at the end, so a full file gives 26 pieces.
// Joining them again with CR LF restores the file exactly.
QStringList lines_of(const QByteArray& bytes) {
    return from_cp932(bytes).split(u"\r\n"_s);
}

TEST(StateFileBytes, TwentyFiveLinesInTheirFormat) {
    State defaults;
    default_setting(defaults.targets(), today, 10);
    const QStringList lines = lines_of(state_file_bytes(title, defaults.source()));
    ASSERT_EQ(lines.size(), 26); // 25 lines, each ended by CR LF
    EXPECT_EQ(lines[0], title);
    EXPECT_EQ(lines[1], u" 0 , 0 , 3390 , 7275 "_s);
    // Each number has a place for the sign, its digits and a blank: 3 + 3 + 6 + 6 characters, and
    // three commas make 21.
    EXPECT_EQ(lines[1].size(), 21);
    EXPECT_EQ(lines[2], u" 0 , 7275 , 2925 , 7275 "_s);
    EXPECT_EQ(lines[3], u" 3390 , 6120 , 3675 , 5415 "_s);
    EXPECT_EQ(lines[4], u" 3390 , 0 , 3735 , 6120 "_s);
    EXPECT_EQ(lines[5], u" 0 , 0 , 1464 , 5112 "_s);
    // The first-run flag is the one number without a blank after it.
    EXPECT_EQ(lines[6], u" 1"_s);
    // Pieces 7 to 18, one number to a line. Piece 8 is the search item and piece 9 the date
    // relation, where 4 stands for any date.
    const QStringList numbers{u" 0 "_s, u" 1 "_s, u" 4 "_s, u" 16 "_s, u" 10 "_s, u" 10 "_s,
                              u" 1 "_s, u" 1 "_s, u" 1 "_s, u" 1 "_s,  u" 1 "_s,  u" 1 "_s};
    EXPECT_EQ(lines.mid(7, 12), numbers);
    EXPECT_EQ(lines[19], today);
    EXPECT_EQ(lines[20], u"全読"_s);
    EXPECT_EQ(lines[21], u"全ﾓｰﾄﾞ"_s);
    EXPECT_EQ(lines[22], u" 0 "_s);
    // Pieces 23 and 24 are the two empty lines that close the file; piece 25 is only what follows
    // the last CR LF.
    EXPECT_EQ(lines[23], QString());
    EXPECT_EQ(lines[24], QString());
    EXPECT_EQ(lines[25], QString());
    // Code page 932 on disk: "全読" is four bytes.
    EXPECT_TRUE(state_file_bytes(title, defaults.source()).contains("\x91\x53\x93\xc7"));
}

TEST(StateFile, WrittenAndReadBackWhole) {
    TempFolder folder;
    const State written = used_state();
    ASSERT_TRUE(
        write_state_file(folder.file(u"RUSKEL.INI"_s), state_file_bytes(title, written.source())));
    // The sign of -120 takes the place of the leading blank, so no blank stands between the comma
    // and the number.
    EXPECT_TRUE(
        lines_of(state_file_bytes(title, written.source()))[1].startsWith(u" 100 ,-120 ,"_s));

    State read;
    read.layout.row(1).group_font(1) = u"Courier"_s; // fonts never come from this file
    EXPECT_EQ(read_state_file(folder.file(u"RUSKEL.INI"_s), title, read.targets(), today, 10),
              StateFileRead::read);
    for (int w = 1; w <= window_count; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(read.layout.row(w).top, written.layout.row(w).top);
        EXPECT_EQ(read.layout.row(w).left, written.layout.row(w).left);
        EXPECT_EQ(read.layout.row(w).height, written.layout.row(w).height);
        EXPECT_EQ(read.layout.row(w).width, written.layout.row(w).width);
    }
    EXPECT_EQ(read.layout.row(1).left, -120);
    EXPECT_EQ(read.layout.row(1).group_font(1), u"Courier"_s);
    // The written state had 0 here; having read a state file is what sets the flag.
    EXPECT_EQ(read.first_run_done, 1);
    const SearchConditions& c = read.conditions;
    EXPECT_EQ(c.city_search_method, CitySearchMethod::by_area);
    EXPECT_EQ(to_number(c.call_search_item), 3);
    EXPECT_EQ(c.date_relation, DateRelation::on_or_before);
    EXPECT_EQ(c.band_digit1, 5);
    EXPECT_EQ(c.band_digit2, 0);
    EXPECT_EQ(c.city_class, (std::array<int16_t, 5>{1, 0, 1, 0, 1}));
    EXPECT_EQ(c.deleted_city_select, DeletedCitySelect::deleted);
    EXPECT_EQ(c.search_date, u"2002-06-15"_s);
    EXPECT_EQ(c.mode_filter, u"CW, RTTY"_s);
    EXPECT_EQ(read.reading_initial, u"さ"_s);
    EXPECT_EQ(read.pref_index, 47);
    EXPECT_EQ(read.log_visible, 1);
}

TEST(StateFile, FilesThatAreNotReadToTheEndGiveTheDefaults) {
    const QStringList good = lines_of(state_file_bytes(title, used_state().source()));
    // A complete list ends in an empty piece and so gets its last CR LF back; a list cut with mid
    // ends without a line break.
    const auto joined = [](const QStringList& l) { return to_cp932(l.join(u"\r\n"_s)); };
    struct Case {
        const char* name;
        // Tells a missing file from an empty one, although both must give the outcome missing.
        std::optional<QByteArray> file; // empty: no file at all
        StateFileRead outcome;
        int16_t first_run_done;
    };
    QStringList other_case = good;
    other_case[0] = u"RUSKEL BROWSER / ruskel.exe ver.1.4A"_s;
    QStringList other_version = good;
    other_version[0] = u"Ruskel Browser / RUSKEL.EXE Ver.1.3"_s;
    QStringList text_for_number = good;
    text_for_number[8] = u" abc "_s;
    QStringList beyond_16_bits = good;
    // 40000 lies above 32767, the largest value of a 16-bit coordinate, and must break the file
    // instead of wrapping to a negative place.
    beyond_16_bits[1] = u" 40000 , 0 , 3390 , 7275 "_s;
    const std::vector<Case> cases{
        {"missing", std::nullopt, StateFileRead::missing, 0},
        {"empty", QByteArray(), StateFileRead::missing, 0},
        {"line 1 differing only in case", joined(other_case), StateFileRead::read, 1},
        {"another version", joined(other_version), StateFileRead::other_version, 0},
        {"cut after line 10", joined(good.mid(0, 10)), StateFileRead::broken, 1},
        {"cut inside the window rows", joined(good.mid(0, 4)), StateFileRead::broken, 0},
        {"a text where a number belongs", joined(text_for_number), StateFileRead::broken, 1},
        {"a number beyond 16 bits", joined(beyond_16_bits), StateFileRead::broken, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.file)
            folder.write(u"RUSKEL.INI"_s, *c.file);
        State s;
        // Font sizes are not in the file, so this value must survive both a good reading and a
        // return to the defaults.
        s.layout.row(2).group_size(2) = 11;
        EXPECT_EQ(read_state_file(folder.file(u"RUSKEL.INI"_s), title, s.targets(), today, 10),
                  c.outcome);
        EXPECT_EQ(s.first_run_done, c.first_run_done);
        if (c.outcome == StateFileRead::read) {
            EXPECT_EQ(s.conditions.mode_filter, u"CW, RTTY"_s);
            continue;
        }
        // Every value read before the failure is back at its default.
        EXPECT_EQ(s.layout.row(1).height, 3390);
        EXPECT_EQ(s.layout.row(2).left, 7275);
        EXPECT_EQ(s.layout.row(3).top, 3390);
        EXPECT_EQ(s.layout.row(5).width, 5112);
        EXPECT_EQ(s.layout.row(2).group_size(2), 11);
        EXPECT_EQ(to_number(s.conditions.call_search_item), 1);
        EXPECT_EQ(s.conditions.date_relation, DateRelation::any_date);
        EXPECT_EQ(s.conditions.band_digit1, 16);
        EXPECT_EQ(s.conditions.search_date, today);
        EXPECT_EQ(s.conditions.mode_filter, u"全ﾓｰﾄﾞ"_s);
        EXPECT_EQ(s.pref_index, 10);
        EXPECT_EQ(s.reading_initial, u"全読"_s);
        EXPECT_EQ(s.log_visible, 0); // the last value: never reached
    }
}

// A number is a sign or none, then digits with a decimal point or none (or a point and
// digits), blanks around it; anything else breaks the file.
TEST(StateFile, NumbersInEveryFormTheFileMayHold) {
    const QStringList good = lines_of(state_file_bytes(title, used_state().source()));
    struct Case {
        QString field;
        std::optional<int16_t> top; // none: the file is broken
    };
    // Fractions are rounded to the nearest whole number: 12.6 gives 13 and .4 gives 0. Leading
    // zeros do not mean octal, so 0042 is 42. A sign or a point without a digit is no number, and
    // neither are full-width digits.
    const std::vector<Case> cases{
        {u" 42 "_s, 42},
        {u"+7"_s, 7},
        {u"-3"_s, -3},
        {u"12."_s, 12},
        {u".4"_s, 0},
        {u"  12.6\t"_s, 13},
        {u"0042"_s, 42},
        {u""_s, std::nullopt},
        {u"+"_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u"-."_s, std::nullopt},
        {u"1e3"_s, std::nullopt},
        {u"1.2.3"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
        {u"1 2"_s, std::nullopt},
        {u"0x10"_s, std::nullopt},
        {u"１２"_s, std::nullopt},
        {u"12-"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        QStringList lines = good;
        // Replaces only what stands before the first comma. With " 42 " the line becomes " 42
        // ,-120 , 2001 , 6001 ", and the unchanged -120 is checked below to show that the next
        // field is still found.
        lines[1] = c.field + lines[1].mid(lines[1].indexOf(u','));
        TempFolder folder;
        folder.write(u"RUSKEL.INI"_s, to_cp932(lines.join(u"\r\n"_s)));
        State s;
        const StateFileRead read =
            read_state_file(folder.file(u"RUSKEL.INI"_s), title, s.targets(), today, 10);
        if (c.top) {
            // The outcome is compared as well as the value, since .4 and a broken file both leave
            // 0 as the top edge.
            EXPECT_EQ(read, StateFileRead::read);
            EXPECT_EQ(s.layout.row(1).top, *c.top);
            EXPECT_EQ(s.layout.row(1).left, -120);
        } else {
            EXPECT_EQ(read, StateFileRead::broken);
            EXPECT_EQ(s.layout.row(1).top, 0);
        }
    }
}

// A file larger than any state file, and a number too long to hold: damaged files, the
// defaults apply.
TEST(StateFile, AnOversizedFileAndAnOverlongNumberGiveTheDefaults) {
    TempFolder folder;
    const QString ini = folder.file(u"RUSKEL.INI"_s);
    const QByteArray good = state_file_bytes(title, used_state().source());
    // The file starts with a complete good state, so only its size can be the reason for the
    // refusal. Since the line breaks alone reach the bound, the sum exceeds it whatever the length
    // of the good part.
    folder.write(u"RUSKEL.INI"_s, good + QByteArray(largest_settings_file, '\n'));
    State big;
    EXPECT_EQ(read_state_file(ini, title, big.targets(), today, 10), StateFileRead::too_large);
    EXPECT_EQ(to_number(big.conditions.call_search_item), 1);
    // Still 0, so the size is judged before any value is taken from the file.
    EXPECT_EQ(big.first_run_done, 0);

    // Line 9, the search item, as a number of 400 digits.
    QStringList text = lines_of(good);
    // 400 digits exceed even the range of a double, about 309 digits, so this is a number that
    // cannot be converted at all, not just one too large for 16 bits.
    text[8] = u" "_s + QString(400, u'7') + u" "_s;
    folder.write(u"RUSKEL.INI"_s, to_cp932(text.join(u"\r\n"_s)));
    State overlong;
    EXPECT_EQ(read_state_file(ini, title, overlong.targets(), today, 10), StateFileRead::broken);
    EXPECT_EQ(to_number(overlong.conditions.call_search_item), 1);
    EXPECT_EQ(overlong.conditions.date_relation, DateRelation::any_date);
}

// A settings file is read whole up to one byte past the bound, however its length lies
// against the room the reading starts with.
TEST(ReadSettingsBytes, GivesTheFileUpToOneBytePastTheBound) {
    TempFolder folder;
    const QString path = folder.file(u"RUSKEL.INI"_s);
    // The sizes cover an empty file, a short one, one byte past 16384, a length of many blocks,
    // and the bound itself with lengths just and well above it.
    for (const qint64 size :
         {qint64{0}, qint64{11}, qint64{16385}, qint64{200000}, largest_settings_file,
          largest_settings_file + 1, largest_settings_file + 4096}) {
        SCOPED_TRACE(size);
        QByteArray content(size, Qt::Uninitialized);
        // The pattern repeats every 23 bytes, which does not divide a power of two, so a block
        // that was lost, doubled or misplaced changes the content.
        for (qint64 i = 0; i < size; ++i)
            content[i] = static_cast<char>('a' + i % 23);
        folder.write(u"RUSKEL.INI"_s, content);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // Up to one byte past the bound the whole file comes back, and a longer one is cut there.
        // That one extra byte lets a caller tell a file that is too large from one that just fits.
        EXPECT_EQ(read_settings_bytes(file), content.left(largest_settings_file + 1));
        EXPECT_EQ(file.error(), QFileDevice::NoError);
    }

    // A file that grew after it was opened is read as it is now.
    folder.write(u"RUSKEL.INI"_s, "#90:10000\r\n");
    QFile file(path);
    // Opened while the file holds 11 bytes. The reading must go on to the real end and return
    // 300011 bytes, not stop at a length learned earlier.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    const QByteArray more(300000, 'x');
    ASSERT_EQ(writer.write(more), more.size());
    // Closing flushes the writer's buffer; without it the reading could miss the end of the added
    // bytes.
    writer.close();
    EXPECT_EQ(read_settings_bytes(file), QByteArray("#90:10000\r\n") + more);
}

TEST(StateFile, AFailedWriteKeepsTheEarlierFile) {
    TempFolder folder;
    const QString ini = folder.file(u"RUSKEL.INI"_s);
    const QByteArray earlier = state_file_bytes(title, used_state().source());
    ASSERT_TRUE(write_state_file(ini, earlier));
    State other;
    // The second state has to differ from the first, or the comparison at the end could not tell
    // whether the file was replaced.
    default_setting(other.targets(), today, 10);
    // The device fails after the bytes went in, as a full disk would.
    FileWriteOptions full_disk;
    // The hook is asked at each step and returns an error number, or 0 to let the step go on; here
    // only the sync fails.
    full_disk.fail_at = [](WriteStep step) { return step == WriteStep::sync ? ENOSPC : 0; };
    const bool written =
        write_state_file(ini, state_file_bytes(title, other.source()), full_disk).ok();
    EXPECT_FALSE(written);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"RUSKEL.INI"_s});
}

TEST(StateFile, AFolderThatCannotTakeTheFileIsNotAnError) {
    TempFolder folder;
    // The folder "gone" does not exist. The call reports the failure through its result, and the
    // next check shows that it did not create the folder to make room for the file.
    EXPECT_FALSE(write_state_file(folder.file(u"gone/RUSKEL.INI"_s), "x"));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(DefaultSetting, LeavesTheFirstRunFlagTheLogFlagAndTheFontsAlone) {
    State s = used_state();
    // The used state leaves this flag at 0, so it is set by hand to make a reset visible.
    s.first_run_done = 1;
    s.layout.row(4).group_font(3) = u"Courier"_s;
    default_setting(s.targets(), today, 10);
    EXPECT_EQ(s.first_run_done, 1);
    EXPECT_EQ(s.log_visible, 1);
    EXPECT_EQ(s.layout.row(4).group_font(3), u"Courier"_s);
    // The row is reset only in part: the height goes from 2004 to the default 3735 while the font
    // name in the same row stays.
    EXPECT_EQ(s.layout.row(4).height, 3735);
    EXPECT_EQ(s.conditions.city_class, (std::array<int16_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(s.conditions.deleted_city_select, DeletedCitySelect::all);
    EXPECT_EQ(s.conditions.city_search_method, CitySearchMethod::by_code);
    EXPECT_EQ(s.conditions.band_digit2, 10);
}

} // namespace
} // namespace ruskel::testing
