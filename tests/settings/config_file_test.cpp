// SPDX-License-Identifier: MIT
#include "settings/config_file.h"
#include "settings/state_file.h"

#include "settings/data_paths.h"
#include "support/message_number.h"
#include "support/temp_folder.h"
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// QString becomes UTF-8 here so that gtest prints a failing value as readable text. The plain
// literals it is compared with, Japanese ones included, have to be UTF-8 as well.
std::string shown(const QString& text) {
    return text.toStdString();
}

TEST(SplitCfgLine, FormKeyAndValue) {
    // A key of 0 in this table stands for a line without a usable key, whatever the reason.
    struct Case {
        QString line;
        int16_t key;
        QString value;
    };
    // The first character picks how the value is cut: # takes all that follows the colon, $
    // exactly twelve characters, % a single one. In the second row the twelve characters end
    // inside the file name, after "D:\HAMLOG\HA". The two places of the key may hold a blank on
    // either side of one digit.
    const std::vector<Case> cases{
        {u"#01:D:\\HAMLOG\\HAMLOG.DBS"_s, 1, u"D:\\HAMLOG\\HAMLOG.DBS"_s},
        {u"$01:D:\\HAMLOG\\HAMLOG.DBS"_s, 1, u"D:\\HAMLOG\\HA"_s}, // characters 5 to 16
        {u"$01:ab"_s, 1, u"ab          "_s},                       // padded to 12
        {u"%22:12"_s, 22, u"1"_s},                                 // character 5 alone
        {u"X01:anything"_s, 1, QString()},                         // unknown form: empty value
        {u"#01: /a b "_s, 1, u" /a b "_s},                         // blanks kept
        {u"#1 :x"_s, 1, u"x"_s},
        {u"# 1:x"_s, 1, u"x"_s},
        {u"#22"_s, 0, QString()},   // shorter than five characters
        {u"#22:"_s, 0, QString()},  // likewise
        {u"#22-8"_s, 0, QString()}, // no colon at position 4
        {u"#ab:x"_s, 0, QString()}, // no number
        {u"#-1:x"_s, 0, QString()}, // a key below 1
        {u"#00:x"_s, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(c.line));
        const CfgLine split = split_cfg_line(c.line);
        // Zero and negative keys are folded to 0, so the row "#-1:x" passes whether the split
        // hands back -1 or 0. Callers may rely only on the key not being positive.
        EXPECT_EQ(split.key <= 0 ? 0 : split.key, c.key);
        // Without a usable key the value is left unchecked, as the split promises nothing about
        // it.
        if (c.key > 0) {
            EXPECT_EQ(shown(split.value), shown(c.value));
        }
    }
}

// The values read_cfg may change, at their built-in defaults.
struct Configured {
    DataPaths paths = default_paths(u"/log"_s);
    FontList fonts = built_in_fonts();
    StatusMarks marks = default_status_marks();
    FormLayout layout;
    int16_t detail_label_offset = 0;
    int32_t qso_capacity = 0;
    std::array<int16_t, 6> list_capacity{};
    QString report;
    int16_t report_number = 0;

    // Members are initialised in the order of their declaration before this body runs, so fonts is
    // already filled when the default font name is taken from it.
    Configured() { reset_form_layout(layout, fonts[default_font_number]); }
    // read_cfg writes its results through this bundle into the members here, so the object has to
    // outlive the call. The entries are positional and must keep the order ConfigTargets declares.
    ConfigTargets targets() {
        return ConfigTargets{paths,        fonts,        marks, layout, detail_label_offset,
                             qso_capacity, list_capacity};
    }
    // Window and font group are both counted from 1: size(1, 1) is what key 22 sets, size(1, 2)
    // what key 24 sets.
    int16_t size(int w, int g) const { return layout.row(w).group_size(g); }
    const QString& font(int w, int g) const { return layout.row(w).group_font(g); }
};

// The text goes through a real file in code page 932, so each case covers decoding and line
// splitting too. Every call starts from fresh defaults, and the temporary folder is needed only
// until read_cfg returns.
Configured read_text(const QString& text) {
    TempFolder folder;
    folder.write(u"RUSKEL.CFG"_s, to_cp932(text));
    Configured c;
    const Result<> read = read_cfg(folder.file(u"RUSKEL.CFG"_s), c.targets());
    // Both are copied on success as well; a clean read is expected to leave the report empty.
    c.report = read.message();
    c.report_number = read.message_number();
    return c;
}

// The first number is how many fonts the list holds when the line is met, the second the rejected
// value. With the five built-in fonts and "#21:6" that makes 5 and 6.
QString report_030(int count, const QString& value) {
    return u"ﾌｫﾝﾄ番号最大 ["_s + QString::number(count) + u"]に対してﾌｫﾝﾄ番号 ["_s + value +
           u"]\r\nが設定されました。(030)"_s;
}

