// SPDX-License-Identifier: MIT
#include "ui/callsign_window.h"

#include "app/call_search_steps.h"
#include "app/end_proc.h"
#include "app/progress.h"
#include "callsign/result_lines.h"
#include "export/export_contacts.h"
#include "text/line_break.h"
#include "text/text_fit.h"
#include "ui/detail_window.h"
#include "ui/key_codes.h"
#include "ui/progress_window.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QAction>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

constexpr int this_window = callsign_window;

constexpr int32_t no_qso = -1;

const QString gothic = u"ＭＳ ゴシック"_s;

} // namespace

// Resizable, with a close box but neither minimise nor maximise button.
CallsignWindow::CallsignWindow(UiSession& session)
    : ProgramWindow(session, this_window,
                    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    create_controls();
}

// The controls in the order of the window's control table.
void CallsignWindow::create_controls() {
    m_hint_label = new QLabel(this);
    m_hint_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_hint_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place_twips(m_hint_label, 120, 0, 4092, 612);

    m_keyword_label = new QLabel(u"Keyword:"_s, this);
    m_keyword_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place_twips(m_keyword_label, 4320, 0, 2775, 315);

    m_keyword_box = new QLineEdit(this);
    m_keyword_box->installEventFilter(this);
    place_twips(m_keyword_box, 4320, 240, 2775, 330);

    m_header_label = new QLabel(this);
    m_header_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_header_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place_twips(m_header_label, 120, 612, 6975, 255);

    // Kept in text order: the lines come in the order of the hit list, which their
    // right-aligned QSO numbers make the text order.
    m_result_list = new ResultList(this);
    QPalette list_palette = m_result_list->palette();
    list_palette.setColor(QPalette::Base, list_palette.color(QPalette::Button));
    m_result_list->setPalette(list_palette);
    place_twips(m_result_list, 120, 867, 6975, 1530);
    connect(m_result_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { on_result_select(); });

    constexpr int row_top = 2640;
    m_quit_button = add_button(u"終 了"_s, 120, row_top, 732, [this] { on_quit_click(); });
    m_city_code_button =
        add_button(u"都市Code検索"_s, 1049, row_top, 1335, [this] { on_city_code_click(); });
    m_close_button = add_button(u"閉じる"_s, 2640, row_top, 732, [this] { on_close_click(); });
    m_log_button = add_button(u"LOG非表示"_s, 3600, row_top, 1215, [this] { on_log_click(); });
    m_condition_button =
        add_button(u"条件設定"_s, 5040, row_top, 975, [this] { on_condition_click(); });
    m_search_button = add_button(u"検 索"_s, 6240, row_top, 852, [this] { on_search_click(); });

    create_result_menu();
    setTabOrder(m_keyword_box, m_result_list);
}

// form_setting(1): place, size and fonts from the window's row, then the resize rule.
void CallsignWindow::apply_form_layout() {
    const FormLayoutRow& row = data().settings.form_layout.row(this_window);
    // The resize rule below settles the height; the width is the row's.
    place_window_from_row(*this, row, QSize());

    setFont(layout_window_font(row, gothic, 10.5));
    const QFont buttons_font = layout_group_font(row, 1, gothic, 7.5);
    for (QPushButton* button : buttons())
        button->setFont(buttons_font);
    const QFont list = layout_group_font(row, 2, gothic, 10.5);
    m_result_list->setFont(list);
    m_header_label->setFont(list);
    m_keyword_box->setFont(layout_group_font(row, 3, gothic, 9.75));
    m_keyword_label->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_hint_label->setFont(layout_group_font(row, 4, gothic, 7.5));
    fit_to_size();
}

void CallsignWindow::set_caption() {
    setWindowTitle(
        callsign_window_caption(data().settings.title_long, data().search.conditions.mode_filter));
}

void CallsignWindow::load() {
    m_session.set_window_enabled(this_window, true);
    setEnabled(true);
    set_caption();
    apply_form_layout();
    show_column_header();
    on_windows_changed();
    set_message(start_hint());
    set_list_tab_stop();
    show();
    data().app_stage = RunStage::callsign_window_loaded;
    set_loaded();
    // Showing a window activates it; run the activation now so that the first focus is placed
    // before any input arrives.
    on_activate();
}

void CallsignWindow::focus_keyword_box() {
    give_focus(m_keyword_box);
}

void CallsignWindow::set_message(const QString& text) {
    m_message = text;
    m_hint_label->setText(label_shown_text(text));
}

