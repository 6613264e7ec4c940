// SPDX-License-Identifier: MIT
#include "ui/window_layout.h"

#include "ui/fonts.h"
#include "ui/twips.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {
// Frame and caption of a window with a single border, in twips: what the outer size holds
// beyond the client area.
constexpr int frame_width = 120;
constexpr int frame_height = 405;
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

void place_window_at_design(QWidget& window, const DesignPlace& design, QSize controls_extent) {
    const double dpi = logical_dpi(&window);
    const int client_width = std::max(design.width - frame_width, controls_extent.width());
    const int client_height = std::max(design.height - frame_height, controls_extent.height());
    window.move(twips_to_pixels(design.left, dpi), twips_to_pixels(design.top, dpi));
    window.resize(twips_to_pixels(client_width, dpi), twips_to_pixels(client_height, dpi));
}

} // namespace ruskel
