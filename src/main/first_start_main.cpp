// SPDX-License-Identifier: MIT
// ruskel-first-start FOLDER: run by the ruskel-browser launcher before the program. When FOLDER
// holds no HAMLOG file and FOLDER/RUSKEL.CFG names none, it asks for the HAMLOG folder in a
// window and writes its paths into that RUSKEL.CFG. Exit status 0: start the program (nothing
// was needed, or the paths were written); 1: the user cancelled; 2: a bad command line.
#include "app/first_start.h"
#include "ui/first_start_window.h"
#include "ui/fonts.h"
#include "ui/toolkit_translations.h"

#include <QApplication>
#include <QDir>
#include <QString>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ruskel-first-start FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString cfg_path = QDir(folder).filePath(u"RUSKEL.CFG"_s);
    if (!ruskel::needs_data_folder(folder, cfg_path))
        return 0;
    int toolkit_argc = 1;
    QApplication app(toolkit_argc, argv);
    ruskel::install_font_substitutions();
    ruskel::install_toolkit_translations(app);
    ruskel::FirstStartWindow window(folder, cfg_path);
    window.show();
    return window.exec() == QDialog::Accepted ? 0 : 1;
}