// Key 65 shares this text, although its own limits differ: -101 is reported, while -100 and 200
// are accepted.
QString report_031(const QString& value) {
    return u"ﾌｫﾝﾄｻｲｽﾞ範囲 [1～50]に対してﾌｫﾝﾄｻｲｽﾞ ["_s + value + u"]\r\nが設定されました。(031)"_s;
}

// Every line ends in CR LF, the last one too. A case about other line ends has to write its text
// out itself.
QString lines(const QStringList& l) {
    return l.join(u"\r\n"_s) + u"\r\n"_s;
}

TEST(ReadCfg, EdgeCasesOfTheFile) {
    // The default font of a group, expected wherever a line must not take effect. Some checks
    // capture it by reference, so it has to live as long as the table.
    const QString gothic = u"ＭＳ ゴシック"_s;
    struct Case {
        const char* name;
        QString text;
        QString report; // empty: read without a report
        // May be null where the report alone matters; the loop tests for that before calling.
        std::function<void(const Configured&)> check;
    };
    const std::vector<Case> cases{
        {"a whole path",
         lines({u"#01:D:\\HAMLOG\\HAMLOG.DBS"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(shown(c.paths.dbs_path), "D:\\HAMLOG\\HAMLOG.DBS"); }},
        {"twelve characters of it",
         lines({u"$01:D:\\HAMLOG\\HAMLOG.DBS"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(shown(c.paths.dbs_path), "D:\\HAMLOG\\HA"); }},
        {"paths of the other files, Japanese in code page 932",
         lines({u"#02:/home/局/HAMLOG.DBR"_s, u"#03:/home/局/HAMLOG.MST"_s}),
         {},
         [](const Configured& c) {
             EXPECT_EQ(shown(c.paths.dbr_path), "/home/局/HAMLOG.DBR");
             EXPECT_EQ(shown(c.paths.mas_path), "/home/局/HAMLOG.MST");
             // No line with key 1 was given, so this path keeps its default from the /log folder.
             EXPECT_EQ(shown(c.paths.dbs_path), "/log/HAMLOG.DBS");
         }},
        {"%22:9", lines({u"%22:9"_s}), {}, [](const Configured& c) { EXPECT_EQ(c.size(1, 1), 9); }},
        {"%22:12 takes one character",
         lines({u"%22:12"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(c.size(1, 1), 1); }},
        {"X01 empties the path",
         lines({u"X01:anything"_s}),
         {},
         [](const Configured& c) { EXPECT_TRUE(c.paths.dbs_path.isEmpty()); }},
        {"#12 before #21:6",
         lines({u"#12:Courier"_s, u"#21:6"_s}),
         {},
         [](const Configured& c) {
             // "#12" appends its name as entry 6 behind the five built-in fonts, and only then can
             // "#21:6" select it. The next case swaps the two lines and gets report 030, because
             // each line is applied as it is read.
             EXPECT_EQ(shown(c.font(1, 1)), "Courier");
             EXPECT_EQ(c.fonts.font_count, 6);
         }},
        {"#21:6 before #12", lines({u"#21:6"_s, u"#12:Courier"_s}), report_030(5, u"6"_s),
         [&](const Configured& c) { EXPECT_EQ(c.font(1, 1), gothic); }},
        {"#22:0", lines({u"#22:0"_s}), report_031(u"0"_s), nullptr},
        {"#22:51", lines({u"#22:51"_s}), report_031(u"51"_s), nullptr},
        {"#22:50",
         lines({u"#22:50"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(c.size(1, 1), 50); }},
        {"#65:-101", lines({u"#65:-101"_s}), report_031(u"-101"_s), nullptr},
        {"#65:-100",
         lines({u"#65:-100"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(c.detail_label_offset, -100); }},
        {"#65:200",
         lines({u"#65:200"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(c.detail_label_offset, 200); }},
        {"a two-mark #10 is ignored",
         lines({u"#10:○●"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(shown(c.marks.status_marks1), "×□■◇"); }},
        {"four marks replace the set",
         lines({u"#10:-+*!"_s, u"#11:ABCD"_s}),
         {},
         [](const Configured& c) {
             EXPECT_EQ(shown(c.marks.status_marks1), "-+*!");
             EXPECT_EQ(shown(c.marks.status_marks2), "ABCD");
         }},
        {"short lines and lines without the colon",
         lines({u"#22"_s, u"#22-8"_s, u"%2"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(c.size(1, 1), 8); }},
        {"#22:99999 stops the reading",
         lines({u"#22:99999"_s, u"#22:9"_s, u"#21:2"_s}),
         {},
         [&](const Configured& c) {
             // 99999 does not fit in 16 bits, which ends the reading without a report, so the
             // valid lines after it are lost. A value such as 51 fits but is out of range, and is
             // reported instead.
             EXPECT_EQ(c.size(1, 1), 8);
             EXPECT_EQ(c.font(1, 1), gothic);
         }},
        {"the lines before the stop keep their effect",
         lines({u"#24:20"_s, u"#91:40000"_s, u"#92:5"_s}),
         {},
         [](const Configured& c) {
             // 40000 is above 32767 and stops the reading at key 91. Key 24 came earlier and stays
             // applied; key 92 is never reached, so its capacity remains 0.
             EXPECT_EQ(c.size(1, 2), 20);
             EXPECT_EQ(c.list_capacity[1], 0);
         }},
        {"every window's font groups",
         lines({u"#31:1"_s, u"#34:9"_s, u"#45:3"_s, u"#58:14"_s, u"#63:5"_s, u"#64:12"_s}),
         {},
         [](const Configured& c) {
             // The tens digit of the key is the window plus one. The units digit gives the group,
             // odd for its font and even for its size: 45 is the font of window 3, group 3, and 58
             // the size of window 4, group 4.
             EXPECT_EQ(shown(c.font(2, 1)), "Terminal");
             EXPECT_EQ(c.size(2, 2), 9);
             EXPECT_EQ(shown(c.font(3, 3)), "ＭＳ Ｐ明朝");
             EXPECT_EQ(c.size(4, 4), 14);
             EXPECT_EQ(shown(c.font(5, 2)), "ＭＳ 明朝");
             EXPECT_EQ(c.size(5, 2), 12);
         }},
        {"a group the window lacks is not a key",
         lines({u"#47:99"_s, u"#36:0"_s}),
         {},
         [](const Configured& c) {
             // By the numbering these would be the font of window 3, group 4 and the size of
             // window 2, group 3. Their values, 99 and 0, are out of range on purpose: if either
             // were taken as a key, a report would appear.
             EXPECT_TRUE(c.font(3, 4).isEmpty());
             EXPECT_EQ(c.size(2, 3), 0);
         }},
        {"capacities, rounded half to even",
         lines({u"#90:50000"_s, u"#91:2.5"_s, u"#92:3.5"_s, u"#93:-4"_s, u"#96:600"_s}),
         {},
         [](const Configured& c) {
             // Key 90 is held in 32 bits, so 50000 fits. Keys 91 to 96 fill entries 0 to 5; 2.5
             // becomes 2 and 3.5 becomes 4, and a negative capacity is stored as it stands.
             EXPECT_EQ(c.qso_capacity, 50000);
             EXPECT_EQ(c.list_capacity[0], 2);
             EXPECT_EQ(c.list_capacity[1], 4);
             EXPECT_EQ(c.list_capacity[2], -4);
             EXPECT_EQ(c.list_capacity[5], 600);
         }},
        {"key 90 beyond 32 bits stops the reading",
         lines({u"#90:3000000000"_s, u"#22:9"_s}),
         {},
         [](const Configured& c) {
             // 3000000000 exceeds 2147483647, so key 90 stays unset and the size line after it has
             // no effect.
             EXPECT_EQ(c.qso_capacity, 0);
             EXPECT_EQ(c.size(1, 1), 8);
         }},
        {"a later line overrides an earlier one",
         lines({u"#90:20000"_s, u"#90:30000"_s}),
         {},
         [](const Configured& c) { EXPECT_EQ(c.qso_capacity, 30000); }},
        {"LF alone also ends a line",
         u"#22:9\n#24:10\n"_s,
         {},
         [](const Configured& c) {
             EXPECT_EQ(c.size(1, 1), 9);
             EXPECT_EQ(c.size(1, 2), 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Configured read = read_text(c.text);
        EXPECT_EQ(shown(read.report), shown(c.report));
        // The expected number is drawn from the expected text, so a case states its report only
        // once.
        EXPECT_EQ(read.report_number, ruskel::testing::message_number_in(c.report));
        if (c.check)
            c.check(read);
    }
}

// Numbers too long for any number type, and a file larger than any real one: the reading
// stops at the number, and the file too large to be a configuration stops the program.
TEST(ReadCfg, OverlongNumbersStopTheReadingAndAnOversizedFileIsReported) {
    // 400 nines exceed even the largest double, about 1.8e308, so the conversion itself overflows
    // before any check against 16 or 32 bits.
    const QString digits(400, u'9');
    for (const QString& key : {u"#22:"_s, u"#90:"_s, u"#91:"_s}) {
        SCOPED_TRACE(key.toStdString());
        const Configured read = read_text(lines({key + digits, u"#24:7"_s}));
        EXPECT_TRUE(read.report.isEmpty());
        EXPECT_EQ(read.qso_capacity, 0);
        EXPECT_EQ(read.list_capacity[0], 0);
        EXPECT_EQ(read.size(1, 2), Configured().size(1, 2)); // the line after it: no effect
    }

    TempFolder folder;
    // Valid lines first, then blank lines past the bound.
    QByteArray big = "#24:7\r\n";
    // With the seven bytes of the first line the file is seven bytes over the bound.
    big += QByteArray(largest_settings_file, '\n');
    folder.write(u"RUSKEL.CFG"_s, big);
    Configured c;
    const Result<> read = read_cfg(folder.file(u"RUSKEL.CFG"_s), c.targets());
    const QString report = read.message();
    EXPECT_EQ(read.message_number(), 32);
    EXPECT_EQ(report, u"環境設定ﾌｧｲﾙ ["_s + folder.file(u"RUSKEL.CFG"_s) +
                          u"]\r\nが大きすぎます。1048576ﾊﾞｲﾄ以下にして下さい。(032)"_s);
    EXPECT_EQ(c.size(1, 2), Configured().size(1, 2)); // nothing of it applied
    // One byte less is read.
    big.chop(big.size() - largest_settings_file);
    // The chop removed the seven surplus newlines from the end, leaving exactly
    // largest_settings_file bytes with the "#24:7" line intact. The bound itself is therefore
    // still accepted.
    folder.write(u"RUSKEL.CFG"_s, big);
    Configured at_bound;
    EXPECT_TRUE(read_cfg(folder.file(u"RUSKEL.CFG"_s), at_bound.targets()).ok());
    EXPECT_EQ(at_bound.size(1, 2), 7);
}

TEST(ReadCfg, TwentyOneFontLinesFillTheListToTwenty) {
    QStringList font_lines;
    for (int i = 1; i <= 21; ++i)
        font_lines.append(u"#12:Font"_s + QString::number(i));
    font_lines.append(u"#21:20"_s); // entry 20 exists
    const Configured c = read_text(lines(font_lines));
    // Five built-in fonts leave room for fifteen: Font1 becomes entry 6 and Font15 entry 20.
    // Font16 to Font21 are dropped without a report.
    EXPECT_EQ(c.fonts.font_count, 20);
    EXPECT_EQ(shown(c.fonts[20]), "Font15");
    EXPECT_EQ(shown(c.font(1, 1)), "Font15");
    EXPECT_TRUE(c.report.isEmpty());
}

// Linux editors save the file in UTF-8, Windows ones in code page 932; the bytes tell which.
TEST(ReadCfg, UnicodeOrCodePage932ByTheBytes) {
    const QString text = lines({u"#01:/home/局長/ログ/HAMLOG.DBS"_s, u"#10:ＡＢＣＤ"_s});
    const QByteArray utf8 = text.toUtf8();
    const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with a byte order mark", bom + utf8},
        {"code page 932", to_cp932(text)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write(u"RUSKEL.CFG"_s, c.bytes);
        Configured configured;
        EXPECT_TRUE(read_cfg(folder.file(u"RUSKEL.CFG"_s), configured.targets()).ok());
        EXPECT_EQ(configured.paths.dbs_path, u"/home/局長/ログ/HAMLOG.DBS"_s);
        EXPECT_EQ(configured.marks.status_marks1,
                  u"ＡＢＣＤ"_s); // four characters, not twelve bytes
    }
    // The mark also starts a file that holds ASCII only: the first line is still a line.
    EXPECT_EQ(config_text_of(bom + QByteArrayLiteral("#22:9")), u"#22:9"_s);
    // A file that is not UTF-8 throughout is code page 932, even where a part of it would be.
    const QByteArray mixed = to_cp932(u"#02:/局/"_s) + QByteArrayLiteral("\xE5\xB1\x80");
    // The encoding is chosen once for the whole file, so the tail is expected as code page 932
    // reads those three bytes.
    EXPECT_EQ(config_text_of(mixed), u"#02:/局/"_s + from_cp932(QByteArrayLiteral("\xE5\xB1\x80")));
}

TEST(ReadCfg, MissingFileOrAFolderChangesNothing) {
    TempFolder folder;
    // A folder takes the name of the file. Were it not created, the second path would be just
    // another missing file and the case would prove nothing, hence the assertion.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"RUSKEL.CFG"_s));
    for (const QString& path : {folder.file(u"none.cfg"_s), folder.file(u"RUSKEL.CFG"_s)}) {
        SCOPED_TRACE(shown(path));
        Configured c;
        // A configuration that cannot be read as a file counts as success, and the defaults stay
        // in force.
        EXPECT_TRUE(read_cfg(path, c.targets()).ok());
        const Configured untouched;
        EXPECT_EQ(c.paths.dbs_path, untouched.paths.dbs_path);
        EXPECT_EQ(c.fonts.font_count, 5);
        EXPECT_EQ(c.size(1, 1), 8);
        EXPECT_EQ(c.qso_capacity, 0);
    }
}

} // namespace
} // namespace ruskel::testing
