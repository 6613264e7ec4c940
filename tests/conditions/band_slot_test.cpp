// SPDX-License-Identifier: MIT
#include "conditions/band_slot.h"

#include <QString>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

struct SlotCase {
    QString freq;
    BandSlot slot;
};

TEST(BandSlotOf, FrequenciesOfEveryBand) {
    const SlotCase cases[] = {
        {u"1.910"_s, 1},   {u"3.525"_s, 2},   {u"7.050"_s, 3},   {u"10.120"_s, 4},
        {u"14.195"_s, 5},  {u"144.52"_s, 11}, {u"145.00"_s, 11}, {u"18.100"_s, 6},
        {u"21.200"_s, 7},  {u"24.940"_s, 8},  {u"28.500"_s, 9},  {u"50.200"_s, 10},
        {u"435.00"_s, 12}, {u"1294.0"_s, 13}, {u"2400.1"_s, 14}, {u"5760.1"_s, 15},
        {u"7"_s, 0},       {u"135"_s, 0},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.freq.toStdString());
        EXPECT_EQ(band_slot_of(c.freq), c.slot);
    }
}

// The rows of the rule at their edges, with fields as stored (blank-filled to 7 characters) and
// short texts whose missing characters order before every character.
TEST(BandSlotOf, EdgesOfEachRow) {
    const SlotCase cases[] = {
        {u"1.9    "_s, 1}, {u"1"_s, 0},      // "1" with nothing after it
        {u"13.000"_s, 0},                    // "1" then a digit of no band
        {u"14"_s, 5},                        // c3 missing: 14MHz
        {u"14.000 "_s, 5}, {u"146.00"_s, 5}, // only 144 and 145 are the 144MHz band
        {u"1440"_s, 11},   {u"1200.0"_s, 13}, {u"2"_s, 0},       {u"20.000"_s, 0},
        {u"24"_s, 8}, // c3 missing: not a digit
        {u"24.900"_s, 8},  {u"2450.0"_s, 14}, {u"29.600"_s, 9},  {u"5"_s, 10}, // c2 missing
        {u"5 "_s, 10},     {u"5.000"_s, 10},  {u"55.000"_s, 10}, {u"56"_s, 15},
        {u"5800.0"_s, 15}, {u"5A"_s, 15}, // a letter orders after "6", whatever its case
        {u"5a"_s, 15},     {u"3.5"_s, 2},     {u"3"_s, 0},       {u"35.000"_s, 0},
        {u"7."_s, 3},      {u"70"_s, 0},      {u"43"_s, 12},     {u"4.3"_s, 0},
        {u"47.000"_s, 0},  {u" 7.050"_s, 0}, // the field is not trimmed
        {u""_s, 0},        {u"       "_s, 0},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE((u'[' + c.freq + u']').toStdString());
        EXPECT_EQ(band_slot_of(c.freq), c.slot);
    }
}

} // namespace
} // namespace ruskel
