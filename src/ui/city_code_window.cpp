// SPDX-License-Identifier: MIT
#include "ui/city_code_window.h"

#include "app/city_search_steps.h"
#include "app/end_proc.h"
#include "callsign/result_lines.h"
#include "citycode/city_result_lines.h"
#include "citycode/city_search.h"
#include "conditions/date_rules.h"
#include "text/line_break.h"
#include "ui/award_totals_window.h"
#include "ui/key_codes.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Searches the city table by code, area or prefecture and lists the hits with their marks. The
// constructor builds the controls; load fills them, resets the hit count and shows the window. A
// search first stores the reading box's text in the shared AppData, then passes that data, the
// keyword or prefecture and the status filter to a search step, whose result goes to the list,
// hint and header. The condition dialog edits the same AppData conditions and raises a flag there,
// which the next activation reads and clears. Keys and prefecture double-clicks arrive through
// eventFilter, and Enter or a double-click on a hit hands its code to the callsign search.
constexpr int this_window = city_window;

// The ＭＳ in both family names is written in full-width letters, as Windows registers these fonts;
// half-width letters would name another family.
const QString gothic = u"ＭＳ ゴシック"_s;
const QString mincho = u"ＭＳ 明朝"_s;

// The reading box: every reading, then the initials a reading can start with.
QStringList reading_items() {
    // The text for every reading comes first, so index 0 is the unrestricted choice that
    // fill_reading_box selects.
    QStringList items{all_readings_text()};
    const QString kana =
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
        u"やゆよらりるれろわをがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ"_s;
    // Each kana here is one UTF-16 unit, so stepping by QChar yields whole characters. The 70 kana
    // and the leading entry make 71 items, the value of reading_item_count.
    for (const QChar c : kana)
        items.append(QString(c));
    return items;
}

// What differs between the search methods: the bracketed part of the caption, the word put after
// "Keyword:" in the label, and which of the two input boxes is visible.
struct MethodTexts {
    QString method;
    QString keyword_word;
    bool keyword_box; // keyword_box shown; otherwise the prefecture box prefecture_box
};

// The default branch serves the area search and also takes an unexpected value, so the window
// shows an input box in every case.
MethodTexts method_texts(CitySearchMethod city_search_method) {
    switch (city_search_method) {
    case CitySearchMethod::by_code:
        return {u"[ コード検索 ]"_s, u"都市Code"_s, true};
    case CitySearchMethod::by_pref:
        return {u"[ 都道府県名検索 ]"_s, u"県名選択"_s, false};
    default:
        return {u"[ エリア検索 ]"_s, u"数字0～9"_s, true};
    }
}

// What the caption adds while the status filter keeps only some places; nothing for every place,
// so the caption is then the designed one.
QString status_caption(StatusFilter status) {
    // The worked and confirmed filters have a caption here although the context menu offers no
    // entry for them; choose_status_filter accepts them from other callers.
    switch (status) {
    case StatusFilter::not_worked:
        return u" 《未交信のみ》"_s;
    case StatusFilter::not_confirmed:
        return u" 《未確認のみ》"_s;
    case StatusFilter::worked:
        return u" 《交信済のみ》"_s;
    case StatusFilter::confirmed:
        return u" 《確認済のみ》"_s;
    default:
        return QString();
    }
}

// A light blue on which the black marks of both kinds stay apart.
const QColor selected_line_colour(0xC8, 0xDC, 0xF8);

// Composed with crlf() like the other messages; set_message turns it into what the label shows and
// keeps the composed form.
QString city_condition_hint() {
    return u"検索条件を変更した場合は検索ﾎﾞﾀﾝを"_s + crlf() +
           u"ｸﾘｯｸして検索結果を更新して下さい。"_s;
}

} // namespace

// Sizable, with minimise and maximise buttons.
CityCodeWindow::CityCodeWindow(UiSession& session)
    : ProgramWindow(session, this_window,
                    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    create_controls();
}

