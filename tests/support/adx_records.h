// SPDX-License-Identifier: MIT
#pragma once
// ADX written by the program, read back in tests with Qt's XML reader.

#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace ruskel::testing {

// The records of the ADX document xml reads, each field of a record under the name
// field_name(element name, attributes) gives it; a document the reader finds wrong fails the
// test.
template <typename FieldName>
std::vector<std::map<QString, QString>> adx_records(QXmlStreamReader& xml, FieldName field_name) {
    using namespace Qt::StringLiterals;
    std::vector<std::map<QString, QString>> records;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"ADX"_s || xml.name() == u"RECORDS"_s)
            continue;
        if (xml.name() != u"RECORD"_s) {
            xml.skipCurrentElement();
            continue;
        }
        auto& record = records.emplace_back();
        while (xml.readNextStartElement()) {
            const QString name = field_name(xml.name(), xml.attributes());
            record[name] = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return records;
}

} // namespace ruskel::testing
