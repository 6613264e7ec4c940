// SPDX-License-Identifier: MIT
#pragma once
// Where a window's place, size and fonts come from. Each window applies its row of the layout
// table through these helpers, so the stored geometry and the resize rules have one place to
// take over from the design values.

#include "settings/form_layout.h"
#include "settings/geometry.h"

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

class QWidget;

namespace ruskel {
class ProgramWindow;
}

namespace ruskel {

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

// form_setting(w): a window's outer place and size from its row of the layout table. The client
// area is the outer size less the frame, but never smaller than the extent of the controls
// (twips), so that every control stays visible. A window that would lie off every screen opens
// at the top left of the primary screen instead.
void place_window_from_row(QWidget& window, const FormLayoutRow& row, QSize controls_extent);

// form_setting(-w): the window's outer place and size into its row; for a maximised or
// minimised window, those of its normal state.
void store_window_place(const ProgramWindow& window, FormLayoutRow& row);

// The controls a resize rule moves: the result list stretches, the buttons of the row below it
// move (they all share the first button's top and height).
struct ResizableControls {
    QWidget* list = nullptr;
    QList<QWidget*> buttons;
};

// The resize rule of a resizable window: the width back to the row's, a client area below the
// minimum back to the row's height, else the list stretched, the button row moved and the new
// outer height stored into the row. Running it again changes nothing. The window manager is told
// the fixed width and the minimum height. A minimised window is left as it is; a maximised one
// keeps its size and only its list and button row follow the height, the row keeping the normal
// height.
void apply_resize_rule(QWidget& window, const ResizeRule& rule, FormLayoutRow& row,
                       const ResizableControls& controls);

} // namespace ruskel