// The controls in the order of the window's control table.
void CityCodeWindow::create_controls() {
    m_hint_label = new QLabel(this);
    m_hint_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_hint_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from guessing the format, so a message containing characters such as <
    // is not read as markup.
    m_hint_label->setTextFormat(Qt::PlainText);
    place_twips(m_hint_label, 120, 0, 4212, 612);

    m_reading_label = new QLabel(u"読み"_s, this);
    m_reading_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place_twips(m_reading_label, 4440, 0, 1452, 252);

    m_reading_box = new QComboBox(this);
    make_typed_text_stay(*m_reading_box);
    // The box, not its line edit: the keys arrive at the box, which hands them on itself.
    m_reading_box->installEventFilter(this);
    place_twips(m_reading_box, 4440, 240, 1452, 312);

    m_header_label = new QLabel(this);
    m_header_label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_header_label->setTextFormat(Qt::PlainText);
    place_twips(m_header_label, 180, 648, 1572, 444);

    m_keyword_label = new QLabel(u"Keyword:"_s, this);
    m_keyword_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place_twips(m_keyword_label, 1920, 720, 2052, 300);

    m_keyword_box = new QLineEdit(this);
    m_keyword_box->installEventFilter(this);
    // The same place as the prefecture box below. show_search_method makes one of them visible and
    // hides the other, so the two must stay aligned.
    place_twips(m_keyword_box, 4080, 720, 1812, 300);

    m_prefecture_box = new QComboBox(this);
    m_prefecture_box->installEventFilter(this);
    // The first click of a double-click opens the list, so the second one lands on the list.
    m_prefecture_box->view()->viewport()->installEventFilter(this);
    place_twips(m_prefecture_box, 4080, 720, 1812, 288);
    // activated fires for a pick by the user, not for setCurrentIndex, so filling the box in code
    // does not come back through on_prefecture_pick.
    connect(m_prefecture_box, &QComboBox::activated, this,
            [this](int index) { on_prefecture_pick(index); });

    m_result_list = new ResultList(this);
    m_result_list->installEventFilter(this);
    QPalette list_palette = m_result_list->palette();
    // The list takes the button colour as its background instead of the usual white of an input
    // field.
    list_palette.setColor(QPalette::Base, list_palette.color(QPalette::Button));
    // The selected line is drawn light with the text in its own colour: in the highlight colour
    // on dark blue, ■ and ● read as □ and ○.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        list_palette.setColor(group, QPalette::Highlight, selected_line_colour);
        list_palette.setColor(group, QPalette::HighlightedText,
                              list_palette.color(group, QPalette::Text));
    }
    m_result_list->setPalette(list_palette);
    // The right edge is 120 + 5772 = 5892 twips, shared with the reading box (4440 + 1452), the
    // keyword box (4080 + 1812) and the search button (5040 + 852). Changing one width breaks that
    // line.
    place_twips(m_result_list, 120, 1080, 5772, 1620);
    connect(m_result_list, &QAbstractItemView::doubleClicked, this,
            [this] { on_result_double_click(); });

    create_buttons();
    create_result_menu();
    // Each call links one pair, so the calls must run in chain order. Tab skips whichever of the
    // two input boxes is hidden.
    setTabOrder(m_reading_box, m_keyword_box);
    setTabOrder(m_keyword_box, m_prefecture_box);
    setTabOrder(m_prefecture_box, m_result_list);
}

void CityCodeWindow::create_buttons() {
    constexpr int row_top = 2950;
    m_quit_button = add_button(u"終 了"_s, 240, row_top, 852, [this] { on_quit_click(); });
    m_callsign_button =
        add_button(u"CALL検索"_s, 1320, row_top, 1212, [this] { on_callsign_click(); });
    m_close_button = add_button(u"閉じる"_s, 2760, row_top, 852, [this] { on_close_click(); });
    m_condition_button =
        add_button(u"条件設定"_s, 3840, row_top, 972, [this] { on_condition_click(); });
    m_search_button = add_button(u"検 索"_s, 5040, row_top, 852, [this] { on_search_click(); });
}

