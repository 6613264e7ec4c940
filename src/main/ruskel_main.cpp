// SPDX-License-Identifier: MIT
// Ruskel Browser: views the files of Turbo HAMLOG read-only.
#include "app_identity.h"

#include "app/instance_lock.h"
#include "app/read_ahead.h"
#include "app/startup.h"
#include "ui/fonts.h"
#include "ui/toolkit_translations.h"
#include "ui/ui_session.h"

#include "ruskel_version.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The whole command line names the configuration file, so it is taken as typed, before the
// toolkit could read options of its own out of it ("-reverse my.cfg", "-style x").
QStringList command_line_arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString help_text() {
    return uR"(usage: ruskel [CONFIGURATION FILE]
Ruskel Browser views and searches the Turbo HAMLOG files HAMLOG.DBS, HAMLOG.DBR and
HAMLOG.MAS (or HAMLOG.MST) of the current folder, read-only.

The whole command line is the path of the configuration file, blanks and quotes
included; without one, RUSKEL.CFG in the current folder is read when it is there.
Only a command line of exactly one of these is read otherwise:
  --help     this text
  --version  the version
The files, the configuration keys and the state file: man ruskel.
)"_s;
}

// A command line of exactly --help or --version is answered on standard output, with no window;
// every other one names the configuration file.
std::optional<QString> answer_to(const QStringList& arguments) {
    if (arguments == QStringList{u"--help"_s})
        return help_text();
    if (arguments == QStringList{u"--version"_s})
        return u"ruskel "_s + QString::fromUtf16(ruskel::program_version) + u'\n';
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = command_line_arguments(argc, argv);
    if (const std::optional<QString> answer = answer_to(arguments)) {
        const QByteArray bytes = answer->toLocal8Bit();
        const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()),
                                         stdout) == static_cast<size_t>(bytes.size());
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The data files are read while the toolkit starts: it needs none of them, and reading
    // needs no toolkit.
    const QString working_dir = QDir::currentPath();
    ruskel::ReadAhead read_ahead(working_dir, ruskel::cfg_path_from_arguments(arguments));
    // The toolkit sees the program name only: none of the arguments is an option for it.
    int toolkit_argc = 1;
    QApplication app(toolkit_argc, argv);
    const ruskel::EarlyFontConfiguration font_configuration;
    ruskel::set_application_identity();
    ruskel::install_font_substitutions();
    ruskel::install_toolkit_translations(app);

    ruskel::AppData data;
    ruskel::UiSession session(data);

    ruskel::StartupEnvironment environment;
    environment.working_dir = working_dir;
    environment.read_ahead = &read_ahead;
    environment.arguments = arguments;
    environment.lock_dir = ruskel::InstanceLock::default_lock_dir();

    ruskel::run_startup(data, session, environment);
    return QApplication::exec();
}
