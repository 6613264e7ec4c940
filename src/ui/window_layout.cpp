// SPDX-License-Identifier: MIT
#include "ui/window_layout.h"

#include "ui/fonts.h"
#include "ui/program_window.h"
#include "ui/twips.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {
// Frame and caption of a window with a single border, in twips: what the outer size holds
// beyond the client area.
constexpr int frame_width = 120;
constexpr int frame_height = outer_height_allowance;
// States in which a window's size is the window manager's, not the one the user left it at.
constexpr Qt::WindowStates not_normal_states =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Where a window whose frame would be frame opens: there, when any part of it lies on a screen;
// else (a place kept from a monitor no longer there) at the top left of the primary screen.
QPoint place_on_a_screen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        if (screen->availableGeometry().intersects(frame))
            return frame.topLeft();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? primary->availableGeometry().topLeft() : frame.topLeft();
}

QSize client_size_for(const FormLayoutRow& row, QSize controls_extent) {
    return QSize(std::max(row.width - frame_width, controls_extent.width()),
                 std::max(row.height - frame_height, controls_extent.height()));
}

// The window manager learns that the width is fixed and where the minimum height lies, so that
// its border drag stays within them: a size the window manager drags and the rule snaps back
// while the drag goes on ends with the frame and the window disagreeing (a frame wider than the
// window, a window without its button row). The minimum goes to the window system only: the
// rule itself still snaps a smaller size back to the last accepted height.
void tell_window_manager_the_limits(QWidget& window, const ResizeRule& rule, int client_width) {
    if (window.minimumWidth() != client_width || window.maximumWidth() != client_width)
        window.setFixedWidth(client_width);
    QWindow* handle = window.windowHandle();
    if (handle == nullptr)
        return;
    const double dpi = logical_dpi(&window);
    int min_height = twips_to_pixels(rule.min_client_height, dpi);
    if (pixels_to_twips(min_height, dpi) < rule.min_client_height)
        ++min_height;
    if (handle->minimumHeight() != min_height)
        handle->setMinimumHeight(min_height);
}

} // namespace

QFont layout_group_font(const FormLayoutRow& row, int group, const QString& design_name,
                        double design_points) {
    const QString& name = row.group_font(group);
    const int16_t size = row.group_size(group);
    if (name.isEmpty() || size <= 0)
        return program_font(design_name, design_points);
    return program_font(name, size);
}

QFont layout_window_font(const FormLayoutRow& row, const QString& design_name,
                         double design_points) {
    const QString& name = row.group_font(1);
    return program_font(name.isEmpty() ? design_name : name, design_points);
}

QString label_shown_text(const QString& program_text) {
    QString text = program_text;
    return text.replace(u"\r\n"_s, u"\n"_s);
}

int caption_width_needed(const QString& caption, const QWidget& window) {
    QFont title_font = window.font();
    title_font.setBold(true);
    const QFontMetrics metrics(title_font);
    // The icon and three buttons (minimise, maximise, close), each about as wide as the title
    // bar is high, and a margin of the same size.
    const int title_bar_height = metrics.height() + 6;
    return metrics.horizontalAdvance(caption) + 5 * title_bar_height;
}

void place_window_from_row(QWidget& window, const FormLayoutRow& row, QSize controls_extent) {
    const double dpi = logical_dpi(&window);
    const QSize client = client_size_for(row, controls_extent);
    const QSize frame_size(twips_to_pixels(client.width() + frame_width, dpi),
                           twips_to_pixels(client.height() + frame_height, dpi));
    window.move(place_on_a_screen(
        QRect(QPoint(twips_to_pixels(row.left, dpi), twips_to_pixels(row.top, dpi)), frame_size)));
    window.resize(twips_to_pixels(client.width(), dpi), twips_to_pixels(client.height(), dpi));
}

void store_window_place(const ProgramWindow& window, FormLayoutRow& row) {
    const double dpi = logical_dpi(&window);
    const auto twips = [dpi](int pixels) { return pixels * 1440.0 / dpi; };
    // A maximised or minimised window gives the place and size it has in the normal state,
    // where it opens again: the position of its frame, the size of its client area.
    QRect frame = window.frameGeometry();
    QSize client = window.size();
    if (window.windowState() & not_normal_states) {
        const QRect normal = window.normalGeometry();
        frame.moveTopLeft(normal.topLeft() - window.normal_frame_offset());
        client = normal.size();
    }
    // The position includes the frame; the size is the client area plus the frame, so that
    // placing the window from its row gives the same client area back.
    store_geometry(row, WindowGeometry{twips(frame.y()), twips(frame.x()),
                                       twips(client.height()) + frame_height,
                                       twips(client.width()) + frame_width});
}

void apply_resize_rule(QWidget& window, const ResizeRule& rule, FormLayoutRow& row,
                       const ResizableControls& controls) {
    if (controls.list == nullptr || controls.buttons.isEmpty())
        return;
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized)
        return;
    // Maximised, the window keeps the size the window manager gave it: the list takes the
    // height and the button row follows, while the row keeps the normal height.
    const bool normal_state = !(state & not_normal_states);
    const double dpi = logical_dpi(&window);
    const int client_width = twips_to_pixels(row.width - frame_width, dpi);
    if (normal_state) {
        tell_window_manager_the_limits(window, rule, client_width);
        if (window.width() != client_width)
            window.resize(client_width, window.height());
    }

    const int client_height = pixels_to_twips(window.height(), dpi);
    const int button_height = pixels_to_twips(controls.buttons.first()->height(), dpi);
    const ListPlacement list = place_result_list(rule, client_height, button_height);
    if (!list.accepted) {
        if (normal_state)
            window.resize(window.width(), twips_to_pixels(row.height - frame_height, dpi));
        return;
    }
    QWidget& list_box = *controls.list;
    list_box.setGeometry(list_box.x(), twips_to_pixels(rule.list_top, dpi), list_box.width(),
                         twips_to_pixels(list.list_height, dpi));
    const int list_bottom = pixels_to_twips(list_box.y() + list_box.height(), dpi);
    const ButtonRowPlacement buttons = place_button_row(list_bottom, button_height);
    for (QWidget* button : controls.buttons)
        button->move(button->x(), twips_to_pixels(buttons.button_top, dpi));
    if (!normal_state)
        return;
    const int new_client_height = twips_to_pixels(buttons.window_height - frame_height, dpi);
    if (window.height() != new_client_height)
        window.resize(window.width(), new_client_height);
    row.height = layout_value(buttons.window_height);
}

} // namespace ruskel
