// SPDX-License-Identifier: MIT
#include "ui/form1_callsign_window.h"

#include "app/end_proc.h"
#include "app/progress.h"
#include "callsign/result_lines.h"
#include "callsign/search_call.h"
#include "text/keyword.h"
#include "ui/form2_detail_window.h"
#include "ui/form4_city_window.h"
#include "ui/form5_progress_window.h"
#include "ui/key_codes.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int this_window = callsign_window;

constexpr int32_t no_qso = -1;

const QString gothic = u"ＭＳ ゴシック"_s;

} // namespace

// Resizable, with a close box but neither minimise nor maximise button.
Form1::Form1(UiSession& session)
    : ProgramWindow(session, this_window,
                    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    create_controls();
}

// The controls in the order of the window's control table.
void Form1::create_controls() {
    m_Label2 = new QLabel(this);
    m_Label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place_twips(m_Label2, 120, 0, 4092, 612);

    m_Label1 = new QLabel(u"Keyword:"_s, this);
    m_Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place_twips(m_Label1, 4320, 0, 2775, 315);

    m_Text2 = new QLineEdit(this);
    m_Text2->installEventFilter(this);
    place_twips(m_Text2, 4320, 240, 2775, 330);

    m_Label3 = new QLabel(this);
    m_Label3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place_twips(m_Label3, 120, 612, 6975, 255);

    // Kept in text order: the lines come in the order of the hit list, which their
    // right-aligned QSO numbers make the text order.
    m_List1 = new ResultList(this);
    QPalette list_palette = m_List1->palette();
    list_palette.setColor(QPalette::Base, list_palette.color(QPalette::Button));
    m_List1->setPalette(list_palette);
    place_twips(m_List1, 120, 867, 6975, 1530);
    connect(m_List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { List1_Click(); });

    struct ButtonDesign {
        QPushButton** button;
        QString caption;
        int left;
        int width;
        void (Form1::*click)();
    };
    const ButtonDesign buttons[] = {
        {&m_Command1, u"終 了"_s, 120, 732, &Form1::Command1_Click},
        {&m_Command3, u"都市Code検索"_s, 1049, 1335, &Form1::Command3_Click},
        {&m_Command5, u"閉じる"_s, 2640, 732, &Form1::Command5_Click},
        {&m_Command6, u"LOG非表示"_s, 3600, 1215, &Form1::Command6_Click},
        {&m_Command2, u"条件設定"_s, 5040, 975, &Form1::Command2_Click},
        {&m_Command4, u"検 索"_s, 6240, 852, &Form1::Command4_Click},
    };
    for (const ButtonDesign& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        place_twips(button, b.left, 2640, b.width, 336);
        connect(button, &QPushButton::clicked, this, [this, click = b.click] { (this->*click)(); });
        *b.button = button;
    }

    setTabOrder(m_Text2, m_List1);
}

QPushButton* Form1::Command(int number) const {
    switch (number) {
    case 1:
        return m_Command1;
    case 2:
        return m_Command2;
    case 3:
        return m_Command3;
    case 4:
        return m_Command4;
    case 5:
        return m_Command5;
    case 6:
        return m_Command6;
    default:
        return nullptr;
    }
}

// form_setting(1): place, size and fonts from the window's row, then the resize rule.
void Form1::apply_form_layout() {
    const FormLayoutRow& row = data().form_layout.row(this_window);
    // The resize rule below settles the height; the width is the row's.
    place_window_from_row(*this, row, QSize());

    setFont(layout_window_font(row, gothic, 10.5));
    const QFont buttons = layout_group_font(row, 1, gothic, 7.5);
    for (int n = 1; n <= 6; ++n)
        Command(n)->setFont(buttons);
    const QFont list = layout_group_font(row, 2, gothic, 10.5);
    m_List1->setFont(list);
    m_Label3->setFont(list);
    m_Text2->setFont(layout_group_font(row, 3, gothic, 9.75));
    m_Label1->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_Label2->setFont(layout_group_font(row, 4, gothic, 7.5));
    resize_form1();
}