void CallsignWindow::show_column_header() {
    m_header_label->setText(hit_column_header(data().log, data().search));
}

void CallsignWindow::fill_hit_lines() {
    const AppData& d = data();
    // Each line is built when it is shown, from the hit list of this search; the next search
    // sets new lines before it shows any.
    const auto qso_of = [&d](int32_t row) {
        return hit_contact(d.log, d.search, row).value_or(no_qso);
    };
    m_result_list->lines().show_lines(
        d.search.call_hits.call_hit_count,
        [&d, qso_of](int32_t row) {
            const int32_t k = qso_of(row);
            return k == no_qso ? QString() : hit_line(d.log, d.search, k);
        },
        qso_of);
}

void CallsignWindow::show_no_match() {
    m_result_list->clear();
    m_result_list->lines().show_single(no_match_line(), no_qso);
    set_message(no_match_message());
}

// A keyword that no field can hold finds nothing: say so instead of searching.
void CallsignWindow::show_keyword_too_long() {
    m_result_list->clear();
    m_result_list->lines().show_single(keyword_too_long_hit_line(data().search), no_qso);
    set_message(keyword_too_long_message());
    set_list_tab_stop();
}

void CallsignWindow::set_list_tab_stop() {
    // Out of the tab order, but still focused by a click, as a list without hits is.
    m_result_list->setFocusPolicy(data().search.call_hits.call_hit_count > 0 ? Qt::StrongFocus
                                                                             : Qt::ClickFocus);
}

void CallsignWindow::refresh_count_message() {
    if (m_message.contains(count_message_marker()))
        set_message(
            count_message(data().search.call_hits.call_hit_count, data().windows.log_visible != 0));
}

void CallsignWindow::search_keyword() {
    AppData& d = data();
    const CallKeyword keyword = call_keyword(d.search.conditions, m_keyword_box->text());
    if (!keyword.fits) {
        search_contacts(d.log, d.search, d.settings.paths.cfg_path, keyword, {});
        show_keyword_too_long();
        return;
    }
    disp_progress(d.windows, d.settings, m_session, ProgressMode::open,
                  u"コールサイン検索中です。"_s + crlf() + u"暫くお待ち下さい。"_s, QString(),
                  QString());
    set_caption();
    search_contacts(
        d.log, d.search, d.settings.paths.cfg_path, keyword, [this](const QString& message) {
            m_session.message_box(message, BoxButtons::Ok, false, data().settings.title_short);
        });

    const int32_t hits = d.search.call_hits.call_hit_count;
    if (hits > 0) {
        m_result_list->clear();
        set_message(count_message(hits, d.windows.log_visible != 0));
        show_column_header();
        fill_hit_lines();
    } else {
        show_no_match();
    }
    set_list_tab_stop();
    if (hits > 0) {
        m_result_list->setCurrentRow(0);
        show_selected_contact();
    }
    disp_progress(d.windows, d.settings, m_session, ProgressMode::close, QString(), QString(),
                  QString());
}

void CallsignWindow::give_focus(QWidget* widget) {
    if (widget == m_keyword_box)
        focus_with_text_selected(*m_keyword_box);
    else
        widget->setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow())
        activateWindow();
}

void CallsignWindow::move_focus(FocusMove move) {
    AppData& d = data();
    const int32_t hits = d.search.call_hits.call_hit_count;
    const bool city_loaded = m_session.window_loaded(city_window);
    switch (move) {
    case FocusMove::to_city_code_window:
        if (city_loaded) {
            if (QWidget* city = m_session.window(city_window))
                city->activateWindow();
        }
        break;
    case FocusMove::after_log_switch:
        give_focus(hits > 1 ? static_cast<QWidget*>(m_result_list) : m_keyword_box);
        break;
    case FocusMove::to_detail_window:
        // The detail window's activation takes the new texts and hands the focus straight
        // back; run it here rather than flashing the detail window active.
        m_session.set_window_enabled(detail_window, true);
        if (DetailWindow* detail = m_session.detail()) {
            detail->raise();
            detail->on_activate();
        }
        break;
    case FocusMove::after_search:
        if (city_loaded && d.search.jump_pending) {
            if (hits > 1) {
                m_session.set_window_enabled(this_window, true);
                give_focus(m_result_list);
            } else if (QWidget* city = m_session.window(city_window)) {
                city->activateWindow();
            }
        } else if (hits > 1 && !d.search.dialog.conditions_changed) {
            m_session.set_window_enabled(this_window, true);
            give_focus(m_result_list);
        } else {
            m_session.set_window_enabled(this_window, true);
            give_focus(m_keyword_box);
        }
        break;
    }
    d.search.dialog.conditions_changed = false;
}

