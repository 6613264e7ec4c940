// SPDX-License-Identifier: MIT
#pragma once
// Contacts for the search tests, built directly in memory: every field given as plain text and
// stored as the QSO reader stores it (the texts in code page 932 padded to their width, the date,
// time and reports as the numbers they read as). Qso() is an ordinary contact; each setter
// changes one field: Qso().call(u"JA1ABC"_s).freq(u"14.195"_s).

#include "hamlog/qso_table.h"

#include <QString>
#include <vector>

namespace ruskel::test {

class Qso {
public:
    Qso() {
        m_qso.call = u"JA1ABC";
        m_qso.code = u"100110";
        m_qso.grid_locator = u"PM95VQ";
        m_qso.freq = u"7.050";
        m_qso.mode = u"CW";
        m_qso.name = u"TARO";
        m_qso.qsl_via = u"J";
        m_qso.qsl_sent = u"J";
        m_qso.qsl_rcvd = u"*";
        m_qso.date = u"02-06-15";
        m_qso.time = u"12:34J";
        m_qso.his_rst = u"599";
        m_qso.my_rst = u"579";
    }

    Qso& call(QStringView v) { return set(m_qso.call, v); }
    Qso& portable(QStringView v) { return set(m_qso.portable, v); }
    Qso& code(QStringView v) { return set(m_qso.code, v); }
    Qso& grid_locator(QStringView v) { return set(m_qso.grid_locator, v); }
    Qso& freq(QStringView v) { return set(m_qso.freq, v); }
    Qso& mode(QStringView v) { return set(m_qso.mode, v); }
    Qso& name(QStringView v) { return set(m_qso.name, v); }
    Qso& date(QStringView v) { return set(m_qso.date, v); }
    Qso& time(QStringView v) { return set(m_qso.time, v); }
    Qso& qsl_sent(QStringView v) { return set(m_qso.qsl_sent, v); }
    Qso& qsl_rcvd(QStringView v) { return set(m_qso.qsl_rcvd, v); }

    operator QsoRecord() const { return m_qso; }

private:
    template <typename Field> Qso& set(Field& field, QStringView value) {
        field = value;
        return *this;
    }
    QsoRecord m_qso;
};

inline QsoTable make_table(const std::vector<QsoRecord>& rows) {
    QsoTable table;
    table.allocate(static_cast<int32_t>(rows.size()));
    int32_t i = 1;
    for (const QsoRecord& row : rows)
        table[i++] = row;
    return table;
}

} // namespace ruskel::test