// The result list's context menu. The filter and the totals keys work anywhere in the window;
// the copy keys only in the result list, so that Ctrl+C in a text box copies its text.
void CityCodeWindow::create_result_menu() {
    m_result_menu = new QMenu(this);
    QMenu* show_menu = m_result_menu->addMenu(u"表示"_s);
    auto* group = new QActionGroup(this);
    // Creates one checkable entry of the 表示 submenu. The action group is exclusive, so a user's
    // pick unchecks the entry chosen before, and the captured status tells the shared handler
    // which filter was meant.
    const auto add_filter = [&](const QString& text, StatusFilter status, const QKeySequence& key) {
        QAction* action = show_menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(status == m_status);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        group->addAction(action);
        // An action that sits only in a popup menu does not react to its shortcut while the menu
        // is closed. Adding it to the window as well makes Ctrl+1 to Ctrl+3 work from any control.
        addAction(action);
        connect(action, &QAction::triggered, this,
                [this, status] { choose_status_filter(status); });
        return action;
    };
    // Kept in a member because choose_status_filter sets the check marks and show_search_method
    // enables or disables the entries.
    m_show_all_action =
        add_filter(u"すべて"_s, StatusFilter::all, QKeySequence(Qt::CTRL | Qt::Key_1));
    m_show_not_worked_action =
        add_filter(u"未交信のみ"_s, StatusFilter::not_worked, QKeySequence(Qt::CTRL | Qt::Key_2));
    m_show_not_confirmed_action = add_filter(u"未確認のみ"_s, StatusFilter::not_confirmed,
                                             QKeySequence(Qt::CTRL | Qt::Key_3));

    m_totals_action = m_result_menu->addAction(u"集計..."_s);
    m_totals_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_totals_action->setShortcutContext(Qt::WindowShortcut);
    // Added to the window for the same reason as the filter actions: Ctrl+T must work with the
    // menu closed.
    addAction(m_totals_action);
    connect(m_totals_action, &QAction::triggered, this, [this] { open_totals_window(); });

    m_result_menu->addSeparator();
    const ResultListCopyActions copies = add_copy_actions(*m_result_list, *m_result_menu);
    m_copy_action = copies.copy;
    m_copy_all_action = copies.copy_all;
    // Whether copying makes sense depends on the list at that moment, so the callback works it out
    // instead of having every search keep the two actions up to date. Copying one line needs a
    // selected value, copying all just one line.
    show_menu_on_request(*m_result_list, *m_result_menu, [this] {
        const bool has_lines = m_result_list->count() > 0;
        m_copy_action->setEnabled(has_lines && m_result_list->selected_value().has_value());
        m_copy_all_action->setEnabled(has_lines);
    });
}

// Can be called from the menu, a shortcut or code. Since code does not go through a click, the
// check marks are set here by hand; setChecked does not emit triggered, so this does not call
// itself again.
void CityCodeWindow::choose_status_filter(StatusFilter status) {
    m_status = status;
    for (QAction* action :
         {m_show_all_action, m_show_not_worked_action, m_show_not_confirmed_action})
        action->setChecked(false);
    // A filter without a menu entry leaves all three unchecked.
    if (status == StatusFilter::all)
        m_show_all_action->setChecked(true);
    else if (status == StatusFilter::not_worked)
        m_show_not_worked_action->setChecked(true);
    else if (status == StatusFilter::not_confirmed)
        m_show_not_confirmed_action->setChecked(true);
    // The caption names the filter, so it is renewed even when no search follows.
    show_search_method();
    // A listed search is run again under the new filter, as 検 索 would, unless it would only
    // bring up the empty-keyword message.
    const bool keyword_search =
        data().search.conditions.city_search_method != CitySearchMethod::by_pref;
    // With no line listed, the new filter waits for the next search. A prefecture search needs no
    // keyword and is run again regardless of the keyword box.
    if (m_result_list->count() > 0 && !(keyword_search && m_keyword_box->text().isEmpty()))
        on_search_click();
}

void CityCodeWindow::open_totals_window() {
    // One totals window at a time: the previous one is closed before its successor is made. The
    // QPointer turns null when its window is destroyed, so this test never follows a dangling
    // pointer.
    if (m_totals_window)
        m_totals_window->close();
    auto* window = new AwardTotalsWindow(m_session, this);
    m_totals_window = window;
    window->load();
}

QWidget* CityCodeWindow::totals_window() const {
    return m_totals_window.data();
}

