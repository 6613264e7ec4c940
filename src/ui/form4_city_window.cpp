// SPDX-License-Identifier: MIT
#include "ui/form4_city_window.h"

#include "app/city_search_steps.h"
#include "app/end_proc.h"
#include "callsign/result_lines.h"
#include "citycode/city_result_lines.h"
#include "citycode/city_search.h"
#include "conditions/date_rules.h"
#include "ui/form1_callsign_window.h"
#include "ui/key_codes.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Runs the city search window: a keyword or a chosen prefecture feeds one of three searches, and
// the hits fill a list from which a city's code can be handed to the callsign window. The search
// button, Enter and a double click lead to search_by_keyword or search_by_prefecture, which pass
// their result to show_result. The windows share state through the application data: the
// conditions, the hit count, conditions_changed from the condition dialog and jump_pending for the
// callsign window. Form_Activate refreshes title, hint and focus, but does nothing until the
// window is marked as loaded.
constexpr int this_window = city_window;

const QString gothic = u"ＭＳ ゴシック"_s;
const QString mincho = u"ＭＳ 明朝"_s;

// The reading box: every reading, then the initials a reading can start with.
QStringList reading_items() {
    QStringList items{all_readings_text()};
    const QString kana =
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
        u"やゆよらりるれろわをがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ"_s;
    // Each of these kana is a single UTF-16 unit, so going through the string by QChar gives one
    // whole character per entry.
    for (const QChar c : kana)
        items.append(QString(c));
    return items;
}

// What changes in the window with the search method: the word in the title, the word after
// "Keyword:" and which of the two input boxes is shown.
struct MethodTexts {
    QString method;
    QString keyword_word;
    bool keyword_box; // Text1 shown; otherwise the prefecture box Combo1
};

MethodTexts method_texts(int16_t city_search_method) {
    switch (city_search_method) {
    case city_search::by_code:
        return {u"[ コード検索 ]"_s, u"都市Code"_s, true};
    case city_search::by_pref:
        return {u"[ 都道府県名検索 ]"_s, u"県名選択"_s, false};
    default:
        return {u"[ エリア検索 ]"_s, u"数字0～9"_s, true};
    }
}

QString city_condition_hint(const QString& crlf) {
    return u"検索条件を変更した場合は検索ﾎﾞﾀﾝを"_s + crlf + u"ｸﾘｯｸして検索結果を更新して下さい。"_s;
}

} // namespace

// Sizable, with minimise and maximise buttons.
Form4::Form4(UiSession& session)
    : ProgramWindow(session, this_window,
                    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    create_controls();
}

// The controls in the order of the window's control table.
void Form4::create_controls() {
    m_Label1 = new QLabel(this);
    m_Label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Label1->setTextFormat(Qt::PlainText);
    place_twips(m_Label1, 120, 0, 4212, 612);

    m_Label4 = new QLabel(u"読み"_s, this);
    m_Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place_twips(m_Label4, 4440, 0, 1452, 252);

    m_Combo2 = new QComboBox(this);
    m_Combo2->setEditable(true);
    m_Combo2->setInsertPolicy(QComboBox::NoInsert);
    m_Combo2->lineEdit()->installEventFilter(this);
    place_twips(m_Combo2, 4440, 240, 1452, 312);

    m_Label2 = new QLabel(this);
    m_Label2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_Label2->setTextFormat(Qt::PlainText);
    place_twips(m_Label2, 180, 648, 1572, 444);

    m_Label3 = new QLabel(u"Keyword:"_s, this);
    m_Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place_twips(m_Label3, 1920, 720, 2052, 300);

    m_Text1 = new QLineEdit(this);
    m_Text1->installEventFilter(this);
    place_twips(m_Text1, 4080, 720, 1812, 300);

    m_Combo1 = new QComboBox(this);
    m_Combo1->installEventFilter(this);
    // Lies on the same spot as m_Text1. set_form4_title shows exactly one of the two, so they
    // never appear on top of each other.
    place_twips(m_Combo1, 4080, 720, 1812, 288);
    // activated reports choices by the user only, so setCurrentIndex in fill_prefecture_box does
    // not write pref_index back through the handler.
    connect(m_Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });

    m_List1 = new ResultList(this);
    m_List1->installEventFilter(this);
    QPalette list_palette = m_List1->palette();
    list_palette.setColor(QPalette::Base, list_palette.color(QPalette::Button));
    m_List1->setPalette(list_palette);
    place_twips(m_List1, 120, 1080, 5772, 1620);
    connect(m_List1, &QAbstractItemView::doubleClicked, this, [this] { List1_DblClick(); });

    create_buttons();
    // The order includes both input boxes although one is hidden; Qt skips hidden widgets when
    // tabbing, so it holds for each search method.
    setTabOrder(m_Combo2, m_Text1);
    setTabOrder(m_Text1, m_Combo1);
    setTabOrder(m_Combo1, m_List1);
}