void CallsignWindow::show_selected_contact() {
    AppData& d = data();
    if (d.windows.log_visible == 0)
        return;
    const std::optional<int32_t> selected = m_result_list->selected_value();
    if (!selected)
        return;
    // The not-found line carries no QSO.
    const std::optional<std::array<QString, 16>> texts = contact_detail_texts(d.log, *selected);
    if (!texts)
        return;
    d.search.detail.detail_qso = *selected;
    d.search.detail.detail_text = *texts;
    if (m_session.window_loaded(detail_window))
        move_focus(FocusMove::to_detail_window);
    else
        m_session.load_window(detail_window);
}

void CallsignWindow::activate() {
    AppData& d = data();
    m_keyword_label->setText(u"Keyword:"_s + item_name(d.search.conditions.call_search_item));
    show_log_switch();
    if (d.search.dialog.conditions_changed)
        set_message(condition_hint());
    // A code handed over from the city-code window is searched here, in the activation that the
    // hand-over brings.
    if (d.search.jump_pending)
        search_keyword();
    set_list_tab_stop();
    move_focus(FocusMove::after_search);
    d.search.jump_pending = false;
}

void CallsignWindow::list_contacts_of_code(const QString& code, bool opened_now) {
    AppData& d = data();
    d.search.conditions.call_search_item = SearchItem::code;
    d.search.jump_pending = true;
    m_keyword_box->setText(code);
    m_session.set_window_enabled(this_window, true);
    // The activation runs the search. A window that has just opened, or is active already, gets
    // no further activation from the window system, so it runs here.
    if (opened_now || isActiveWindow()) {
        on_activate();
    } else {
        raise();
        activateWindow();
    }
}

void CallsignWindow::show_log_switch() {
    m_log_button->setText(data().windows.log_visible != 0 ? u"LOG非表示"_s : u"LOG表示"_s);
}

// The city-code button opens the city-code window, which has one copy only; the caption of the
// log switch follows the detail window, which turns the log display off when it closes.
void CallsignWindow::on_windows_changed() {
    m_city_code_button->setEnabled(!m_session.window_loaded(city_window));
    show_log_switch();
}

void CallsignWindow::fit_to_size() {
    fit_list_and_buttons(m_result_list, form1_resize_rule);
}

QString CallsignWindow::last_window_quit_question() const {
    return u"終了しますか？(103)"_s;
}

bool CallsignWindow::on_unload() {
    m_session.close_window(detail_window);
    return true;
}

void CallsignWindow::on_quit_click() {
    end_proc(data(), m_session, u"終了しますか？(102)"_s, EndMode::ask_quit);
}

void CallsignWindow::on_condition_click() {
    AppData& d = data();
    d.search.dialog.condition_caller = this_window;
    m_session.set_window_enabled(this_window, false);
    m_session.load_window(condition_window);
    // The dialog enables this window again when it closes. Where no dialog opened, nothing
    // would, so the window is enabled here rather than left dead.
    if (!m_session.window_loaded(condition_window)) {
        d.search.dialog.condition_caller = 0;
        m_session.set_window_enabled(this_window, true);
    }
}

void CallsignWindow::on_city_code_click() {
    if (!m_session.window_loaded(city_window))
        m_session.load_window(city_window);
}

void CallsignWindow::show_empty_keyword_message(const QString& text) {
    m_session.message_box(text, BoxButtons::Ok, false, data().settings.title_short);
}

void CallsignWindow::on_search_click() {
    if (m_keyword_box->text().isEmpty()) {
        show_empty_keyword_message(u"検索文字列が設定されていません。(131)"_s);
        return;
    }
    search_keyword();
    move_focus(FocusMove::after_search);
}

void CallsignWindow::on_close_click() {
    close();
}

void CallsignWindow::on_log_click() {
    AppData& d = data();
    if (d.windows.log_visible == 0) {
        d.windows.log_visible = 1;
        show_log_switch();
        if (d.search.call_hits.call_hit_count > 0) {
            if (m_result_list->count() > 0 && m_result_list->selectedItems().isEmpty())
                m_result_list->setCurrentRow(0);
            show_selected_contact();
            refresh_count_message();
        }
    } else {
        d.windows.log_visible = 0;
        show_log_switch();
        // Closed without letting pending events run here: the detail window goes from the
        // event loop, after this handler.
        if (m_session.window_loaded(detail_window))
            m_session.close_window(detail_window);
        refresh_count_message();
    }
    move_focus(FocusMove::after_log_switch);
}

