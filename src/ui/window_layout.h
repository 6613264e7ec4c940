// SPDX-License-Identifier: MIT
#pragma once
// Where a window's place, size and fonts come from. Each window applies its row of the layout
// table through these helpers, so the stored geometry and the resize rules have one place to
// take over from the design values.

#include "settings/form_layout.h"

#include <QFont>
#include <QSize>
#include <QString>

class QWidget;

namespace ruskel {

// A window's outer place and size as designed, in twips.
struct DesignPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The font of a control in font group g: the group's name and size from the layout row, or the
// control's design font while the row holds no font for the group.
QFont layout_group_font(const FormLayoutRow& row, int group, const QString& design_name,
                        double design_points);

// The window's own font: the name of group 1 at the window's design size.
QFont layout_window_font(const FormLayoutRow& row, const QString& design_name,
                         double design_points);

// A text of the program as a label shows it: its CR LF line breaks as the label's line breaks.
QString label_shown_text(const QString& program_text);

// The width a window needs for the window manager to show its whole caption: the caption in a
// bold title font as large as the window's own font, plus the window icon and the title bar's
// buttons. Window managers shorten a caption that does not fit ("RUSK...r.1.4a").
int caption_width_needed(const QString& caption, const QWidget& window);

// Places a top-level window at its design place. The client area is the design outer size less
// the usual frame, but never smaller than the extent of its controls (twips), so that a window
// shown before its resize rule has run still shows every control.
void place_window_at_design(QWidget& window, const DesignPlace& design, QSize controls_extent);

} // namespace ruskel