// form_setting(4): place, size and fonts from the window's row, then the resize rule.
void CityCodeWindow::apply_form_layout() {
    // The layout row holds the font settings by group number: 1 the buttons, 2 the list and its
    // header, 3 the input boxes and their labels, 4 the hint. The family and size in each call are
    // passed along with the row.
    const FormLayoutRow& row = data().settings.form_layout.row(this_window);
    // The resize rule below settles the height; the width is the row's.
    place_window_from_row(*this, row, QSize());

    setFont(layout_window_font(row, mincho, 8.25));
    const QFont buttons_font = layout_group_font(row, 1, gothic, 7.5);
    for (QPushButton* button : buttons())
        button->setFont(buttons_font);
    m_result_list->setFont(layout_group_font(row, 2, gothic, 9.75));
    m_header_label->setFont(layout_group_font(row, 2, gothic, 10.5));
    m_keyword_label->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_reading_label->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_keyword_box->setFont(layout_group_font(row, 3, gothic, 9));
    m_prefecture_box->setFont(layout_group_font(row, 3, gothic, 9.75));
    m_reading_box->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_hint_label->setFont(layout_group_font(row, 4, gothic, 7.5));
    fit_to_size();
}

// Sets the label and the stored text together. Writing to the label directly would leave message()
// with the old text.
void CityCodeWindow::set_message(const QString& text) {
    m_message = text;
    m_hint_label->setText(label_shown_text(text));
}

// Counterpart of set_message for the column header; header() relies on both being set here.
void CityCodeWindow::set_header(const QString& text) {
    m_header = text;
    m_header_label->setText(label_shown_text(text));
}

void CityCodeWindow::fill_prefecture_box() {
    AppData& d = data();
    m_prefecture_box->clear();
    // Stops at the shorter of the two limits, so a short name table gives fewer entries rather
    // than a read past its end. The number is padded to two places (" 1:", "10:") and also stored
    // as the item's data.
    for (int n = 1; n <= pref_count && n <= d.settings.refs.pref_name.size(); ++n)
        m_prefecture_box->addItem(u"%1:"_s.arg(n, 2) + d.settings.refs.pref_name[n], n);
    // A stored number outside 1 to pref_count is replaced in the shared data too, not just in the
    // box.
    if (d.search.pref_index < 1 || d.search.pref_index > pref_count)
        d.search.pref_index = default_prefecture;
    // Found by the stored number rather than by position. If the name table is too short to hold
    // it, findData gives -1 and the box shows no choice.
    m_prefecture_box->setCurrentIndex(
        m_prefecture_box->findData(static_cast<int>(d.search.pref_index)));
}

void CityCodeWindow::load() {
    AppData& d = data();
    // AppData outlives the window, so hits of an earlier search could still be counted there while
    // the new list is empty. The tab stop and the focus rules read this count.
    d.search.city_hits.city_hit_count = 0;
    apply_form_layout();
    show_search_method();
    m_session.set_window_enabled(this_window, true);
    setEnabled(true);
    show();
    fill_prefecture_box();
    // Only 0 is replaced here; other values stay as they are, including columns that show no band.
    if (d.search.conditions.band_digit1 == 0)
        d.search.conditions.band_digit1 = band_digit1_default;
    if (d.search.conditions.band_digit2 == 0)
        d.search.conditions.band_digit2 = band_digit2_default;
    // Called directly because the callsign window may already be open, in which case its button
    // must start disabled.
    on_windows_changed();
    set_message(start_hint());
    set_header(QString());
    fill_reading_box();
    // With the hit count reset above, this takes the empty list out of the tab order.
    set_list_tab_stop();
    set_loaded();
    // Showing a window activates it; run the activation now so that the first focus is placed
    // before any input arrives.
    on_activate();
}

// Brings the caption, label and input box into line with the conditions. It runs on activation and
// before keyword and prefecture searches, since the condition dialog may have changed the method,
// band or mode meanwhile.
void CityCodeWindow::show_search_method() {
    const AppData& d = data();
    const MethodTexts texts = method_texts(d.search.conditions.city_search_method);
    // The filter judges the first band column; one that shows no band (枠表示, 未表示) has no
    // status, so the filter is then neither offered nor named.
    const int16_t column = d.search.conditions.band_digit1;
    const bool judged = column >= 1 && column <= all_bands_column;
    // A disabled action ignores its shortcut as well, so Ctrl+1 to Ctrl+3 do nothing while there
    // is no band to judge.
    for (QAction* action :
         {m_show_all_action, m_show_not_worked_action, m_show_not_confirmed_action})
        action->setEnabled(judged);
    setWindowTitle(u"都市Code検索 "_s + texts.method + u"["_s + d.settings.title_short + u"] "_s +
                   u"【"_s + d.search.conditions.mode_filter + u"】"_s +
                   (judged ? status_caption(m_status) : QString()));
    m_keyword_label->setText(u"Keyword:"_s + texts.keyword_word);
    m_keyword_box->setVisible(texts.keyword_box);
    m_prefecture_box->setVisible(!texts.keyword_box);
}

