// SPDX-License-Identifier: MIT
#include "hamlog/record_field.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// A field set to value: the text it reads back as and the bytes it holds.
template <typename Field> std::pair<QString, QByteArray> stored(QStringView value) {
    Field field;
    field = value;
    return {field.text(), field.bytes().toByteArray()};
}

// Texts set in memory (the test builders do) are stored as the file would hold them: a text
// longer than the field's bytes loses whole characters, never half of one. Read back, a
// field is as wide in characters as it is in bytes, padded with blanks.
TEST(RecordField, SetTextsAreStoredAsCodePage932Bytes) {
    struct Case {
        const char* what;
        std::function<std::pair<QString, QByteArray>()> set;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ASCII is padded with blanks", [] { return stored<Cp932Field<7>>(u"JA1ABC"); },
         u"JA1ABC "_s, "JA1ABC "_ba},
        {"six kanji fill twelve bytes", [] { return stored<Cp932Field<12>>(u"山田太郎花子X"); },
         u"山田太郎花子      "_s, "\x8e\x52\x93\x63\x91\xbe\x98\x59\x89\xd4\x8e\x71"_ba},
        {"a pair that would not fit whole is left out",
         [] { return stored<Cp932Field<3>>(u"あい"); }, u"あ  "_s, "\x82\xa0 "_ba},
        {"one byte per character: kana stays, a kanji becomes a question mark",
         [] { return stored<ByteChars<3>>(u"ｶ9山"); }, u"ｶ9?"_s, "\xb6\x39?"_ba},
        {"an empty text is all blanks", [] { return stored<Cp932Field<4>>(u""); }, u"    "_s,
         "    "_ba},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [text, bytes] = c.set();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(bytes, c.bytes);
    }
}

} // namespace
} // namespace ruskel
