// SPDX-License-Identifier: MIT
#pragma once
// How the desktop recognises the program's windows: the icon in their title bars and task
// switchers, and the name of the desktop entry they belong to (Wayland's app id, X11's
// _KDE_NET_WM_DESKTOP_FILE), so that docks group them under the program's own icon.

#include <QIcon>
#include <QString>

namespace ruskel {

// The name the desktop knows the program by: its desktop entry without ".desktop", its icon in
// the icon theme, its AppStream component.
[[nodiscard]] QString app_id();

// The installed icon of the icon theme (so that a theme can draw its own), else the program's
// own drawing, built into it.
[[nodiscard]] QIcon program_icon();

// Gives every window the program's icon and announces the desktop entry's name. Called once,
// after the QApplication is made and before the first window.
void set_application_identity();

} // namespace ruskel
