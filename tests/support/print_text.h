// SPDX-License-Identifier: MIT
#pragma once
// QString in GoogleTest's failure output as the text it holds (GoogleTest finds PrintTo beside
// the type, which Qt declares in the global namespace).

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