void CityCodeWindow::fill_reading_box() {
    m_reading_box->clear();
    m_reading_box->addItems(reading_items());
    m_reading_box->setCurrentIndex(0);
    const QString& initial = data().search.reading_initial;
    // The text is set apart from the index because the stored reading may be typed text that is
    // not in the list. An empty one, as Escape leaves it, is shown as every reading.
    m_reading_box->setEditText(initial.isEmpty() ? all_readings_text() : initial);
}

// Depends on the hit count, so it has to run again after a search has changed that count.
void CityCodeWindow::set_list_tab_stop() {
    // Out of the tab order, but still focused by a click, as a list without hits is.
    m_result_list->setFocusPolicy(data().search.city_hits.city_hit_count > 0 ? Qt::StrongFocus
                                                                             : Qt::ClickFocus);
}

// The keyword gets its text selected, so that typing replaces the previous keyword.
void CityCodeWindow::give_focus(QWidget* widget) {
    if (widget == m_keyword_box)
        focus_with_text_selected(*m_keyword_box);
    else
        widget->setFocus(Qt::OtherFocusReason);
    // Inside its own activation the window is becoming the active one already; asking again
    // would raise a second activation.
    if (!isActiveWindow() && !is_activating())
        activateWindow();
}

void CityCodeWindow::focus_input_box() {
    const CitySearchMethod method = data().search.conditions.city_search_method;
    // Must agree with method_texts on which box is visible. The cast is needed because the two
    // branches would otherwise have different pointer types.
    give_focus(method == CitySearchMethod::by_code || method == CitySearchMethod::by_area
                   ? static_cast<QWidget*>(m_keyword_box)
                   : m_prefecture_box);
}

// Changed conditions come first: the listed lines then belong to the old conditions, so the focus
// goes to the input box even when the list is full.
void CityCodeWindow::place_focus() {
    AppData& d = data();
    if (isEnabled()) {
        if (d.search.dialog.conditions_changed) {
            focus_input_box();
        } else if (m_result_list->count() > 1) {
            // A line selected earlier is kept; only a list without a selection starts at its first
            // row.
            if (m_result_list->selectedItems().isEmpty())
                m_result_list->setCurrentRow(0);
            give_focus(m_result_list);
        } else if (d.search.city_hits.city_hit_count == 1 && m_result_list->count() == 1) {
            // Reached with one line that is also the one hit. A single line without a hit behind
            // it falls through to the input box.
            m_result_list->setCurrentRow(0);
            give_focus(m_result_list);
        } else {
            focus_input_box();
        }
    }
    // Cleared even when the window is disabled and no focus was placed, so the flag counts for one
    // activation only.
    d.search.dialog.conditions_changed = false;
}

void CityCodeWindow::show_result(const CityResultDisplay& shown) {
    m_result_list->clear();
    // The two callbacks stay with the list after this method returns, when the caller's result may
    // be gone. They share one copy of the lines, which lives as long as either of them.
    const auto lines = std::make_shared<const std::vector<CityResultLine>>(shown.lines);
    m_result_list->lines().show_lines(
        static_cast<int32_t>(lines->size()),
        [lines](int32_t row) { return (*lines)[static_cast<size_t>(row)].text; },
        [lines](int32_t row) { return (*lines)[static_cast<size_t>(row)].item; });
    // Both texts come from the same result as the lines, so hint, header and list change together.
    set_message(shown.count_label);
    set_header(shown.header_label);
}

// The search steps receive the data and not the reading itself, so this must run before them.
void CityCodeWindow::take_reading_initial() {
    data().search.reading_initial = m_reading_box->currentText();
}

