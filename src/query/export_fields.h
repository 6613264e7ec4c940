// SPDX-License-Identifier: MIT
#pragma once
// What one contact becomes when the log is taken to another program: the ADIF fields (ADIF
// 3.1.6) and the program's own application-defined fields that keep whatever ADIF has no field
// for, so that nothing of the contact and its remarks is lost. The mappings are plain functions
// of the stored fields.

#include "hamlog/qso_table.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <span>

namespace ruskel {

// The ADIF version the export follows and the program's ADIF program id, which also names its
// application-defined fields (APP_RUSKEL_CODE, ...).
inline constexpr QStringView adif_version = u"3.1.6";
inline constexpr QStringView adif_program_id = u"RUSKEL";

// A contact's start in UTC, as ADIF writes it.
struct UtcDateTime {
    std::array<char16_t, 8> date_chars{};
    std::array<char16_t, 4> time_chars{};
    bool ok = false;

    bool valid() const { return ok; }
    QStringView date() const { return ok ? QStringView(date_chars.data(), 8) : QStringView(); }
    QStringView time() const { return ok ? QStringView(time_chars.data(), 4) : QStringView(); }
    // The same in the readable form of the logged ones: yyyy-mm-dd and hh:mm.
    QString readable_date() const;
    QString readable_time() const;
};

// The readable date and time of a UtcDateTime, held without a text of their own.
class ReadableUtc {
public:
    explicit ReadableUtc(const UtcDateTime& utc);
    QStringView date() const { return m_ok ? QStringView(m_date.data(), 10) : QStringView(); }
    QStringView time() const { return m_ok ? QStringView(m_time.data(), 5) : QStringView(); }

private:
    std::array<char16_t, 10> m_date{};
    std::array<char16_t, 5> m_time{};
    bool m_ok = false;
};

// From the yy-mm-dd date field and the hh:mmJ / hh:mmU time field. A time marked J is Japan
// time, nine hours ahead of UTC, so before 09:00 the UTC date is the day before. The year takes
// its century as the search does (40 and later are 19xx). Empty when the fields hold no real
// date and time (month 13, 25:00, a time without its J or U).
UtcDateTime utc_date_time(QStringView date_field, QStringView time_field);

// ADIF band name of the band the program's band table gives the frequency field ("40m",
// "70cm"); empty for a frequency on none of its bands.
QStringView adif_band(QStringView freq_field);

// The frequency in MHz as an ADIF number: the logged text itself, blanks removed; empty when
// the text is no plain decimal number.
QStringView adif_freq(QStringView freq_field);

// The logged mode in ADIF's mode enumeration: MODE, and SUBMODE where ADIF puts the mode under
// a parent (USB and LSB under SSB, FT4 under MFSK). Letter case does not matter. An empty mode
// when ADIF has no equivalent.
struct AdifMode {
    QStringView mode;
    QStringView submode;
};
AdifMode adif_mode(QStringView mode_field);

// The ADIF STATE (primary administrative subdivision of Japan, DXCC 339, codes 01..47) of a
// city, county, ward, town or village code: its first two digits, which are the prefecture
// number; empty for any text not shaped like such a code.
QStringView adif_state(QStringView code_field);

// QSL_SENT from the SEND mark: Y when a mark is set; empty (the field left out) when blank.
QStringView adif_qsl_sent(QStringView mark);
// QSL_RCVD from the RCV mark: Y when a mark is set (the program counts such a contact as
// confirmed), N when blank.
QStringView adif_qsl_rcvd(QStringView mark);

// A Maidenhead locator of 2, 4, 6 or 8 characters, as ADIF's GridSquare type takes it.
bool is_gridsquare(QStringView text);

bool is_ascii(QStringView text);

// One field of an exported contact.
struct ExportField {
    QStringView name;  // the ADIF field name, or the program's own name after APP_RUSKEL_
    QStringView value; // never empty
    bool app = false;  // an application-defined field of this program
    bool intl = false; // ADIF has an _INTL twin of the field for text beyond ASCII (ADX only)
    bool ascii = true; // the value is ASCII
};

// The fields of one contact and its QTH and remarks, in a fixed order; empty values are left
// out. One object serves a whole export: each fill replaces the fields, whose values are views
// into the remarks texts or into this object, which holds the contact's decoded fields; they
// stay valid until the next fill.
class ExportRecord {
public:
    ExportRecord() = default;
    // A copy's fields would still point into the record it was copied from.
    ExportRecord(const ExportRecord&) = delete;
    ExportRecord& operator=(const ExportRecord&) = delete;

    void fill(const QsoRecord& qso, QStringView qth, QStringView remarks1, QStringView remarks2);
    std::span<const ExportField> fields() const { return {m_fields.data(), m_count}; }

private:
    QStringView text_of(QStringView stored);
    void text(QStringView name, QStringView value);
    void intl_text(QStringView name, QStringView value);
    void app(QStringView name, QStringView value);
    void add(const ExportField& field) { m_fields[m_count++] = field; }

    static constexpr size_t max_fields = 32; // 27 at most are filled
    std::array<ExportField, max_fields> m_fields;
    size_t m_count = 0;
    DecodedQso m_qso; // the fields hold views into it
    UtcDateTime m_utc;
    QString m_call;
    std::array<QString, 20> m_cleaned; // texts that held control characters
    size_t m_cleaned_used = 0;
};

// The contacts of one export: QSO indexes 1..count of index, in log order, into the table and
// its remarks columns.
struct ExportContacts {
    const QsoTable& table;
    const QsoRemarks& remarks;
    const OneBased<int32_t>& index;
    int32_t count = 0;

    // The three remarks texts of contact k, decoded; empty where the columns hold none. Each is
    // a view valid until the same text of the next contact is asked for.
    QStringView qth(int32_t k) const { return column(remarks.qso_qth, k, decoded[0]); }
    QStringView remarks1(int32_t k) const { return column(remarks.qso_remarks1, k, decoded[1]); }
    QStringView remarks2(int32_t k) const { return column(remarks.qso_remarks2, k, decoded[2]); }
    static QStringView column(const Cp932Column& texts, int32_t k, QString& text) {
        text = k >= 1 && k <= texts.size() ? texts[k] : QString();
        return text;
    }

    mutable std::array<QString, 3> decoded{}; // the texts the views above show
};

// A stored text as exported: control characters (the U+0000 of an empty report byte among
// them) removed, then the blanks around it. The result is a view of text, or of scratch when
// characters had to be removed.
QStringView export_text(QStringView text, QString& scratch);
QString export_text(QStringView text);

} // namespace ruskel
