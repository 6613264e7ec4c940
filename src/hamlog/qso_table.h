// SPDX-License-Identifier: MIT
#pragma once
// The contacts of HAMLOG.DBS in memory, one row per record, in file order.

#include "hamlog/fixed_text.h"
#include "hamlog/one_based.h"
#include "hamlog/text_column.h"

#include <QString>
#include <cstdint>

namespace ruskel {

struct QsoRecord {
    FixedText<7> call;         // callsign without the portable suffix
    FixedText<4> portable;     // "/" + suffix, or blanks
    FixedText<6> code;         // city code
    FixedText<6> grid_locator; // G.L.
    FixedText<7> freq;         // MHz as text, with a decimal point
    FixedText<3> mode;
    FixedText<12> name;
    FixedText<1> qsl_via;
    FixedText<1> qsl_sent;
    FixedText<1> qsl_rcvd;
    FixedText<8> date; // yy-mm-dd
    FixedText<6> time; // hh:mmJ or hh:mmU
    FixedText<3> his_rst;
    FixedText<3> my_rst;
    int32_t dbr_pos = 0; // offset of the contact's entry in HAMLOG.DBR, 0 = none
};

// QsoTable(k) for k = 1..qso_count. Indexes are 32-bit so that large logs load.
using QsoTable = OneBased<QsoRecord>;

// The distinct modes of the log in order of first occurrence, at most 100.
struct ModeList {
    static constexpr int16_t capacity = 100; // mode_list_capacity
    OneBased<QString> mode_list;             // 1..capacity, entries 1..mode_count used
    int16_t mode_count = 0;
};

// QTH and the two remarks lines of every contact, with the index of QsoTable.
struct QsoRemarks {
    TextColumn qso_qth;
    TextColumn qso_remarks1;
    TextColumn qso_remarks2;
};

} // namespace ruskel
