// SPDX-License-Identifier: MIT
// Ruskel Browser: views the files of Turbo HAMLOG read-only.
#include "app_identity.h"

#include "app/instance_lock.h"
#include "app/startup.h"
#include "ui/fonts.h"
#include "ui/ui_session.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

namespace {

// The whole command line names the configuration file, so it is taken as typed, before the
// toolkit could read options of its own out of it ("-reverse my.cfg", "-style x").
QStringList command_line_arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = command_line_arguments(argc, argv);
    // The toolkit sees the program name only: none of the arguments is an option for it.
    int toolkit_argc = 1;
    QApplication app(toolkit_argc, argv);
    ruskel::set_application_identity();
    ruskel::install_font_substitutions();

    ruskel::AppData data;
    ruskel::UiSession session(data);

    ruskel::StartupEnvironment environment;
    environment.working_dir = QDir::currentPath();
    environment.arguments = arguments;
    environment.lock_dir = ruskel::InstanceLock::default_lock_dir();

    ruskel::run_startup(data, session, environment);
    return QApplication::exec();
}