void CityCodeWindow::search_by_keyword() {
    switch (data().search.conditions.city_search_method) {
    case CitySearchMethod::by_code:
        show_result_of(search_disp_code(data(), m_session, m_keyword_box->text(), m_status));
        break;
    case CitySearchMethod::by_area:
        show_result_of(search_adrs_area(data(), m_session, m_keyword_box->text(), m_status));
        break;
    // The prefecture search has no keyword and is handled by search_by_prefecture.
    default:
        break;
    }
}

void CityCodeWindow::show_result_of(const Result<CityResultDisplay>& searched) {
    // A failed search has shown its message; the list stays as it was.
    if (searched.ok())
        show_result(*searched);
}

void CityCodeWindow::search_by_prefecture() {
    // Passes the 0-based box index, unlike pref_index, which counts from 1. A box without a choice
    // (-1) becomes an empty optional.
    const int chosen = m_prefecture_box->currentIndex();
    show_result_of(search_adrs_pref(
        data(), m_session, chosen >= 0 ? std::optional<int>(chosen) : std::nullopt, m_status));
}

// Does nothing without hits or without a selection, so its callers may invoke it on an empty list.
void CityCodeWindow::hand_over_selected_code() {
    AppData& d = data();
    const std::optional<int32_t> selected = m_result_list->selected_value();
    if (d.search.city_hits.city_hit_count == 0 || !selected)
        return;
    const int32_t k = *selected;
    // The line's value is a 1-based row of the city table. A value outside 1 to city_count names
    // no city and is ignored.
    if (k < 1 || k > d.cities.master.city_count)
        return;
    m_session.list_contacts_of_code(d.cities.master.city_code.view(k).toString());
}

void CityCodeWindow::activate() {
    AppData& d = data();
    // Coming back here before the callsign window's activation ran cancels a hand-over.
    d.search.jump_pending = false;
    // Runs first because the focus rule below may give the focus to an input box, which must be
    // the visible one by then.
    show_search_method();
    // The flag has to be read here, before place_focus clears it.
    if (d.search.dialog.conditions_changed)
        set_message(city_condition_hint());
    set_list_tab_stop();
    place_focus();
}

// The callsign button opens the callsign search window, which has one copy only.
void CityCodeWindow::on_windows_changed() {
    m_callsign_button->setEnabled(!m_session.window_loaded(callsign_window));
}

void CityCodeWindow::fit_to_size() {
    fit_list_and_buttons(m_result_list, form4_resize_rule);
}

QString CityCodeWindow::last_window_quit_question() const {
    return u"終了しますか？(461)"_s;
}

// The search button's path, also used when the filter changes. Unlike Enter in the keyword box, it
// ends by placing the focus, so the user lands in the list when there is something to choose.
void CityCodeWindow::on_search_click() {
    AppData& d = data();
    take_reading_initial();
    switch (d.search.conditions.city_search_method) {
    case CitySearchMethod::by_code:
    case CitySearchMethod::by_area:
        search_by_keyword();
        break;
    case CitySearchMethod::by_pref:
        search_by_prefecture();
        break;
    default:
        break;
    }
    // Replaces the header that show_result set, using the two band columns and the number of
    // lines. When no title comes back, the header stays.
    if (const std::optional<QString> header =
            set_freq_title(d.search.conditions.band_digit1, d.search.conditions.band_digit2,
                           m_result_list->count()))
        set_header(*header);
    place_focus();
    set_list_tab_stop();
}

void CityCodeWindow::on_close_click() {
    close();
}

void CityCodeWindow::on_quit_click() {
    end_proc(data(), m_session, u"終了してもよいですか？(401)"_s, EndMode::ask_quit);
}

void CityCodeWindow::on_callsign_click() {
    m_session.load_window(callsign_window);
}

void CityCodeWindow::on_condition_click() {
    AppData& d = data();
    // The dialog reads the caller while loading, to choose its caption and the groups it enables,
    // so this must be stored before load_window.
    d.search.dialog.condition_caller = this_window;
    // The dialog enables the window again when it closes.
    m_session.set_window_enabled(this_window, false);
    m_session.load_window(condition_window);
}

void CityCodeWindow::on_prefecture_pick(int index) {
    // The box counts from 0 and the stored number from 1: the third entry, index 2, is stored as
    // 3. A pick only records the choice and starts no search.
    data().search.pref_index = static_cast<int16_t>(index + 1);
}

// Also the Enter key's handler in the prefecture box. It places no focus, so the user can go on to
// another prefecture at once.
void CityCodeWindow::on_prefecture_double_click() {
    show_search_method();
    take_reading_initial();
    search_by_prefecture();
}

void CityCodeWindow::on_keyword_key_down(int key_code) {
    // Page Up and Page Down both switch to the callsign window; without one they have no effect
    // here.
    if ((key_code == vk_page_up || key_code == vk_page_down) &&
        m_session.window_loaded(callsign_window))
        m_session.window(callsign_window)->activateWindow();
}

bool CityCodeWindow::on_keyword_char(int char_code) {
    if (char_code == char_enter) {
        // Enter on an empty box is swallowed without a search, so the empty-keyword message is
        // left to the search button.
        if (!m_keyword_box->text().isEmpty()) {
            show_search_method();
            take_reading_initial();
            search_by_keyword();
            // Only the tab stop is renewed; the focus stays in the keyword box for the next
            // keyword.
            set_list_tab_stop();
        }
        return true;
    }
    if (char_code == char_escape) {
        m_keyword_box->clear();
        return true;
    }
    return false;
}

// Escape leaves the box empty rather than on the entry for every reading. Other characters are
// typed as usual.
bool CityCodeWindow::on_reading_char(int char_code) {
    if (char_code == char_escape) {
        m_reading_box->setEditText(QString());
        return true;
    }
    return false;
}

void CityCodeWindow::on_result_double_click() {
    if (data().search.city_hits.city_hit_count > 0)
        hand_over_selected_code();
}

void CityCodeWindow::on_result_char(int char_code) {
    if (char_code == char_enter)
        hand_over_selected_code();
}

namespace {

// The main Enter key and the one on the keypad are separate Qt keys and give the same code. The
// result 0 means the key has no meaning here.
int char_code_of(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return char_enter;
    case Qt::Key_Escape:
        return char_escape;
    default:
        return 0;
    }
}

} // namespace

// The second click of a double-click on the prefecture box: on the box itself when its list did
// not open, else on the list, which the first click opened over the box.
bool CityCodeWindow::is_prefecture_double_click(const QObject* watched, const QEvent& event) {
    const QEvent::Type type = event.type();
    if (watched == m_prefecture_box) {
        if (type == QEvent::MouseButtonDblClick)
            return true;
        // The press is only timed, not consumed, so the box still opens its list.
        if (type == QEvent::MouseButtonPress)
            m_prefecture_press.start();
        return false;
    }
    if (watched != m_prefecture_box->view()->viewport() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
        return false;
    // With an interval of 500 ms, a list press 300 ms after the box press completes a
    // double-click, while one after 700 ms is an ordinary pick.
    const bool second = m_prefecture_press.isValid() &&
                        !m_prefecture_press.hasExpired(QApplication::doubleClickInterval());
    // Used up by the first press on the list, whether in time or not, so one box press cannot
    // yield two double-clicks.
    m_prefecture_press.invalidate();
    return second;
}

bool CityCodeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (is_prefecture_double_click(watched, *event)) {
        // The second click is consumed and picks nothing from the list, so the list is closed here
        // by hand and the search uses the entry the box already shows.
        m_prefecture_box->hidePopup();
        on_prefecture_double_click();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    const int char_code = char_code_of(key);
    if (watched == m_keyword_box) {
        // The page keys are not consumed: after the switch they still reach the box through the
        // last line.
        if (key.key() == Qt::Key_PageUp)
            on_keyword_key_down(vk_page_up);
        else if (key.key() == Qt::Key_PageDown)
            on_keyword_key_down(vk_page_down);
        else if (char_code != 0)
            return on_keyword_char(char_code);
    } else if (watched == m_reading_box) {
        if (char_code != 0)
            return on_reading_char(char_code);
    } else if (watched == m_prefecture_box) {
        // Only Enter is taken over. Arrow keys and the rest go on to the box, which uses them to
        // change the entry.
        if (char_code == char_enter) {
            on_prefecture_double_click();
            return true;
        }
    } else if (watched == m_result_list) {
        if (char_code == char_enter) {
            on_result_char(char_code);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruskel
