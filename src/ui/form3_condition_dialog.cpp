// SPDX-License-Identifier: MIT
#include "ui/form3_condition_dialog.h"

#include "app/progress.h"
#include "app/work_table_step.h"
#include "conditions/date_rules.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <span>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Shows and edits the search conditions in framed groups of controls that are built once and
// refilled at each opening. form_load disables the main windows, fills the controls, notes the
// date condition as it stood and enables the groups that fit the window that opened it. The click
// handlers touch only controls; apart from band defaults, the conditions change only when
// Command2_Click calls store_controls. That handler then rebuilds the work table if the date
// condition calls for it, marks the conditions as changed and closes. Form_Unload gives the main
// windows back.
constexpr int this_window = condition_window;
constexpr int band_count = 18;
constexpr int band_item_role = Qt::UserRole;

namespace group {
// These numbers are 1-based positions in m_Frame. They must stay without gaps and in this order,
// because form_load and Command2_Click loop from deleted_cities to call_search_item, 1 to 6; mode
// lies outside that loop.
inline constexpr int deleted_cities = 1;
inline constexpr int search_method = 2;
inline constexpr int city_classes = 3;
inline constexpr int bands = 4;
inline constexpr int date = 5;
inline constexpr int call_search_item = 6;
inline constexpr int mode = 7;
} // namespace group

const QString gothic = u"ＭＳ ゴシック"_s;

// The extent of the controls in twips: the window is never smaller.
constexpr QSize form3_controls_extent{5145 + 60, 2850 + 45};

// Checks button index (1-based) of an option array and clears the others; an index outside the
// array leaves none selected, which exclusive radio buttons cannot do on their own.
template <size_t N> void select_option(const std::array<QRadioButton*, N>& options, int index) {
    for (size_t i = 0; i < N; ++i) {
        QRadioButton* option = options[i];
        // Qt ignores setChecked(false) on the checked button of an exclusive set, so the flag is
        // lifted for the change and restored for the user's clicks. Index 2 of three gives off,
        // on, off; index 0 gives off three times.
        option->setAutoExclusive(false);
        option->setChecked(static_cast<int>(i) + 1 == index);
        option->setAutoExclusive(true);
    }
}

// The index (1-based) of the checked button, 0 when none is.
template <size_t N> int16_t selected_option(const std::array<QRadioButton*, N>& options) {
    for (size_t i = 0; i < N; ++i) {
        if (options[i]->isChecked())
            return static_cast<int16_t>(i + 1);
    }
    // For store_controls 0 means "keep the stored condition", so a value that matched no button at
    // opening survives 設 定 if the user picks none.
    return 0;
}

