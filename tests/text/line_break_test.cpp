// SPDX-License-Identifier: MIT
// The lines of the program's own text files, whichever line ends they were saved with.
#include "text/line_break.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TextFileLines, EveryKindOfLineEndEndsOneLine) {
    struct Case {
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {u""_s, {u""_s}},
        {u"one"_s, {u"one"_s}},
        {u"a\r\nb"_s, {u"a"_s, u"b"_s}},
        {u"a\nb\rc"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {u"a\r\n"_s, {u"a"_s, u""_s}},
        {u"\r\n\r\n"_s, {u""_s, u""_s, u""_s}},
        // A CR before CR LF is a line end of its own; LF CR is two.
        {u"a\r\r\nb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"a\n\rb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"\r"_s, {u""_s, u""_s}},
        {u" 記号 ,\t1 \r\n２"_s, {u" 記号 ,\t1 "_s, u"２"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ruskel::text_file_lines(c.text), c.lines) << c.text.toStdString();
}

} // namespace