void Form1::set_caption() {
    setWindowTitle(callsign_window_caption(data().title_long, data().conditions.mode_filter));
}

void Form1::form_load() {
    m_session.set_window_enabled(this_window, true);
    setEnabled(true);
    set_caption();
    apply_form_layout();
    set_call_header();
    if (data().windows.form_loaded(city_window) == 1) {
        set_city_window_call_button_enabled(false);
        m_Command3->setEnabled(false);
    } else {
        m_Command3->setEnabled(true);
    }
    set_message(start_hint());
    set_list_tab_stop();
    show();
    data().app_stage = stage::callsign_window;
    set_loaded();
    // Showing a window activates it; run the activation now so that the first focus is placed
    // before any input arrives.
    Form_Activate();
}

void Form1::focus_keyword_box() {
    give_focus(m_Text2);
}

void Form1::set_message(const QString& text) {
    m_message = text;
    m_Label2->setText(label_shown_text(text));
}

void Form1::set_call_header() {
    m_Label3->setText(column_header(data().conditions.call_search_item,
                                    result_number_width_for(data().qso_count)));
}

void Form1::fill_hit_lines() {
    const AppData& d = data();
    const int16_t item = d.conditions.call_search_item;
    // A number column wide enough for every index of the log keeps the text order the QSO
    // order.
    const int width = result_number_width_for(d.qso_count);
    const CallHitList& hits = d.call_hits;
    const QsoTable& table = d.qso_table;
    // Each line is built when it is shown, from the hit list of this search; the next search
    // sets new lines before it shows any.
    const auto qso_of = [&hits, &table](int32_t row) -> int32_t {
        const int32_t j = row + 1;
        if (j > hits.call_hit_count || j > hits.call_hit_index.size())
            return no_qso;
        const int32_t k = hits.call_hit_index[j];
        return k >= 1 && k <= table.size() ? k : no_qso;
    };
    m_List1->lines().show_lines(
        hits.call_hit_count,
        [qso_of, &table, item, width](int32_t row) {
            const int32_t k = qso_of(row);
            return k == no_qso ? QString() : result_line(k, table[k], item, width);
        },
        qso_of);
}

void Form1::show_no_match() {
    m_List1->clear();
    m_List1->lines().show_single(no_match_line(), no_qso);
    set_message(no_match_message());
}

// A keyword that no field can hold finds nothing: say so instead of searching.
void Form1::show_keyword_too_long() {
    data().call_hits.call_hit_count = 0;
    m_List1->clear();
    m_List1->lines().show_single(
        keyword_too_long_line(searched_field_width(data().conditions.call_search_item)), no_qso);
    set_message(keyword_too_long_message());
    set_list_tab_stop();
}

void Form1::set_list_tab_stop() {
    // Out of the tab order, but still focused by a click, as a list without hits is.
    m_List1->setFocusPolicy(data().call_hits.call_hit_count > 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void Form1::refresh_count_message() {
    if (m_message.contains(count_message_marker()))
        set_message(count_message(data().call_hits.call_hit_count, data().log_visible != 0));
}

void Form1::set_call() {
    AppData& d = data();
    const QString raw_keyword = m_Text2->text();
    const QString keyword = normalise_keyword(raw_keyword);
    if (!keyword_fits_field(keyword, d.conditions.call_search_item)) {
        show_keyword_too_long();
        return;
    }
    disp_progress(d, m_session, progress_mode::open,
                  u"コールサイン検索中です。"_s + d.crlf + u"暫くお待ち下さい。"_s, QString(),
                  QString());
    set_caption();
    search_call(
        keyword, raw_keyword, d.qso_table, d.qso_count, d.conditions, d.call_hits,
        [this](const QString& message) {
            m_session.message_box(message, BoxButtons::Ok, false, data().title_short);
        },
        d.paths.cfg_path);

    const int32_t hits = d.call_hits.call_hit_count;
    if (hits > 0) {
        m_List1->clear();
        set_message(count_message(hits, d.log_visible != 0));
        set_call_header();
        fill_hit_lines();
    } else {
        show_no_match();
    }
    set_list_tab_stop();
    if (hits > 0) {
        m_List1->setCurrentRow(0);
        set_disp_form1();
    }
    disp_progress(d, m_session, progress_mode::close, QString(), QString(), QString());
}

void Form1::give_focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow())
        activateWindow();
}