void CallsignWindow::on_result_select() {
    const std::optional<int32_t> selected = m_result_list->selected_value();
    if (!selected)
        return;
    const int32_t k = *selected;
    if (k != no_qso && k != data().search.detail.detail_qso)
        show_selected_contact();
}

void CallsignWindow::on_keyword_key_down(int key_code) {
    if (key_code == vk_page_up || key_code == vk_page_down)
        move_focus(FocusMove::to_city_code_window);
}

bool CallsignWindow::on_keyword_char(int char_code) {
    if (char_code == char_enter) {
        if (m_keyword_box->text().isEmpty()) {
            show_empty_keyword_message(u"検索文字列が設定されていません。(132)"_s);
        } else {
            search_keyword();
            move_focus(FocusMove::after_search);
        }
        return true;
    }
    if (char_code == char_escape) {
        m_keyword_box->clear();
        return true;
    }
    return false;
}

bool CallsignWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_keyword_box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_PageUp:
            on_keyword_key_down(vk_page_up);
            return false;
        case Qt::Key_PageDown:
            on_keyword_key_down(vk_page_down);
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return on_keyword_char(char_enter);
        case Qt::Key_Escape:
            return on_keyword_char(char_escape);
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CallsignWindow::create_result_menu() {
    m_result_menu = new QMenu(this);
    const ResultListCopyActions copies = add_copy_actions(*m_result_list, *m_result_menu);
    m_copy_action = copies.copy;
    m_copy_all_action = copies.copy_all;
    m_result_menu->addSeparator();
    m_export_action = m_result_menu->addAction(u"書き出し..."_s);
    m_export_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_export_action->setShortcutContext(Qt::WindowShortcut);
    addAction(m_export_action);
    connect(m_export_action, &QAction::triggered, this, [this] { on_export_click(); });
    show_menu_on_request(*m_result_list, *m_result_menu, [this] {
        const bool has_lines = m_result_list->count() > 0;
        m_copy_action->setEnabled(has_lines && m_result_list->selected_value().has_value());
        m_copy_all_action->setEnabled(has_lines);
        m_export_action->setEnabled(data().search.call_hits.call_hit_count > 0);
    });
}

void CallsignWindow::on_export_click() {
    if (data().search.call_hits.call_hit_count <= 0)
        return;
    const QString adi = u"ADIF (*.adi)"_s;
    const QString adx = u"ADIF XML (*.adx)"_s;
    const QString csv = u"CSV (*.csv)"_s;
    QString chosen_type = adi;
    QString path = QFileDialog::getSaveFileName(this, u"書き出し"_s, QString(),
                                                adi + u";;"_s + adx + u";;"_s + csv, &chosen_type);
    if (path.isEmpty())
        return;
    // A name with the suffix of a type is that type; another name takes the type chosen and
    // its suffix.
    QString format = export_format_of_name(path);
    if (format.isEmpty()) {
        format = chosen_type == csv ? u"csv"_s : chosen_type == adx ? u"adx"_s : u"adi"_s;
        path += u'.' + format;
    }
    static_cast<void>(export_listed_contacts_to(path, format));
}

bool CallsignWindow::export_listed_contacts_to(const QString& path, const QString& format) {
    AppData& d = data();
    const int32_t count = d.search.call_hits.call_hit_count;
    const bool with_progress = count >= export_progress_from;
    ProgressFeedback feedback(d.windows, d.settings, m_session);
    if (with_progress)
        feedback.progress_open(u"書き出し中です。"_s + crlf() + u"暫くお待ち下さい。"_s, u"0"_s,
                               u" /  "_s + decimal(count));
    const FileWriteResult written = export_listed_contacts(d, path, format, [&](int32_t contacts) {
        if (with_progress) {
            feedback.progress_count(decimal(contacts));
            feedback.yield();
        }
    });
    if (with_progress)
        feedback.progress_close();
    const QString text =
        written.ok() ? decimal(count) + u"件のデータを書き出しました。"_s + crlf() + written.target
                     : written.message_ja();
    m_session.message_box(text, BoxButtons::Ok, !written.ok(), d.settings.title_short);
    return written.ok();
}

} // namespace ruskel
