// SPDX-License-Identifier: MIT
#include "hamlog/load_support.h"

#include "text/line_break.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace ruskel::load_support {

QString loading_text() {
    return u"を読込中です。 暫くお待ち下さい。"_s;
}

QString read_failure_tail() {
    return u"先にTurbo HAMLOGが起動されている場合にも読込に失敗します。"_s + crlf() +
           u"この場合は，Turbo HAMLOGを一旦終了してRUSKEL.EXEを起動して　"_s + crlf() +
           u"下さい。その後Turbo HAMLOGを起動して下さい。　　　　　　　"_s;
}

std::optional<QByteArray> read_whole_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return std::nullopt;
    return bytes;
}

} // namespace ruskel::load_support
