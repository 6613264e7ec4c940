// SPDX-License-Identifier: MIT
// Ruskel Browser: views the files of Turbo HAMLOG read-only.
#include "app/instance_lock.h"
#include "app/program_hooks.h"
#include "app/startup.h"
#include "ui/fonts.h"
#include "ui/ui_session.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ruskel::install_font_substitutions();

    ruskel::AppData data;
    ruskel::UiSession session(data);

    ruskel::StartupEnvironment environment;
    environment.working_dir = QDir::currentPath();
    environment.arguments = QCoreApplication::arguments().mid(1);
    environment.lock_dir = ruskel::InstanceLock::default_lock_dir();
    environment.hooks = ruskel::program_hooks();

    ruskel::run_startup(data, session, environment);
    return QApplication::exec();
}
