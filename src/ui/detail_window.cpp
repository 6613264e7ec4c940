// SPDX-License-Identifier: MIT
#include "ui/detail_window.h"

#include "text/line_break.h"
#include "ui/callsign_window.h"
#include "ui/progress_window.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int this_window = detail_window;

const QColor navy(0, 0, 128);
const QColor cyan(0, 255, 255);
const QColor white(255, 255, 255);
const QString gothic = u"ＭＳ ゴシック"_s;

// Right edge of the last label and bottom of the last line, plus a margin.
constexpr QSize controls_extent{7092 + 60, 2380 + 60};

enum class Kind { heading, value };

struct LabelDesign {
    int index; // into table_label
    QString caption;
    int left;
    int top; // design top of the label's row, before the row offset
    int width;
    int height;
    Kind kind;
    Qt::Alignment alignment;
};

// The labels in the order of the window's label table.
const std::array<LabelDesign, DetailWindow::label_count>& label_designs() {
    using enum Kind;
    static const std::array<LabelDesign, DetailWindow::label_count> table{{
        {17, u"CALLSIGN"_s, 120, 140, 1332, 240, heading, Qt::AlignHCenter},
        {18, u"DATE"_s, 1440, 140, 972, 240, heading, Qt::AlignHCenter},
        {19, u"TIME"_s, 2400, 140, 732, 240, heading, Qt::AlignHCenter},
        {20, u"HIS"_s, 3120, 140, 492, 240, heading, Qt::AlignHCenter},
        {21, u"MY"_s, 3600, 140, 492, 240, heading, Qt::AlignHCenter},
        {22, u"FREQ"_s, 4080, 140, 852, 240, heading, Qt::AlignHCenter},
        {23, u"MODE"_s, 5040, 140, 492, 240, heading, Qt::AlignHCenter},
        {24, u"CODE"_s, 5520, 140, 732, 240, heading, Qt::AlignHCenter},
        {25, u"G.L."_s, 6240, 140, 852, 240, heading, Qt::AlignHCenter},
        {1, QString(), 120, 420, 1332, 240, value, Qt::AlignHCenter}, // callsign
        {2, QString(), 1440, 420, 972, 240, value, Qt::AlignHCenter}, // date
        {3, QString(), 2400, 420, 732, 240, value, Qt::AlignHCenter}, // time
        {4, QString(), 3120, 420, 492, 240, value, Qt::AlignHCenter}, // his report
        {5, QString(), 3612, 420, 492, 240, value, Qt::AlignHCenter}, // my report
        {6, QString(), 4080, 420, 972, 240, value, Qt::AlignHCenter}, // frequency
        {7, QString(), 5040, 420, 492, 240, value, Qt::AlignHCenter}, // mode
        {8, QString(), 5520, 420, 732, 240, value, Qt::AlignHCenter}, // city code
        {9, QString(), 6240, 420, 852, 240, value, Qt::AlignHCenter}, // grid locator
        {26, u"HIS NAME"_s, 240, 850, 1572, 240, heading, Qt::AlignHCenter},
        {27, u"QTH"_s, 2040, 850, 3972, 240, heading, Qt::AlignHCenter},
        {10, QString(), 120, 1130, 1812, 240, value, Qt::AlignHCenter}, // name
        {11, QString(), 2040, 1130, 3852, 240, value, Qt::AlignLeft},   // QTH
        {29, u"R E M A R K S"_s, 120, 1560, 5772, 240, heading, Qt::AlignHCenter},
        {28, u"Via"_s, 6120, 1560, 492, 240, heading, Qt::AlignHCenter},
        {12, QString(), 6600, 1560, 492, 240, value, Qt::AlignHCenter}, // QSL route
        {13, QString(), 200, 1840, 5772, 240, value, Qt::AlignLeft},    // remarks 1
        {30, u"SEND"_s, 6120, 1840, 492, 240, heading, Qt::AlignHCenter},
        {15, QString(), 6600, 1840, 492, 240, value, Qt::AlignHCenter}, // QSL sent
        {14, QString(), 200, 2120, 5772, 240, value, Qt::AlignLeft},    // remarks 2
        {31, u"RCV"_s, 6120, 2120, 492, 240, heading, Qt::AlignHCenter},
        {16, QString(), 6600, 2120, 492, 240, value, Qt::AlignHCenter}, // QSL received
    }};
    return table;
}

// The close hint beside the name and QTH table; it keeps its place whatever the row offset.
constexpr QRect label2_design(6120, 840, 972, 612);

QLine horizontal(int x1, int x2, int y) {
    return QLine(x1, y, x2, y);
}
QLine vertical(int x, int y1, int y2) {
    return QLine(x, y1, x, y2);
}

