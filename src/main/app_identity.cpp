// SPDX-License-Identifier: MIT
#include "app_identity.h"

#include <QGuiApplication>

namespace ruskel {

QString app_id() {
    return QString::fromUtf8(RUSKEL_APP_ID);
}

QIcon program_icon() {
    return QIcon::fromTheme(app_id(), QIcon(QStringLiteral(":/ruskel/ruskel-browser.svg")));
}

void set_application_identity() {
    QGuiApplication::setDesktopFileName(app_id());
    QGuiApplication::setWindowIcon(program_icon());
}

} // namespace ruskel