void Form1::focus1(int16_t mode) {
    AppData& d = data();
    const int32_t hits = d.call_hits.call_hit_count;
    const bool city_loaded = d.windows.form_loaded(city_window) == 1;
    switch (mode) {
    case 1:
        if (city_loaded) {
            if (QWidget* city = m_session.window(city_window))
                city->activateWindow();
        }
        break;
    case 2:
        give_focus(hits > 1 ? static_cast<QWidget*>(m_List1) : m_Text2);
        break;
    case 3:
        // The detail window's activation takes the new texts and hands the focus straight
        // back; run it here rather than flashing the detail window active.
        m_session.set_window_enabled(detail_window, true);
        if (Form2* detail = m_session.form2()) {
            detail->raise();
            detail->Form_Activate();
        }
        break;
    default:
        if (city_loaded && d.jump_pending != 0) {
            if (hits > 1) {
                m_session.set_window_enabled(this_window, true);
                give_focus(m_List1);
            } else if (QWidget* city = m_session.window(city_window)) {
                city->activateWindow();
            }
        } else if (hits > 1 && d.dialog.conditions_changed != 1) {
            m_session.set_window_enabled(this_window, true);
            give_focus(m_List1);
        } else {
            m_session.set_window_enabled(this_window, true);
            give_focus(m_Text2);
        }
        break;
    }
    d.dialog.conditions_changed = 0;
}

void Form1::set_disp_form1() {
    AppData& d = data();
    if (d.log_visible == 0)
        return;
    const std::optional<int32_t> selected = m_List1->selected_value();
    if (!selected)
        return;
    const int32_t k = *selected;
    // The not-found line carries no QSO.
    if (k < 1 || k > d.qso_count || k > d.qso_table.size())
        return;
    d.detail.detail_qso = k;
    const auto remark = [k](const Cp932Column& column) {
        return k <= column.size() ? column[k] : QString();
    };
    d.detail.detail_text =
        detail_texts(d.qso_table[k], remark(d.remarks.qso_qth), remark(d.remarks.qso_remarks1),
                     remark(d.remarks.qso_remarks2));
    if (d.windows.form_loaded(detail_window) == 1)
        focus1(3);
    else
        m_session.load_window(detail_window);
}