const std::array<QLine, DetailWindow::line_count>& line_designs() {
    static const std::array<QLine, DetailWindow::line_count> lines = [] {
        std::array<QLine, DetailWindow::line_count> l{};
        // Headings and values of the first table.
        l[1] = horizontal(120, 7080, 120);
        l[2] = horizontal(120, 7080, 400);
        l[3] = horizontal(120, 7080, 680);
        const int columns[] = {120, 1440, 2400, 3120, 3600, 4080, 5020, 5520, 6240, 7080};
        for (int i = 0; i < 10; ++i)
            l[static_cast<size_t>(10 + i)] = vertical(columns[i], 120, 680);
        // Name and QTH.
        l[4] = horizontal(120, 6000, 830);
        l[5] = horizontal(120, 6000, 1110);
        l[0] = horizontal(120, 6000, 1390);
        l[20] = vertical(120, 830, 1390);
        l[21] = vertical(1960, 830, 1390);
        l[22] = vertical(6000, 830, 1390);
        // Remarks box.
        l[6] = horizontal(120, 6000, 1540);
        l[7] = horizontal(120, 6000, 1820);
        l[8] = horizontal(120, 6000, 2100);
        l[9] = horizontal(120, 6000, 2380);
        l[23] = vertical(120, 1540, 2380);
        l[24] = vertical(6000, 1540, 2380);
        // QSL box.
        l[26] = horizontal(6120, 7080, 1540);
        l[29] = horizontal(6120, 7080, 1820);
        l[31] = horizontal(6120, 7080, 2100);
        l[30] = horizontal(6120, 7080, 2380);
        l[25] = vertical(6120, 1540, 2380);
        l[28] = vertical(6600, 1540, 2380);
        l[27] = vertical(7080, 1540, 2380);
        return l;
    }();
    return lines;
}

QRect to_pixels(int left, int top, int width, int height, const QWidget* widget) {
    return twips_rect(left, top, width, height, logical_dpi(widget));
}

} // namespace

QLine DetailWindow::ruling_line(int index) {
    return line_designs()[static_cast<size_t>(index)];
}

// Fixed single border, a close box, no minimise or maximise button, not in the task bar.
DetailWindow::DetailWindow(UiSession& session)
    : ProgramWindow(session, this_window,
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // It hands the focus straight back to the callsign window anyway.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette navy_palette = palette();
    navy_palette.setColor(QPalette::Window, navy);
    setPalette(navy_palette);
    setAutoFillBackground(true);
    create_labels();
}

void DetailWindow::create_labels() {
    for (const LabelDesign& design : label_designs()) {
        auto* label = new QLabel(design.caption, this);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, design.kind == Kind::heading ? cyan : white);
        label->setPalette(p);
        label->setAlignment(design.alignment | Qt::AlignTop);
        m_table_label[static_cast<size_t>(design.index - 1)] = label;
    }
    m_close_hint_label = new QLabel(this);
    QPalette p = m_close_hint_label->palette();
    p.setColor(QPalette::WindowText, cyan);
    m_close_hint_label->setPalette(p);
    m_close_hint_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_close_hint_label->setGeometry(to_pixels(label2_design.x(), label2_design.y(),
                                              label2_design.width(), label2_design.height(), this));
    place_label_rows();
}

// Every label row moves by detail_label_offset; the ruling and the close hint stay put.
void DetailWindow::place_label_rows() {
    const int offset = data().settings.detail_label_offset;
    for (const LabelDesign& design : label_designs())
        table_label(design.index)
            ->setGeometry(
                to_pixels(design.left, design.top + offset, design.width, design.height, this));
}

// form_setting(2): place, size and fonts from the window's row.
void DetailWindow::apply_form_layout() {
    const FormLayoutRow& row = data().settings.form_layout.row(this_window);
    place_window_from_row(*this, row, controls_extent);
    setFixedSize(size());
    setFont(layout_window_font(row, u"Terminal"_s, 9.75));
    m_close_hint_label->setFont(layout_group_font(row, 1, gothic, 9.0));
    const QFont labels = layout_group_font(row, 2, gothic, 10.5);
    for (QLabel* label : m_table_label)
        label->setFont(labels);
}

void DetailWindow::load() {
    AppData& d = data();
    apply_form_layout();
    place_label_rows();
    setWindowTitle(u"ログデータ詳細表示  "_s + u"[ "_s + d.settings.title_long + u"]"_s);
    m_close_hint_label->setText(
        label_shown_text(u"右上×印"_s + crlf() + u"クリック"_s + crlf() + u"で閉じる"_s));
    show();
    set_loaded();
    // The window shows without taking the activation; its activation handling takes the
    // detail texts all the same.
    on_activate();
}

void DetailWindow::activate() {
    AppData& d = data();
    for (int i = 1; i <= 16; ++i)
        set_label_text_with_tooltip_when_cut(*table_label(i), d.search.detail.text(i));
    if (m_session.window_loaded(callsign_window) && !m_session.window_loaded(condition_window)) {
        m_session.set_window_enabled(callsign_window, true);
        m_session.window(callsign_window)->activateWindow();
    }
}

// Closing the window turns the log display off; the callsign window shows that on its switch.
bool DetailWindow::on_unload() {
    data().windows.log_visible = 0;
    return true;
}

void DetailWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(cyan, 1));
    const double dpi = logical_dpi(this);
    for (const QLine& line : line_designs())
        painter.drawLine(twips_to_pixels(line.x1(), dpi), twips_to_pixels(line.y1(), dpi),
                         twips_to_pixels(line.x2(), dpi), twips_to_pixels(line.y2(), dpi));
}

} // namespace ruskel
