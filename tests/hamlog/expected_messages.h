// SPDX-License-Identifier: MIT
#pragma once
// The readers' messages, written out in full, for the tests to compare against.

#include "text/text_fit.h"

#include <QString>

namespace ruskel::testing::expected {

using namespace Qt::StringLiterals;

// Builds the exact strings that the reader tests expect, with paths, capacities and byte counts
// put in by the caller. Tests compare whole messages, so half-width kana, full-width trailing
// spaces and line breaks all count. The texts are spelled out here so that a change of wording in
// a reader fails a test.
inline const QString crlf = u"\r\n"_s;

inline QString message_010() {
    return u"HAMLOG.DBSのﾃﾞｰﾀ数が0個です。(010)"_s;
}
// This outranks 012: a file of 51,800,000 records plus 7 stray bytes gets this message although it
// is also over the capacity.
inline QString message_011() {
    return u"HAMLOG.DBSのﾃﾞｰﾀﾌｫｰﾏｯﾄがﾃﾞｰﾀ長と矛盾しています。(011)"_s;
}
// The number shown is the limit given to the reader, not the count found in the file.
inline QString message_012(int qso_capacity) {
    return u"HAMLOG.DBSのﾃﾞｰﾀ数が最大処理個数["_s + decimal(qso_capacity) +
           u"]を超えています。(012)"_s;
}
inline QString message_013(const QString& dbs_path) {
    return u"HAMLOG.DBSﾌｧｲﾙ ["_s + dbs_path + u"]"_s + crlf + u"の読込に失敗しました。(013)"_s +
           crlf + crlf + u"先にTurbo HAMLOGが起動されている場合にも読込に失敗します。"_s + crlf +
           u"この場合は，Turbo HAMLOGを一旦終了してRUSKEL.EXEを起動して　"_s + crlf +
           u"下さい。その後Turbo HAMLOGを起動して下さい。　　　　　　　"_s;
}
inline QString message_110(int L1) {
    return u"QTHﾃﾞｰﾀﾊﾞｲﾄ数が28ﾊﾞｲﾄ以下であるべきところ"_s + crlf + decimal(L1) +
           u"ﾊﾞｲﾄとなっています。(110)"_s + crlf;
}
inline QString message_111(int L2) {
    return u"REMARKS1ﾃﾞｰﾀﾊﾞｲﾄ数が54ﾊﾞｲﾄ以下であるべきところ"_s + crlf + decimal(L2) +
           u"ﾊﾞｲﾄとなっています。(111)"_s + crlf;
}
inline QString message_112(int L3) {
    return u"REMARKS2ﾃﾞｰﾀﾊﾞｲﾄ数が54ﾊﾞｲﾄ以下であるべきところ"_s + crlf + decimal(L3) +
           u"ﾊﾞｲﾄとなっています。(112)"_s + crlf;
}
// The ﾞ after ﾌｧｲﾙ is absent from 013 and 023, so the three cannot share one text.
inline QString message_113(const QString& dbr_path) {
    return u"HAMLOG.DBRﾌｧｲﾙﾞ ["_s + dbr_path + u"]"_s + crlf + u"の読込に失敗しました。(113)"_s +
           crlf + crlf + u"先にTurbo HAMLOGが起動されている場合にも読込に失敗します。"_s + crlf +
           u"この場合は，Turbo HAMLOGを一旦終了してRUSKEL.EXEを起動して　"_s + crlf +
           u"下さい。その後Turbo HAMLOGを起動して下さい。　　　　　　　"_s;
}
inline QString message_020() {
    return u"HAMLOG.MASのﾃﾞｰﾀ数が0個です。(020)"_s;
}
inline QString message_021() {
    return u"HAMLOG.MASのﾃﾞｰﾀﾌｫｰﾏｯﾄがﾃﾞｰﾀ長と矛盾しています。(021)"_s;
}
inline QString message_022(int city_capacity) {
    return u"HAMLOG.MASのﾃﾞｰﾀ数が最大処理個数["_s + decimal(city_capacity) +
           u"]を超えています。(022)"_s;
}
inline QString message_023(const QString& mas_path) {
    return u"HAMLOG.MASﾌｧｲﾙ ["_s + mas_path + u"]"_s + crlf + u"の読込に失敗しました。(023)"_s +
           crlf + crlf + u"先にTurbo HAMLOGが起動されている場合にも読込に失敗します。"_s + crlf +
           u"この場合は，Turbo HAMLOGを一旦終了してRUSKEL.EXEを起動して　"_s + crlf +
           u"下さい。その後Turbo HAMLOGを起動して下さい。　　　　　　　"_s;
}
// m is the first mode that no longer fits; the limit of 100 is fixed here.
inline QString message_151(const QString& m) {
    return u"Modeの種類が最大["_s + decimal(100) + u"]を超えています。(151)"_s + crlf +
           u"このモード["_s + m + u"]以降はリストに自動登録しません。"_s + crlf;
}

} // namespace ruskel::testing::expected
