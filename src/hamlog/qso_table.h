// SPDX-License-Identifier: MIT
#pragma once
// The contacts of HAMLOG.DBS in memory, one row per record, in file order.

#include "hamlog/fixed_text.h"
#include "hamlog/one_based.h"
#include "hamlog/record_field.h"
#include "hamlog/text_column.h"

#include <QString>
#include <cstdint>

namespace ruskel {

// One contact as its record holds it: the text fields as their code page 932 bytes, the time and
// reports as the record's numbers, the date as its eight characters (a date of another form set
// in memory is kept). 66 bytes a row against 140 as text, which is most of the memory a loaded
// log takes; a field is decoded when it is read (decoded() below for all of them at once).
struct QsoRecord {
    Cp932Field<7> call;         // callsign without the portable suffix
    Cp932Field<4> portable;     // "/" + suffix, or blanks
    Cp932Field<6> code;         // city code
    Cp932Field<6> grid_locator; // G.L.
    FreqField freq;             // MHz, read as text with a decimal point
    Cp932Field<3> mode;
    Cp932Field<12> name;
    ByteChars<1> qsl_via;
    ByteChars<1> qsl_sent;
    ByteChars<1> qsl_rcvd;
    DateField date; // yy-mm-dd
    TimeField time; // hh:mmJ or hh:mmU
    ReportField his_rst;
    ReportField my_rst;
    Int32Bytes dbr_pos = 0; // offset of the contact's entry in HAMLOG.DBR, 0 = none
};
// Every byte of a row is a field's: memory grows with the log by this much a contact.
static_assert(sizeof(QsoRecord) == 66);

// Every field of a contact as text, for the lines and exports that read them all.
struct DecodedQso {
    FixedText<7> call;
    FixedText<4> portable;
    FixedText<6> code;
    FixedText<6> grid_locator;
    FixedText<7> freq;
    FixedText<3> mode;
    FixedText<12> name;
    FixedText<1> qsl_via;
    FixedText<1> qsl_sent;
    FixedText<1> qsl_rcvd;
    FixedText<8> date;
    FixedText<6> time;
    FixedText<3> his_rst;
    FixedText<3> my_rst;
};

inline DecodedQso decoded(const QsoRecord& q) {
    return {q.call.decoded(),     q.portable.decoded(), q.code.decoded(), q.grid_locator.decoded(),
            q.freq.decoded(),     q.mode.decoded(),     q.name.decoded(), q.qsl_via.decoded(),
            q.qsl_sent.decoded(), q.qsl_rcvd.decoded(), q.date.decoded(), q.time.decoded(),
            q.his_rst.decoded(),  q.my_rst.decoded()};
}

// QsoTable(k) for k = 1..qso_count. Indexes are 32-bit so that large logs load.
using QsoTable = OneBased<QsoRecord>;

// The distinct modes of the log in order of first occurrence, at most 100.
struct ModeList {
    static constexpr int16_t capacity = 100;
    OneBased<QString> mode_list; // 1..capacity, entries 1..mode_count used
    int16_t mode_count = 0;
};

// QTH and the two remarks lines of every contact, with the index of QsoTable.
struct QsoRemarks {
    Cp932Column qso_qth;
    Cp932Column qso_remarks1;
    Cp932Column qso_remarks2;
};

} // namespace ruskel
