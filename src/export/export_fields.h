// SPDX-License-Identifier: MIT
#pragma once
// What one contact becomes when the log is taken to another program: the ADIF fields (ADIF
// 3.1.6) and the program's own application-defined fields that keep whatever ADIF has no field
// for, so that nothing of the contact and its remarks is lost. The mappings are plain functions
// of the stored fields.

#include "hamlog/master_table.h"
#include "hamlog/qso_table.h"
#include "text/cp932.h"

#include <QSet>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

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

// The frequency of a contact as ADIF takes it. A number of MHz is read from the text, or a
// number with its unit (10G, 10.24GHz, 430M, 7050k), and FREQ is that number in MHz; BAND is
// the band of ADIF's Band enumeration whose edges hold it. A whole number without a unit ("7",
// "1200") is the band the operator typed rather than a measured frequency, and a number on
// no ADIF band or a text that is no number is no frequency either: then FREQ stays empty, and
// BAND is the ADIF band that holds the number, else the band the program's band table gives
// the text (1200 is its 1.2GHz band, 23cm). FREQ and BAND therefore never disagree.
struct AdifFrequency {
    QString freq;     // empty when the text gives no frequency
    QStringView band; // empty when it gives no band either
};
AdifFrequency adif_frequency(QStringView freq_field);
QStringView adif_band(QStringView freq_field);
QString adif_freq(QStringView freq_field);

// The ADIF band whose edges (lower and upper frequency, both included) hold mhz; empty for a
// number on none of them.
QStringView adif_band_of_mhz(double mhz);

// Every band of ADIF's Band enumeration with its edges in MHz, from 2190m up.
struct AdifBand {
    QStringView name;
    double lower;
    double upper;
};
std::span<const AdifBand> adif_bands();

// The logged mode in ADIF's Mode enumeration: MODE, and SUBMODE where ADIF puts the mode under
// a parent (USB under SSB, FT4 under MFSK, DSTAR under DIGITALVOICE). Every mode and submode of
// ADIF is known by its name, letter case aside; the names that the three characters of the
// mode field cut short are known by what is left of them where that leaves one mode (HEL is
// HELL, MSK is MSK144), and a few short forms in use are known as well: DV for D-STAR (ADIF's
// DIGITALVOICE with SUBMODE DSTAR), C4F for C4FM, JT6 for JT6M, RTY and RTT for RTTY. An empty
// mode when ADIF has no equivalent.
struct AdifMode {
    QStringView mode;
    QStringView submode;
};
AdifMode adif_mode(QStringView mode_field);

// One mode of ADIF's Mode enumeration with its submodes.
struct AdifModeFamily {
    QStringView mode;
    std::span<const QStringView> submodes;
};
std::span<const AdifModeFamily> adif_mode_families();

// The place fields of a contact's city, county, ward, town or village code, for Japan (DXCC
// entity 339): STATE, the primary administrative subdivision, is the prefecture number 01..47
// (the code's first two digits); CNTY, the secondary one, is the JCC, JCG or ku number as the
// master classifies the code: a city, county or ward gives its own code, a town or village
// the code of the county that holds it. CNTY is empty when the master does not hold the place
// (or no master is given). A code of Ogasawara (JD1), which is a DXCC entity of its own, and
// any text not shaped like a code of prefecture 01..47, give none of the three.
struct AdifPlace {
    QStringView state;
    QStringView cnty;
    QStringView dxcc;
};

// The codes of a master's city, county, ward and town-or-village lists, upper case, so that a
// contact's code is found in one step instead of a walk through its prefecture's entries.
class MasterCodes {
public:
    explicit MasterCodes(const MasterTable& master);
    MasterCodes(const MasterCodes&) = delete; // the sets hold views into the texts
    MasterCodes& operator=(const MasterCodes&) = delete;
    // Whether kind list g (1..4: 市, 郡, 区, 町村) holds the upper-case code.
    bool holds(int g, QStringView code) const;

private:
    std::vector<QString> m_texts;
    std::array<QSet<QStringView>, 4> m_lists;
};

AdifPlace adif_place(QStringView code_field, const MasterCodes* codes);
QStringView adif_state(QStringView code_field);