void Form4::create_buttons() {
    // One button of the bottom row. button points to the member that receives the new widget,
    // click is the handler to run.
    struct ButtonDesign {
        QPushButton** button;
        QString caption;
        int left;
        int width;
        void (Form4::*click)();
    };
    const ButtonDesign buttons[] = {
        {&m_Command3, u"終 了"_s, 240, 852, &Form4::Command3_Click},
        {&m_Command4, u"CALL検索"_s, 1320, 1212, &Form4::Command4_Click},
        {&m_Command2, u"閉じる"_s, 2760, 852, &Form4::Command2_Click},
        {&m_Command5, u"条件設定"_s, 3840, 972, &Form4::Command5_Click},
        {&m_Command1, u"検 索"_s, 5040, 852, &Form4::Command1_Click},
    };
    for (const ButtonDesign& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setAutoDefault(false);
        place_twips(button, b.left, 2950, b.width, 336);
        // The handler pointer is copied into the lambda because the table is local and gone by the
        // time a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, click = b.click] { (this->*click)(); });
        *b.button = button;
    }
}

// Gives access by number, while the table above is ordered from left to right. Numbers outside 1
// to 5 give null, so callers that use the result directly must stay within that range.
QPushButton* Form4::Command(int number) const {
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
    default:
        return nullptr;
    }
}

// form_setting(4): place, size and fonts from the window's row, then the resize rule.
void Form4::apply_form_layout() {
    const FormLayoutRow& row = data().form_layout.row(this_window);
    // The resize rule below settles the height; the width is the row's.
    place_window_from_row(*this, row, QSize());

    setFont(layout_window_font(row, mincho, 8.25));
    const QFont buttons = layout_group_font(row, 1, gothic, 7.5);
    for (int n = 1; n <= 5; ++n)
        Command(n)->setFont(buttons);
    m_List1->setFont(layout_group_font(row, 2, gothic, 9.75));
    m_Label2->setFont(layout_group_font(row, 2, gothic, 10.5));
    m_Label3->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_Label4->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_Text1->setFont(layout_group_font(row, 3, gothic, 9));
    m_Combo1->setFont(layout_group_font(row, 3, gothic, 9.75));
    m_Combo2->setFont(layout_group_font(row, 3, gothic, 10.5));
    m_Label1->setFont(layout_group_font(row, 4, gothic, 7.5));
    resize_form4();
}

// Keeps the full text in m_message, since the label receives only what label_shown_text makes of
// it.
void Form4::set_message(const QString& text) {
    m_message = text;
    m_Label1->setText(label_shown_text(text));
}

void Form4::set_header(const QString& text) {
    m_header = text;
    m_Label2->setText(label_shown_text(text));
}

void Form4::fill_prefecture_box() {
    AppData& d = data();
    m_Combo1->clear();
    // The number is padded to two places, " 1:" and "13:", so the names line up in a fixed-pitch
    // font. Numbers run from 1 without gaps, which lets Combo1_Click take the entry index plus 1
    // as the prefecture.
    for (int n = 1; n <= pref_count && n <= d.refs.pref_name.size(); ++n)
        m_Combo1->addItem(u"%1:"_s.arg(n, 2) + d.refs.pref_name[n], n);
    // An index outside the prefectures is replaced in the application data itself, not just in the
    // box.
    if (d.pref_index < 1 || d.pref_index > pref_count)
        d.pref_index = d.pref_index_default;
    m_Combo1->setCurrentIndex(m_Combo1->findData(static_cast<int>(d.pref_index)));
}

