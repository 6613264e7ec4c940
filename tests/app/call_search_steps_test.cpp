// SPDX-License-Identifier: MIT
#include "app/call_search_steps.h"

#include "app/init_data.h"
#include "conditions/date_rules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Three contacts in memory; the second has a QTH and a first remarks line.
class CallSearchStepsTest : public ::testing::Test {
protected:
    CallSearchStepsTest() {
        init_data(data, QDir::tempPath());
        data.search.conditions = default_search_conditions(u"2024-05-07");
        const QString calls[] = {u"JA1ABC"_s, u"JH2XYZ"_s, u"JA1XYZ"_s};
        data.log.qso_table.allocate(3);
        for (int32_t k = 1; k <= 3; ++k) {
            QsoRecord& r = data.log.qso_table[k];
            r.call = calls[k - 1];
            r.date = u"02-06-15"_s;
            r.freq = u"7.050"_s;
            r.mode = u"CW"_s;
        }
        data.log.remarks.qso_qth.allocate(3);
        data.log.remarks.qso_remarks1.allocate(3);
        data.log.remarks.qso_remarks2.allocate(3);
        data.log.remarks.qso_qth[2] = u"Nagoya"_s;
        data.log.remarks.qso_remarks1[2] = u"first QSO"_s;
        data.search.call_hits.call_hit_index.allocate(10);
    }

    QStringList search(const QString& typed) {
        search_contacts(data.log, data.search, data.settings.paths.cfg_path,
                        call_keyword(data.search.conditions, typed),
                        [this](const QString& message) { messages.append(message); });
        QStringList lines;
        for (int32_t row = 0;; ++row) {
            const std::optional<int32_t> k = hit_contact(data.log, data.search, row);
            if (!k)
                return lines;
            // The QSO number, then the callsign.
            lines.append(
                hit_line(data.log, data.search, *k).split(u' ', Qt::SkipEmptyParts).value(1));
        }
    }

    AppData data;
    QStringList messages;
};

TEST_F(CallSearchStepsTest, TheKeywordAsTypedFindsItsContactsInLogOrder) {
    EXPECT_EQ(search(u"ja1*"_s), (QStringList{u"JA1ABC"_s, u"JA1XYZ"_s}));
    EXPECT_EQ(data.search.call_hits.call_hit_count, 2);
    EXPECT_EQ(search(u"Ｊ*ＸＹＺ"_s), (QStringList{u"JH2XYZ"_s, u"JA1XYZ"_s})); // full width
    EXPECT_TRUE(messages.isEmpty());
}

// A keyword longer than the field finds nothing, and the hits of the search before are gone:
// the result list and ruskel-query would otherwise show them under the new keyword.
TEST_F(CallSearchStepsTest, AKeywordThatDoesNotFitLeavesNoHitsOfTheSearchBefore) {
    ASSERT_EQ(search(u"*"_s).size(), 3);
    const CallKeyword too_long = call_keyword(data.search.conditions, u"JA1ABCDE"_s);
    EXPECT_FALSE(too_long.fits);
    EXPECT_TRUE(search(too_long.typed).isEmpty());
    EXPECT_EQ(data.search.call_hits.call_hit_count, 0);
    EXPECT_FALSE(keyword_too_long_hit_line(data.search).isEmpty());
    EXPECT_TRUE(call_keyword(data.search.conditions, u"JA1ABC*"_s).fits);
}

// A hit that names no contact of the table (a damaged or stale hit list) shows no line rather
// than reading past the table.
TEST_F(CallSearchStepsTest, AHitOutsideTheTableShowsNoLine) {
    ASSERT_EQ(search(u"*"_s).size(), 3);
    for (const int32_t row : {-1, 3, 10})
        EXPECT_FALSE(hit_contact(data.log, data.search, row)) << row;
    data.search.call_hits.call_hit_index[2] = 4;
    EXPECT_FALSE(hit_contact(data.log, data.search, 1));
    data.search.call_hits.call_hit_index[2] = 0;
    EXPECT_FALSE(hit_contact(data.log, data.search, 1));
    EXPECT_EQ(hit_contact(data.log, data.search, 2), 3);
}

TEST_F(CallSearchStepsTest, DetailTextsOfAContactWithItsRemarks) {
    const auto texts = contact_detail_texts(data.log, 2);
    ASSERT_TRUE(texts);
    EXPECT_EQ((*texts)[0], u"JH2XYZ"_s);
    EXPECT_EQ((*texts)[10], u"Nagoya"_s);
    EXPECT_EQ((*texts)[12], u"first QSO"_s);
    EXPECT_EQ((*texts)[13], QString());
    for (const int32_t k : {0, -1, 4})
        EXPECT_FALSE(contact_detail_texts(data.log, k)) << k;
}

// Remarks columns shorter than the table (a log whose remarks file ended early) give blank
// remarks, not a read past the column.
TEST_F(CallSearchStepsTest, DetailTextsBeyondTheRemarksColumnsAreBlank) {
    data.log.remarks.qso_qth.allocate(1);
    data.log.remarks.qso_remarks1.allocate(1);
    data.log.remarks.qso_remarks2.allocate(1);
    const auto texts = contact_detail_texts(data.log, 3);
    ASSERT_TRUE(texts);
    EXPECT_EQ((*texts)[0], u"JA1XYZ"_s);
    EXPECT_EQ((*texts)[10], QString());
    EXPECT_EQ((*texts)[12], QString());
}

} // namespace
} // namespace ruskel::testing