QComboBox* new_editable_combo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text is only text: it never becomes an entry of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// The index of the entry whose text the box shows, -1 when typed text matches none.
int matching_entry(const QComboBox& combo) {
    // The text decides and not currentIndex, because typing into an editable box can leave the
    // index on the entry chosen before.
    return combo.findText(combo.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Shows the text whether or not the list holds it. setCurrentIndex has to come first, since it
// replaces the edit text, with nothing at all for index -1; setEditText then puts the wanted text
// in.
void show_combo_text(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

} // namespace

// A fixed single border with a close box, no minimise or maximise box, and (as a tool window)
// no entry in the task bar.
Form3::Form3(UiSession& session)
    : ProgramWindow(session, this_window,
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // A closed dialog is hidden and opened again rather than deleted: the window that becomes
    // active when it closes learns that the focus came from one of the program's windows, which
    // a deleted dialog could no longer show. Every opening fills every control anew.
    keep_when_closed();
    create_controls();
}

void Form3::create_controls() {
    create_option_frames();
    create_class_frame();
    create_band_frame();
    create_date_frame();
    create_mode_frame();
    create_buttons();
}

// The four frames of option buttons: deleted cities, search method, and at the right the
// search item of the callsign search.
void Form3::create_option_frames() {
    // One frame with its buttons. options is a view of a member array, so writing through it fills
    // m_Option1, m_Option2 or m_Option4. Its size sets the number of buttons, and captions must
    // hold at least as many texts.
    struct OptionFrame {
        int group;
        QString caption;
        int left, top, width, height;
        std::span<QRadioButton*> options;
        std::vector<QString> captions;
    };
    // The order of the captions carries meaning, because store_controls saves the button's
    // position: 有効都市のみ is stored as 2. The search method is saved one lower, so エリア検索 is also 2.
    const OptionFrame frames[] = {
        {group::deleted_cities,
         u"消滅都市選択"_s,
         60,
         1000,
         1500,
         960,
         m_Option1,
         {u"全都市選択"_s, u"有効都市のみ"_s, u"消滅都市のみ"_s}},
        {group::search_method,
         u"都市検索方法"_s,
         60,
         0,
         1500,
         960,
         m_Option2,
         {u"コード検索"_s, u"都道府県検索"_s, u"エリア検索"_s}},
        {group::call_search_item,
         u"CALL検索項目"_s,
         3780,
         0,
         1365,
         1480,
         m_Option4,
         {u"CALL"_s, u"都市Code"_s, u"G.L."_s, u"周波数"_s, u"名前"_s}},
    };
    for (const OptionFrame& f : frames) {
        auto* frame = new QGroupBox(f.caption, this);
        place_twips(frame, f.left, f.top, f.width, f.height);
        m_Frame[static_cast<size_t>(f.group - 1)] = frame;
        for (size_t i = 0; i < f.options.size(); ++i) {
            // The frame has to be the parent: auto-exclusive buttons exclude their siblings, so
            // the buttons of each frame form a set of their own.
            auto* option = new QRadioButton(f.captions[i], frame);
            place_twips(option, 150, 240 + static_cast<int>(i) * 240, f.width - 210, 240);
            f.options[i] = option;
        }
    }
    // clicked comes from the user and not from setChecked, so filling the buttons in form_load
    // does not run the handler; form_load sets the band group itself.
    for (QRadioButton* option : m_Option4)
        connect(option, &QRadioButton::clicked, this, [this] { Option4_Click(); });
}

void Form3::create_class_frame() {
    auto* frame = new QGroupBox(u"都市区分選択"_s, this);
    place_twips(frame, 1620, 1000, 2100, 960);
    m_Frame[group::city_classes - 1] = frame;
    const QString captions[] = {u"市"_s, u"郡"_s, u"区"_s, u"町"_s, u"村"_s};
    for (size_t i = 0; i < m_Check2.size(); ++i) {
        auto* check = new QCheckBox(captions[i], frame);
        // 市 郡 区 in the first row, 町 村 below.
        const int column = static_cast<int>(i % 3);
        // For i = 4, 村, the column is 1 and the row is 1, which puts the box at 150 + 640 = 790
        // across and 280 + 320 = 600 down.
        const int row = static_cast<int>(i / 3);
        place_twips(check, 150 + column * 640, 280 + row * 320, 600, 270);
        m_Check2[i] = check;
    }
}

void Form3::create_band_frame() {
    auto* frame = new QGroupBox(u"周波数選択"_s, this);
    place_twips(frame, 1620, 0, 2100, 960);
    m_Frame[group::bands - 1] = frame;
    const QString captions[] = {u"１桁目"_s, u"２桁目"_s};
    for (size_t i = 0; i < m_Label1.size(); ++i) {
        const int top = 240 + static_cast<int>(i) * 340;
        auto* label = new QLabel(captions[i], frame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place_twips(label, 120, top, 600, 300);
        m_Label1[i] = label;
        QComboBox* combo = new_editable_combo(frame);
        place_twips(combo, 720, top, 1260, 300);
        (i == 0 ? m_Combo1 : m_Combo2) = combo;
    }
}

void Form3::create_date_frame() {
    auto* frame = new QGroupBox(u"日付条件"_s, this);
    place_twips(frame, 60, 2000, 3660, 880);
    m_Frame[group::date - 1] = frame;
    struct DateBox {
        int left;
        int width;
        QString unit;
    };
    const DateBox boxes[] = {{120, 900, u"年"_s}, {1320, 660, u"月"_s}, {2280, 660, u"日"_s}};
    for (size_t i = 0; i < m_Combo3.size(); ++i) {
        const DateBox& b = boxes[i];
        QComboBox* combo = new_editable_combo(frame);
        place_twips(combo, b.left, 220, b.width, 330);
        m_Combo3[i] = combo;
        // The handler gets the box number by value, 1 for the year, 2 for the month and 3 for the
        // day. activated reports choices by the user only, so set_day_combo can refill the day box
        // without calling the handler again.
        const int index = static_cast<int>(i) + 1;
        connect(combo, &QComboBox::activated, this, [this, index] { Combo3_Click(index); });
        auto* unit = new QLabel(b.unit, frame);
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The unit starts 30 twips after its box and is 270 wide. 年 runs from 120 + 900 + 30 =
        // 1050 to 1320, exactly where the month box begins.
        place_twips(unit, b.left + b.width + 30, 220, 270, 330);
        m_Label2[i] = unit;
    }
    struct Relation {
        QString caption;
        int left;
        int width;
    };
    // The position is the stored date_relation, from 1 for 以前 to 4 for 無条件, so the rows cannot be
    // reordered without changing the meaning of saved conditions.
    const Relation relations[] = {{u"以前"_s, 120, 660},
                                  {u"上記日付のみ"_s, 780, 1320},
                                  {u"以降"_s, 2100, 660},
                                  {u"無条件"_s, 2760, 840}};
    for (size_t i = 0; i < m_Option3.size(); ++i) {
        const Relation& r = relations[i];
        auto* option = new QRadioButton(r.caption, frame);
        place_twips(option, r.left, 600, r.width, 240);
        m_Option3[i] = option;
        connect(option, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    }
}

void Form3::create_mode_frame() {
    auto* frame = new QGroupBox(u"ﾓｰﾄﾞ選択"_s, this);
    place_twips(frame, 3780, 1520, 1365, 600);
    m_Frame[group::mode - 1] = frame;
    m_Combo4 = new_editable_combo(frame);
    place_twips(m_Combo4, 90, 230, 1185, 300);
}

void Form3::create_buttons() {
    m_Command1 = new QPushButton(u"Cancel"_s, this);
    place_twips(m_Command1, 3840, 2160, 1245, 330);
    connect(m_Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    m_Command2 = new QPushButton(u"設 定"_s, this);
    place_twips(m_Command2, 3840, 2520, 1245, 330);
    connect(m_Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    for (QPushButton* button : {m_Command1, m_Command2})
        button->setAutoDefault(false);
}

void Form3::apply_form_layout() {
    const FormLayoutRow& row = data().form_layout.row(this_window);
    place_window_from_row(*this, row, form3_controls_extent);
    // Locks the size reached from the layout row and the minimum of 5205 by 2895 twips, so the
    // user cannot resize the dialog.
    setFixedSize(size());

    setFont(layout_window_font(row, gothic, 9));
    const QFont buttons = layout_group_font(row, 1, gothic, 8);
    m_Command1->setFont(buttons);
    m_Command2->setFont(buttons);
    const QFont controls = layout_group_font(row, 2, gothic, 8);
    for (QGroupBox* frame : m_Frame)
        frame->setFont(controls);
    for (auto* option : m_Option1)
        option->setFont(controls);
    for (auto* option : m_Option2)
        option->setFont(controls);
    for (auto* option : m_Option3)
        option->setFont(controls);
    for (auto* option : m_Option4)
        option->setFont(controls);
    for (auto* check : m_Check2)
        check->setFont(controls);
    for (auto* label : m_Label1)
        label->setFont(controls);
    for (QComboBox* combo : {m_Combo1, m_Combo2, m_Combo4})
        combo->setFont(controls);
    // The date boxes and their units have a font group of their own. Set on the widgets
    // themselves, it wins over the font they would inherit from the frame.
    const QFont date = layout_group_font(row, 3, gothic, 11);
    for (auto* combo : m_Combo3)
        combo->setFont(date);
    for (auto* label : m_Label2)
        label->setFont(date);
}

// Reads condition_caller, which the opening window must set before it loads the dialog. With any
// other value the title goes without the program name.
void Form3::set_caption() {
    const AppData& d = data();
    const QString program = u"[ "_s + d.title_short + u"]"_s;
    if (d.dialog.condition_caller == city_window)
        setWindowTitle(u"都市Code検索条件設定　"_s + program);
    else if (d.dialog.condition_caller == callsign_window)
        setWindowTitle(u"CALL索条件設定　"_s + program);
    else
        setWindowTitle(u"都市検索条件設定"_s);
}

// Windows that are not loaded are passed over. The call with false in form_load needs its
// counterpart in Form_Unload, or a main window would stay disabled after the dialog has gone.
void Form3::set_main_windows_enabled(bool enabled) {
    for (const int window : {callsign_window, city_window}) {
        if (data().windows.form_loaded(window) == 1)
            m_session.set_window_enabled(window, enabled);
    }
}

// The groups are opened first and narrowed by caller last, because the state of the band group and
// of the date boxes depends on option buttons that are only set in between.
void Form3::form_load() {
    AppData& d = data();
    SearchConditions& c = d.conditions;
    apply_form_layout();
    set_loaded();
    for (int g = group::deleted_cities; g <= group::call_search_item; ++g)
        form4_enable(g, 1);
    // A dialog opened again must not keep the mode group of its last opening.
    form4_enable(group::mode, 1);
    set_caption();
    set_main_windows_enabled(false);
    show();

    // The method counts from 0 and the buttons from 1: method 0 checks コード検索. store_controls takes
    // the 1 off again.
    select_option(m_Option2, c.city_search_method + 1);
    fill_band_combo(m_Combo1, c.band_digit1, band_digit1_default);
    fill_band_combo(m_Combo2, c.band_digit2, band_digit2_default);
    for (int i = 1; i <= 5; ++i)
        Check2(i)->setChecked(c.city_class_of(i) == 1);
    select_option(m_Option1, c.deleted_city_select);
    set_date_combo();
    // Command2_Click compares these two with the edited values to decide whether the work table
    // must be rebuilt, so they are taken before the user can change anything.
    d.dialog.snapshot_date = c.search_date;
    d.dialog.snapshot_relation = c.date_relation;
    select_option(m_Option4, c.call_search_item);
    fill_mode_combo();

    if (d.dialog.condition_caller == city_window) {
        for (const int g : {group::deleted_cities, group::search_method, group::city_classes,
                            group::bands, group::date, group::mode})
            form4_enable(g, 1);
        form4_enable(group::call_search_item, 0);
    } else if (d.dialog.condition_caller == callsign_window) {
        enable_band_group_by_search_item();
        for (const int g : {group::deleted_cities, group::search_method, group::city_classes})
            form4_enable(g, 0);
        for (const int g : {group::date, group::call_search_item, group::mode})
            form4_enable(g, 1);
    }
    activateWindow();
}

// A band value outside the list (0, or above 18 in a hand-edited state file) takes its default,
// so that the box always names a band and applying stores one.
void Form3::fill_band_combo(QComboBox* combo, int16_t& band_digit, int16_t band_default) {
    // The dialog is reused, so without this each opening would append the list once more.
    combo->clear();
    const OneBased<QString>& labels = data().refs.band_label;
    for (int i = 1; i <= band_count && i <= labels.size(); ++i)
        combo->addItem(labels[i], i);
    // band_digit refers to the condition itself, so the default is stored right here and remains
    // even after Cancel. A value of 0 or 19 is replaced, 18 is kept.
    if (band_digit < 1 || band_digit > band_count)
        band_digit = band_default;
    combo->setCurrentIndex(combo->findData(static_cast<int>(band_digit), band_item_role));
}

void Form3::fill_mode_combo() {
    const AppData& d = data();
    m_Combo4->clear();
    m_Combo4->addItem(all_modes_text());
    for (int i = 1; i <= d.modes.mode_count; ++i)
        m_Combo4->addItem(d.modes.mode_list[i]);
    // An empty filter is displayed as the text for all modes. store_controls saves the displayed
    // text, so after 設 定 the filter holds that text instead of being empty.
    const QString& filter = d.conditions.mode_filter;
    show_combo_text(m_Combo4, filter.isEmpty() ? all_modes_text() : filter);
}

void Form3::set_date_boxes_enabled(bool enabled) {
    for (auto* combo : m_Combo3)
        combo->setEnabled(enabled);
    for (auto* label : m_Label2)
        label->setEnabled(enabled);
}

void Form3::set_date_combo() {
    const SearchConditions& c = data().conditions;
    set_date_boxes_enabled(true);
    const DateDisplay shown = split_search_date(c.search_date, today_text(QDate::currentDate()));
    const std::array lists{&shown.year_list, &shown.month_list, &shown.day_list};
    const std::array values{shown.year, shown.month, shown.day};
    for (size_t i = 0; i < m_Combo3.size(); ++i) {
        m_Combo3[i]->clear();
        m_Combo3[i]->addItems(*lists[i]);
        show_combo_text(m_Combo3[i], QString::number(values[i]));
    }
    select_option(m_Option3, c.date_relation);
    // Has to follow select_option, because the boxes are switched by the relation button that was
    // just set. They were enabled above only for the filling.
    set_date_boxes_enabled(!Option3(date_relation::any_date)->isChecked());
}

// The length of the day list depends on the month, and for February on the year too, so it is
// rebuilt from the texts now on screen. The day shown afterwards is the one refill_day_list
// returns, not the old text.
void Form3::set_day_combo() {
    const DayListRefill refill = refill_day_list(Combo3(1)->currentText(), Combo3(2)->currentText(),
                                                 Combo3(3)->currentText());
    QComboBox* day = Combo3(3);
    day->clear();
    day->addItems(refill.day_list);
    show_combo_text(day, QString::number(refill.day_shown));
}

void Form3::form4_enable(int group_number, int16_t on) {
    const bool enabled = on == 1;
    const auto set_all = [enabled](auto& controls) {
        for (auto* control : controls)
            control->setEnabled(enabled);
    };
    // Frame() indexes its array without a check, so a number outside 1 to 7 must not get past this
    // point.
    if (group_number < 1 || group_number > group_count)
        return;
    // In Qt a disabled frame already disables its children. The controls carry their own flag as
    // well, so enabling a group means enabling both the frame and its controls.
    Frame(group_number)->setEnabled(enabled);
    switch (group_number) {
    case group::deleted_cities:
        set_all(m_Option1);
        break;
    case group::search_method:
        set_all(m_Option2);
        break;
    case group::city_classes:
        set_all(m_Check2);
        break;
    case group::bands:
        m_Combo1->setEnabled(enabled);
        m_Combo2->setEnabled(enabled);
        set_all(m_Label1);
        break;
    case group::date:
        set_all(m_Option3);
        // Enabling leaves the date boxes as they are unless no date applies; the unit labels
        // follow the relation buttons only.
        if (!enabled || Option3(date_relation::any_date)->isChecked()) {
            for (auto* combo : m_Combo3)
                combo->setEnabled(false);
        }
        break;
    case group::call_search_item:
        set_all(m_Option4);
        break;
    case group::mode:
        m_Combo4->setEnabled(enabled);
        break;
    default:
        break;
    }
}

// The callsign search ignores the bands when it searches by frequency.
void Form3::enable_band_group_by_search_item() {
    form4_enable(group::bands, Option4(search_item::freq)->isChecked() ? 0 : 1);
}

void Form3::Option4_Click() {
    enable_band_group_by_search_item();
}

void Form3::Option3_Click() {
    set_date_boxes_enabled(!Option3(date_relation::any_date)->isChecked());
}

void Form3::Combo3_Click(int index) {
    if (index == 1 || index == 2)
        set_day_combo();
}

// Groups that are disabled for the caller are read too. Groups 1 to 3, off for the callsign
// window, still hold what form_load put there, so their conditions are written back with the same
// meaning.
void Form3::store_controls() {
    SearchConditions& c = data().conditions;
    for (int i = 1; i <= 5; ++i)
        c.city_class_of(i) = Check2(i)->isChecked() ? 1 : 0;
    const std::array<std::pair<QComboBox*, int16_t*>, 2> bands{
        {{m_Combo1, &c.band_digit1}, {m_Combo2, &c.band_digit2}}};
    for (const auto& [combo, band] : bands) {
        // Typed text that equals no band label gives -1 and leaves the stored band as it was.
        const int entry = matching_entry(*combo);
        if (entry >= 0)
            *band = static_cast<int16_t>(combo->itemData(entry, band_item_role).toInt());
    }
    if (const int16_t i = selected_option(m_Option1); i != 0)
        c.deleted_city_select = i;
    if (const int16_t i = selected_option(m_Option2); i != 0)
        c.city_search_method = static_cast<int16_t>(i - 1);
    if (const int16_t i = selected_option(m_Option3); i != 0)
        c.date_relation = i;
    // The date is composed from the boxes even when 無条件 is chosen, so it is still there when a
    // relation is picked later.
    c.search_date = compose_search_date(Combo3(1)->currentText(), Combo3(2)->currentText(),
                                        Combo3(3)->currentText(), today_text(QDate::currentDate()));
    if (const int16_t i = selected_option(m_Option4); i != 0)
        c.call_search_item = i;
    c.mode_filter = m_Combo4->currentText();
}

void Form3::Command2_Click() {
    AppData& d = data();
    for (int g = group::deleted_cities; g <= group::call_search_item; ++g)
        form4_enable(g, 1);
    // Must come before the comparison below, which sets the values noted at opening against the
    // newly stored ones.
    store_controls();
    if (needs_work_table_rebuild(d.dialog.snapshot_date, d.dialog.snapshot_relation,
                                 d.conditions.search_date, d.conditions.date_relation)) {
        m_applying = true;
        ProgressFeedback feedback(d, m_session);
        set_code_data(d, feedback);
        // Cleared before close(), since Form_Unload would otherwise refuse this handler's own
        // request to close.
        m_applying = false;
    }
    // Set before closing, because the city window reads it on its next activation to show the hint
    // and to move the focus to its input box.
    d.dialog.conditions_changed = 1;
    close();
}

// Nothing needs undoing in the controls: the next form_load fills them anew. The 0 keeps the city
// window from showing its hint about changed conditions.
void Form3::Command1_Click() {
    data().dialog.conditions_changed = 0;
    close();
}

bool Form3::Form_Unload() {
    if (m_applying)
        return false;
    AppData& d = data();
    set_main_windows_enabled(true);
    // The caller is forgotten with each closing, so every opener has to name itself again before
    // loading the dialog.
    d.dialog.condition_caller = 0;
    d.windows.form_loaded(this_window) = 0;
    store_form_layout();
    return true;
}

} // namespace ruskel
