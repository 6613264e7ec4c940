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
    return ruskel::run_query(arguments, QDir::currentPath(), stdout, stderr);
}