void Form1::Form_Activate() {
    AppData& d = data();
    if (d.windows.form_loaded(this_window) != 1)
        return;
    if (d.windows.form_activating(this_window) == 0) {
        d.windows.form_activating(this_window) = 1;
        m_Label1->setText(u"Keyword:"_s + item_name(d.conditions.call_search_item));
        m_Command6->setText(d.log_visible != 0 ? u"LOG非表示"_s : u"LOG表示"_s);
        if (d.dialog.conditions_changed == 1)
            set_message(condition_hint());
        if (d.jump_pending == 1) {
            set_call();
            d.jump_pending = 2;
        }
        set_list_tab_stop();
        focus1(0);
        if (d.jump_pending != 0)
            d.jump_pending = 0;
        d.windows.form_activating(this_window) = 0;
    }
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize() {
    resize_form1();
}

// The width stays the row's; the list takes the height, the button row follows it, and a client
// area below the minimum snaps back to the last accepted height.
void Form1::resize_form1() {
    ResizableControls controls{m_List1, {}};
    for (int n = 1; n <= 6; ++n)
        controls.buttons.append(Command(n));
    apply_resize_rule(*this, form1_resize_rule, data().form_layout.row(this_window), controls);
}

bool Form1::Form_Unload() {
    AppData& d = data();
    // The quit question comes first: a No leaves the window open with nothing changed. Going on
    // closing after No would end the process without the termination sequence, so the state
    // file would not be written.
    if (d.windows.form_loaded(city_window) != 1 && d.app_stage != stage::terminating) {
        // Yes ends the program inside this call; it returns only on No.
        end_proc(d, m_session, u"終了しますか？(103)"_s, end_mode::ask_quit);
        return false;
    }
    d.windows.form_loaded(this_window) = 0;
    if (d.windows.form_loaded(city_window) == 1)
        set_city_window_call_button_enabled(true);
    if (d.windows.form_loaded(detail_window) == 1)
        m_session.close_window(detail_window);
    store_form_layout();
    return true;
}

// The city-code window's "CALL検索" button is disabled while both windows are open.
void Form1::set_city_window_call_button_enabled(bool enabled) {
    if (Form4* city = m_session.form4())
        city->Command(4)->setEnabled(enabled);
}

void Form1::Command1_Click() {
    end_proc(data(), m_session, u"終了しますか？(102)"_s, end_mode::ask_quit);
}

void Form1::Command2_Click() {
    AppData& d = data();
    d.dialog.condition_caller = this_window;
    m_session.set_window_enabled(this_window, false);
    m_session.load_window(condition_window);
    // The dialog enables this window again when it closes. Where no dialog opened, nothing
    // would, so the window is enabled here rather than left dead.
    if (d.windows.form_loaded(condition_window) != 1) {
        d.dialog.condition_caller = 0;
        m_session.set_window_enabled(this_window, true);
    }
}

void Form1::Command3_Click() {
    if (data().windows.form_loaded(city_window) != 1)
        m_session.load_window(city_window);
}

void Form1::show_empty_keyword_message(const QString& text) {
    m_session.message_box(text, BoxButtons::Ok, false, data().title_short);
}

void Form1::Command4_Click() {
    if (m_Text2->text().isEmpty()) {
        show_empty_keyword_message(u"検索文字列が設定されていません。(131)"_s);
        return;
    }
    set_call();
    focus1(0);
}

void Form1::Command5_Click() {
    close();
}

void Form1::Command6_Click() {
    AppData& d = data();
    if (d.log_visible == 0) {
        d.log_visible = 1;
        m_Command6->setText(u"LOG非表示"_s);
        if (d.call_hits.call_hit_count > 0) {
            if (m_List1->count() > 0 && m_List1->selectedItems().isEmpty())
                m_List1->setCurrentRow(0);
            set_disp_form1();
            refresh_count_message();
        }
    } else {
        d.log_visible = 0;
        m_Command6->setText(u"LOG表示"_s);
        // Closed without letting pending events run here: the detail window goes from the
        // event loop, after this handler.
        if (d.windows.form_loaded(detail_window) == 1)
            m_session.close_window(detail_window);
        refresh_count_message();
    }
    focus1(2);
}

void Form1::List1_Click() {
    const std::optional<int32_t> selected = m_List1->selected_value();
    if (!selected)
        return;
    const int32_t k = *selected;
    if (k != no_qso && k != data().detail.detail_qso)
        set_disp_form1();
}

void Form1::Text2_KeyDown(int key_code) {
    if (key_code == vk_page_up || key_code == vk_page_down)
        focus1(1);
}

bool Form1::Text2_KeyPress(int char_code) {
    if (char_code == char_enter) {
        if (m_Text2->text().isEmpty()) {
            show_empty_keyword_message(u"検索文字列が設定されていません。(132)"_s);
        } else {
            set_call();
            focus1(0);
        }
        return true;
    }
    if (char_code == char_escape) {
        m_Text2->clear();
        return true;
    }
    return false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Text2 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_PageUp:
            Text2_KeyDown(vk_page_up);
            return false;
        case Qt::Key_PageDown:
            Text2_KeyDown(vk_page_down);
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Text2_KeyPress(char_enter);
        case Qt::Key_Escape:
            return Text2_KeyPress(char_escape);
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruskel
