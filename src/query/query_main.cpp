// SPDX-License-Identifier: MIT
// ruskel-query: prints what Ruskel Browser would list, without a window and without writing a
// file.
#include "query/query_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // The tables are given back with the whole process when it ends: freeing their tens of
    // thousands of texts one by one first would only delay the exit.
    static ruskel::AppData* const data = new ruskel::AppData;
    return ruskel::run_query(arguments, QDir::currentPath(), stdout, stderr, *data);
}