// QSL_SENT from the SEND mark: Y when a mark is set; empty (the field left out) when blank.
QStringView adif_qsl_sent(QStringView mark);
// QSL_RCVD from the RCV mark: Y when a mark is set (the program counts such a contact as
// confirmed), N when blank.
QStringView adif_qsl_rcvd(QStringView mark);

// A Maidenhead locator of 2, 4, 6 or 8 characters, as ADIF's GridSquare type takes it.
bool is_gridsquare(QStringView text);

// QSL_SENT_VIA from the route mark: J (the bureau, JARL) B, D direct D, E electronic E, letter
// case aside; empty for any other mark, which the export keeps in a field of its own.
QStringView adif_qsl_sent_via(QStringView mark);

// A call with its full-width letters, digits and signs narrowed to ASCII (ＪＡ１ＡＢＣ is
// JA1ABC); other characters stay.
QString narrowed_call(QStringView call);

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
// What every record of one export carries beside its contact's own fields: the logging
// station's call and its operator's, which HAMLOG does not keep per contact.
struct ExportStation {
    QString station_call;  // STATION_CALLSIGN; empty: left out
    QString operator_call; // OPERATOR; empty: left out
};

// A field name as the source spells it, its length known when the program is built: a view of
// a literal would look for its end again at every field of every contact.
struct FieldName {
    template <size_t N>
    constexpr FieldName(const char16_t (&name)[N]) // NOLINT(google-explicit-constructor)
        : view(name, static_cast<qsizetype>(N - 1)) {}
    QStringView view;
};

class ExportRecord {
public:
    // master classifies the codes for CNTY; without one, CNTY is left out.
    explicit ExportRecord(const MasterTable* master = nullptr, ExportStation station = {});
    // A copy's fields would still point into the record it was copied from.
    ExportRecord(const ExportRecord&) = delete;
    ExportRecord& operator=(const ExportRecord&) = delete;

    void fill(const QsoRecord& qso, QStringView qth, QStringView remarks1, QStringView remarks2);
    std::span<const ExportField> fields() const { return {m_fields.data(), m_count}; }
    // Whether the call was still no ASCII text once narrowed, so that the record has no CALL
    // and keeps the call in APP_RUSKEL_CALL.
    bool call_kept_aside() const { return m_call_aside; }

private:
    QStringView text_of(QStringView stored);
    void text(FieldName name, QStringView value);
    void intl_text(FieldName name, QStringView value);
    void app(FieldName name, QStringView value);
    void add(const ExportField& field) { m_fields[m_count++] = field; }

    void fill_call(QStringView call, QStringView portable);

    static constexpr size_t max_fields = 40; // 32 at most are filled
    std::array<ExportField, max_fields> m_fields;
    size_t m_count = 0;
    DecodedQso m_qso; // the fields hold views into it
    UtcDateTime m_utc;
    QString m_call;
    QString m_freq;
    bool m_call_aside = false;
    std::unique_ptr<const MasterCodes> m_codes; // none without a master
    ExportStation m_station;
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
    // Decoded into the text of the contact before, whose room is kept: an export reads three
    // remarks texts of every contact, and a fresh text for each would cost more than writing it.
    static QStringView column(const Cp932Column& texts, int32_t k, QString& text) {
        const QByteArrayView bytes =
            k >= 1 && k <= texts.size() ? texts.bytes(k) : QByteArrayView();
        text.resize(bytes.size()); // a byte never becomes more than one code unit
        text.resize(from_cp932_into(bytes, reinterpret_cast<char16_t*>(text.data())));
        return text;
    }

    mutable std::array<QString, 3> decoded{}; // the texts the views above show

    // The master that classifies the codes for CNTY (none: no CNTY), the station's calls for
    // every record, and who hears of a contact k whose call could not go to CALL.
    const MasterTable* master = nullptr;
    ExportStation station{};
    std::function<void(int32_t k, QStringView call)> call_not_ascii{};
};

// Fills record with contact k of contacts and tells contacts.call_not_ascii when the call
// could not go to CALL.
void fill_record(ExportRecord& record, const ExportContacts& contacts, int32_t k);

// A stored text as exported: control characters (the U+0000 of an empty report byte among
// them) removed, then the blanks around it. The result is a view of text, or of scratch when
// characters had to be removed.
QStringView export_text(QStringView text, QString& scratch);
QString export_text(QStringView text);

} // namespace ruskel