void Form4::form_load() {
    AppData& d = data();
    // Hits of an earlier search no longer belong to the empty list. With 0 here, set_list_tab_stop
    // keeps the list out of the tab order and focus4 goes to the input box.
    d.city_hits.city_hit_count = 0;
    apply_form_layout();
    set_form4_title();
    m_session.set_window_enabled(this_window, true);
    setEnabled(true);
    show();
    fill_prefecture_box();
    if (d.conditions.band_digit1 == 0)
        d.conditions.band_digit1 = band_digit1_default;
    if (d.conditions.band_digit2 == 0)
        d.conditions.band_digit2 = band_digit2_default;
    // While both windows are open, the buttons that open one from the other are off. Form_Unload
    // turns the callsign window's button on again.
    if (d.windows.form_loaded(callsign_window) == 1) {
        set_callsign_window_city_button_enabled(false);
        m_Command4->setEnabled(false);
    } else {
        m_Command4->setEnabled(true);
    }
    set_message(start_hint());
    set_header(QString());
    set_combo2();
    set_list_tab_stop();
    // Has to precede the activation below, which returns at once while the window does not count
    // as loaded.
    set_loaded();
    // Showing a window activates it; run the activation now so that the first focus is placed
    // before any input arrives.
    Form_Activate();
}

void Form4::set_form4_title() {
    const AppData& d = data();
    const MethodTexts texts = method_texts(d.conditions.city_search_method);
    setWindowTitle(u"都市Code検索 "_s + texts.method + u"["_s + d.title_short + u"] "_s + u"【"_s +
                   d.conditions.mode_filter + u"】"_s);
    m_Label3->setText(u"Keyword:"_s + texts.keyword_word);
    m_Text1->setVisible(texts.keyword_box);
    m_Combo1->setVisible(!texts.keyword_box);
}

void Form4::set_combo2() {
    m_Combo2->clear();
    m_Combo2->addItems(reading_items());
    m_Combo2->setCurrentIndex(0);
    const QString& initial = data().reading_initial;
    // Follows setCurrentIndex, which would overwrite the text. The remembered initial need not be
    // an entry of the list, since the user may have typed it.
    m_Combo2->setEditText(initial.isEmpty() ? all_readings_text() : initial);
}

