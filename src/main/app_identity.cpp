// SPDX-License-Identifier: MIT
#include "app_identity.h"

#include "icon_pixels.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace ruskel {

QString app_id() {
    return QString::fromUtf8(RUSKEL_APP_ID);
}

namespace {

// The drawing at the sizes every window hands the window manager, from pixels drawn at build
// time: no image plugin is loaded and nothing is drawn when the first window appears.
QIcon built_in_drawing() {
    QIcon icon;
    for (const icon_pixels::Image& image : icon_pixels::images)
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.argb), image.size,
                                      image.size, QImage::Format_ARGB32_Premultiplied)));
    return icon;
}

} // namespace

QIcon program_icon() {
    return QIcon::fromTheme(app_id(), built_in_drawing());
}

void set_application_identity() {
    QGuiApplication::setDesktopFileName(app_id());
    QGuiApplication::setWindowIcon(program_icon());
}

} // namespace ruskel
