// SPDX-License-Identifier: MIT
#include "ui/progress_window.h"

#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int window_number = progress_window;
const QString design_font = u"ＭＳ ゴシック"_s;
constexpr double design_window_points = 9.0;
constexpr double design_label1_points = 7.5;
constexpr double design_count_points = 10.5;

// The client area the labels need, in twips; the outer frame comes on top.
constexpr int design_client_width = 5025;
constexpr int design_client_height = 1140;

QLabel* make_label(QWidget* parent, const QRect& twips, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setAlignment(alignment);
    label->setWordWrap(false);
    label->setProperty("design_twips", twips);
    return label;
}

} // namespace

// Fixed single border: a caption and a close box, no minimise or maximise button.
ProgressWindow::ProgressWindow(UiSession& session)
    : ProgramWindow(session, window_number,
                    Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint) {
    // It shows while the other windows are disabled and must not take the focus away from the
    // window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every search opens and closes it; creating and destroying a window each time costs more
    // than a search of a few hundred hits.
    keep_when_closed();
    setWindowTitle(data().settings.title_long);
    create_controls();
}

void ProgressWindow::create_controls() {
    // left, top, width, height in twips, in the order of the design.
    m_task_label = make_label(this, QRect(120, 120, 4692, 612), Qt::AlignHCenter | Qt::AlignTop);
    m_count_label = make_label(this, QRect(1320, 720, 972, 372), Qt::AlignRight | Qt::AlignTop);
    m_total_label = make_label(this, QRect(2400, 720, 1212, 372), Qt::AlignLeft | Qt::AlignTop);
}

void ProgressWindow::apply_form_layout() {
    const FormLayoutRow& row = data().settings.form_layout.row(window_number);
    setFont(layout_window_font(row, design_font, design_window_points));
    m_task_label->setFont(layout_group_font(row, 1, design_font, design_label1_points));
    m_count_label->setFont(layout_group_font(row, 2, design_font, design_count_points));
    m_total_label->setFont(layout_group_font(row, 2, design_font, design_count_points));

    const double dpi = logical_dpi(this);
    for (QLabel* label : {m_task_label, m_count_label, m_total_label}) {
        const QRect t = label->property("design_twips").toRect();
        label->setGeometry(twips_rect(t.x(), t.y(), t.width(), t.height(), dpi));
    }
    place_window_from_row(*this, row, QSize(design_client_width, design_client_height));
    setFixedSize(size());
}

void ProgressWindow::load() {
    apply_form_layout();
    show();
    set_loaded();
}

void ProgressWindow::set_label(int label, const QString& text) {
    if (label == 2) {
        m_count_text = text;
        m_count_pending = true;
        return;
    }
    QLabel* target = label == 1 ? m_task_label : m_total_label;
    target->setText(label_shown_text(text));
}

void ProgressWindow::show_count() const {
    if (!m_count_pending)
        return;
    m_count_pending = false;
    m_count_label->setText(label_shown_text(m_count_text));
}

void ProgressWindow::activate() {
    ProgressState& progress = data().windows.progress;
    if (!progress.progress_text1.isEmpty())
        m_task_label->setText(label_shown_text(progress.progress_text1));
    else
        progress.progress_text1 = m_task_label->text();
    if (!progress.progress_text3.isEmpty())
        m_total_label->setText(label_shown_text(progress.progress_text3));
    else
        progress.progress_text3 = m_total_label->text();
}

} // namespace ruskel