void Form4::set_list_tab_stop() {
    // Out of the tab order, but still focused by a click, as a list without hits is.
    m_List1->setFocusPolicy(data().city_hits.city_hit_count > 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void Form4::give_focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    // Inside its own activation the window is becoming the active one already; asking again
    // would raise a second activation.
    if (!isActiveWindow() && data().windows.form_activating(this_window) != 1)
        activateWindow();
}

void Form4::focus_input_box() {
    const int16_t method = data().conditions.city_search_method;
    give_focus(method == city_search::by_code || method == city_search::by_area
                   ? static_cast<QWidget*>(m_Text1)
                   : m_Combo1);
}

// Chooses where the focus goes. Changed conditions lead to the input box, because a new search is
// due; otherwise a list with hits gets it. A single row counts only together with a hit count of
// 1, so one row with 0 hits still leads to the input box.
void Form4::focus4() {
    AppData& d = data();
    if (isEnabled()) {
        if (d.dialog.conditions_changed == 1) {
            focus_input_box();
        } else if (m_List1->count() > 1) {
            // An existing selection is kept, so returning from another window does not throw the
            // user back to the first row.
            if (m_List1->selectedItems().isEmpty())
                m_List1->setCurrentRow(0);
            give_focus(m_List1);
        } else if (d.city_hits.city_hit_count == 1 && m_List1->count() == 1) {
            m_List1->setCurrentRow(0);
            give_focus(m_List1);
        } else {
            focus_input_box();
        }
    }
    // Cleared even when the window is disabled and no focus was set. One change of the conditions
    // therefore moves the focus and shows the hint only once.
    d.dialog.conditions_changed = 0;
}

void Form4::show_result(const CityResultDisplay& shown) {
    m_List1->clear();
    // The list asks for its rows through the two functions below, possibly after this call has
    // ended. They share ownership of this copy, so the rows do not depend on the lifetime of
    // shown.
    const auto lines = std::make_shared<const std::vector<CityResultLine>>(shown.lines);
    m_List1->lines().show_lines(
        static_cast<int32_t>(lines->size()),
        [lines](int32_t row) { return (*lines)[static_cast<size_t>(row)].text; },
        [lines](int32_t row) { return (*lines)[static_cast<size_t>(row)].item; });
    set_message(shown.count_label);
    set_header(shown.header_label);
}

void Form4::take_reading_initial() {
    data().reading_initial = m_Combo2->currentText();
}

// Serves the two methods that read Text1; any other method does nothing here. A search that
// returns no result leaves the list, message and header as they were.
void Form4::search_by_keyword() {
    std::optional<CityResultDisplay> shown;
    switch (data().conditions.city_search_method) {
    case city_search::by_code:
        shown = search_disp_code(data(), m_session, m_Text1->text());
        break;
    case city_search::by_area:
        shown = search_adrs_area(data(), m_session, m_Text1->text());
        break;
    default:
        break;
    }
    if (shown)
        show_result(*shown);
}

void Form4::search_by_prefecture() {
    // With no entry chosen the index is -1, which is passed on as an empty optional instead of a
    // number.
    const int chosen = m_Combo1->currentIndex();
    const std::optional<CityResultDisplay> shown = search_adrs_pref(
        data(), m_session, chosen >= 0 ? std::optional<int>(chosen) : std::nullopt);
    if (shown)
        show_result(*shown);
}

// Hands the selected city to the callsign window: the code goes into its Text2, the search item is
// set to the code, and its activation starts the search.
void Form4::jump_call() {
    AppData& d = data();
    const std::optional<int32_t> selected = m_List1->selected_value();
    if (d.city_hits.city_hit_count == 0 || !selected)
        return;
    const int32_t k = *selected;
    // The row's value serves as a 1-based index into the city master, so anything outside 1 to
    // city_count ends the jump before the lookup.
    if (k < 1 || k > d.master.city_count)
        return;
    // A callsign window that is not loaded opens first. The focus does not come back here in
    // between: activations arrive after this handler, and this window's own activation would
    // cancel the hand-over that the next step sets up.
    const bool opened_now = d.windows.form_loaded(callsign_window) != 1;
    if (opened_now)
        m_session.load_window(callsign_window);
    Form1* callsign = m_session.form1();
    if (callsign == nullptr)
        return;
    d.conditions.call_search_item = search_item::code;
    // Set together with the text before the callsign window is activated, because that activation
    // is what acts on them. Form_Activate of this window resets it to 0.
    d.jump_pending = 1;
    callsign->Text2()->setText(d.master.city_code.view(k).toString());
    m_session.set_window_enabled(callsign_window, true);
    // The callsign window's activation runs the search. A window that has just opened, or is
    // active already, gets no further activation from the window system, so it runs here.
    if (opened_now || callsign->isActiveWindow()) {
        callsign->Form_Activate();
    } else {
        callsign->raise();
        callsign->activateWindow();
    }
}

void Form4::Form_Activate() {
    AppData& d = data();
    if (d.windows.form_loaded(this_window) != 1)
        return;
    // Setting the focus can bring a further activation while this one is running; the flag makes
    // the nested call do nothing. give_focus reads the same flag.
    if (d.windows.form_activating(this_window) == 0) {
        d.windows.form_activating(this_window) = 1;
        d.jump_pending = 0;
        set_form4_title();
        // Has to run before focus4, which clears conditions_changed.
        if (d.dialog.conditions_changed == 1)
            set_message(city_condition_hint(d.crlf));
        set_list_tab_stop();
        focus4();
        d.windows.form_activating(this_window) = 0;
    }
}

void Form4::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form4::Form_Resize() {
    resize_form4();
}

// The width stays the row's; the list takes the height, the button row follows it, and a client
// area below the minimum snaps back to the last accepted height.
void Form4::resize_form4() {
    ResizableControls controls{m_List1, {}};
    for (int n = 1; n <= 5; ++n)
        controls.buttons.append(Command(n));
    apply_resize_rule(*this, form4_resize_rule, data().form_layout.row(this_window), controls);
}

bool Form4::Form_Unload() {
    AppData& d = data();
    // As in the callsign window, the quit question comes first: No leaves the window open with
    // nothing changed, instead of closing the last window without the termination sequence.
    if (d.windows.form_loaded(callsign_window) != 1 && d.app_stage != stage::terminating) {
        // Yes ends the program inside this call; it returns only on No.
        end_proc(d, m_session, u"終了しますか？(461)"_s, end_mode::ask_quit);
        return false;
    }
    d.windows.form_loaded(this_window) = 0;
    // Undoes what form_load did to the callsign window's button, so that this window can be opened
    // from there again.
    if (d.windows.form_loaded(callsign_window) == 1)
        set_callsign_window_city_button_enabled(true);
    store_form_layout();
    return true;
}

void Form4::set_callsign_window_city_button_enabled(bool enabled) {
    if (Form1* callsign = m_session.form1())
        callsign->Command(3)->setEnabled(enabled);
}

void Form4::Command1_Click() {
    AppData& d = data();
    // Comes before the search, so that the reading now in the box is already in the application
    // data that the search functions receive.
    take_reading_initial();
    switch (d.conditions.city_search_method) {
    case city_search::by_code:
    case city_search::by_area:
        search_by_keyword();
        break;
    case city_search::by_pref:
        search_by_prefecture();
        break;
    default:
        break;
    }
    // Runs after the search because it needs the new row count. When it yields a text, that
    // replaces the header show_result has set; otherwise the header stays.
    if (const std::optional<QString> header =
            set_freq_title(d.conditions.band_digit1, d.conditions.band_digit2, m_List1->count()))
        set_header(*header);
    focus4();
    set_list_tab_stop();
}

void Form4::Command2_Click() {
    close();
}

void Form4::Command3_Click() {
    end_proc(data(), m_session, u"終了してもよいですか？(401)"_s, end_mode::ask_quit);
}

void Form4::Command4_Click() {
    m_session.load_window(callsign_window);
}

void Form4::Command5_Click() {
    AppData& d = data();
    // The dialog reads the caller while loading, for its title and for the groups it enables, so
    // this must be set before load_window. Its Form_Unload enables this window again.
    d.dialog.condition_caller = this_window;
    m_session.set_window_enabled(this_window, false);
    m_session.load_window(condition_window);
}

void Form4::Combo1_Click(int index) {
    data().pref_index = static_cast<int16_t>(index + 1);
}

// Also runs for Enter in the prefecture box. Unlike Command1_Click it does not call focus4, so the
// focus stays in the box.
void Form4::Combo1_DblClick() {
    set_form4_title();
    take_reading_initial();
    search_by_prefecture();
}

// Page Up and Page Down both switch to the callsign window, but only if it is already loaded;
// neither key opens it.
void Form4::Text1_KeyDown(int key_code) {
    if ((key_code == vk_page_up || key_code == vk_page_down) &&
        data().windows.form_loaded(callsign_window) == 1) {
        if (Form1* callsign = m_session.form1())
            callsign->activateWindow();
    }
}

bool Form4::Text1_KeyPress(int char_code) {
    if (char_code == char_enter) {
        // Enter in an empty box starts no search, yet the key still counts as handled. After a
        // search the focus stays here, ready for the next keyword.
        if (!m_Text1->text().isEmpty()) {
            set_form4_title();
            take_reading_initial();
            search_by_keyword();
            set_list_tab_stop();
        }
        return true;
    }
    if (char_code == char_escape) {
        m_Text1->clear();
        return true;
    }
    return false;
}

bool Form4::Combo2_KeyPress(int char_code) {
    if (char_code == char_escape) {
        m_Combo2->setEditText(QString());
        return true;
    }
    return false;
}

void Form4::List1_DblClick() {
    if (data().city_hits.city_hit_count > 0)
        jump_call();
}

void Form4::List1_KeyPress(int char_code) {
    if (char_code == char_enter)
        jump_call();
}

namespace {

int char_code_of(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return char_enter;
    case Qt::Key_Escape:
        return char_escape;
    default:
        // Stands for a key that the handlers do not treat, so eventFilter passes it on.
        return 0;
    }
}

} // namespace

// Turns Qt events into calls of the handlers above. True swallows the event, anything else goes on
// to the widget. Enter and Escape in Text1 are swallowed, while the page keys run Text1_KeyDown
// and then still reach the box.
bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_Combo1) {
        Combo1_DblClick();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    const int char_code = char_code_of(key);
    if (watched == m_Text1) {
        if (key.key() == Qt::Key_PageUp)
            Text1_KeyDown(vk_page_up);
        else if (key.key() == Qt::Key_PageDown)
            Text1_KeyDown(vk_page_down);
        else if (char_code != 0)
            return Text1_KeyPress(char_code);
    } else if (watched == m_Combo2->lineEdit()) {
        if (char_code != 0)
            return Combo2_KeyPress(char_code);
    } else if (watched == m_Combo1) {
        if (char_code == char_enter) {
            Combo1_DblClick();
            return true;
        }
    } else if (watched == m_List1) {
        if (char_code == char_enter) {
            List1_KeyPress(char_code);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruskel
