// SPDX-License-Identifier: MIT
#include "ui/condition_dialog.h"

#include "app/progress.h"
#include "app/work_table_step.h"
#include "conditions/date_rules.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <span>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// Lets the user edit the search conditions shared by the city-code and callsign search windows.
// load disables those windows, copies the conditions from AppData into the controls and enables
// the groups that apply to the caller. Applying writes the controls back, rebuilds the work table
// if the date condition calls for it, and raises a flag for the window that becomes active next;
// cancelling stores nothing from the controls. Both end in close, where on_unload enables the
// windows again. The dialog object is reused, so load must set every control and group state.
constexpr int this_window = condition_window;
constexpr int band_count = 18;
// Qt's addItem puts its data argument under this role, so the band numbers are looked up and read
// back with it.
constexpr int band_item_role = Qt::UserRole;

namespace group {
// Numbers from 1, used minus 1 as positions in m_group_box. Loops run from deleted_cities to
// call_search_item, so the first six must stay consecutive; mode is handled apart from them.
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
constexpr QSize controls_extent{5145 + 60, 2850 + 45};

// Checks button index (1-based) of an option array and clears the others; an index outside the
// array leaves none selected, which exclusive radio buttons cannot do on their own.
template <size_t N> void select_option(const std::array<QRadioButton*, N>& options, int index) {
    // With index 2 the second button is checked and the others are cleared; with 0 all are
    // cleared. The exclusive setting is lifted for each button because Qt refuses to uncheck the
    // checked one of an exclusive set. setChecked emits no clicked signal, so the click handlers
    // do not run.
    for (size_t i = 0; i < N; ++i) {
        QRadioButton* option = options[i];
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
    return 0;
}

QComboBox* new_editable_combo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    make_typed_text_stay(*combo);
    return combo;
}

// The index of the entry whose text the box shows, -1 when typed text matches none.
int matching_entry(const QComboBox& combo) {
    return combo.findText(combo.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void show_combo_text(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Without a match the index is -1. Setting the index also rewrites the edit text, so the
    // wanted text has to be set afterwards; this way a value missing from the list is still shown.
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

} // namespace

// A fixed single border with a close box, no minimise or maximise box, and (as a tool window)
// no entry in the task bar.
ConditionDialog::ConditionDialog(UiSession& session)
    : ProgramWindow(session, this_window,
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // A closed dialog is hidden and opened again rather than deleted: the window that becomes
    // active when it closes learns that the focus came from one of the program's windows, which
    // a deleted dialog could no longer show. Every opening fills every control anew.
    keep_when_closed();
    create_controls();
}

// Without an explicit tab order Qt follows the order of creation, so reordering these calls
// changes how Tab moves through the dialog.
void ConditionDialog::create_controls() {
    create_option_frames();
    create_class_frame();
    create_band_frame();
    create_date_frame();
    create_mode_frame();
    create_buttons();
}

// The four frames of option buttons: deleted cities, search method, and at the right the
// search item of the callsign search.
void ConditionDialog::create_option_frames() {
    // Describes one frame. The span refers to the member array itself, so storing a button through
    // it fills the member. There must be a caption for every element of the span.
    struct OptionFrame {
        int group;
        QString caption;
        int left, top, width, height;
        std::span<QRadioButton*> options;
        std::vector<QString> captions;
    };
    // The order of the captions is the numbering that load and store_controls use for the stored
    // choice. Moving a caption changes what a saved number means.
    const OptionFrame frames[] = {
        {group::deleted_cities,
         u"消滅都市選択"_s,
         60,
         1000,
         1500,
         960,
         m_deleted_city_option,
         {u"全都市選択"_s, u"有効都市のみ"_s, u"消滅都市のみ"_s}},
        {group::search_method,
         u"都市検索方法"_s,
         60,
         0,
         1500,
         960,
         m_search_method_option,
         {u"コード検索"_s, u"都道府県検索"_s, u"エリア検索"_s}},
        {group::call_search_item,
         u"CALL検索項目"_s,
         3780,
         0,
         1365,
         1480,
         m_search_item_option,
         {u"CALL"_s, u"都市Code"_s, u"G.L."_s, u"周波数"_s, u"名前"_s}},
    };
    for (const OptionFrame& f : frames) {
        auto* frame = new QGroupBox(f.caption, this);
        place_twips(frame, f.left, f.top, f.width, f.height);
        m_group_box[static_cast<size_t>(f.group - 1)] = frame;
        for (size_t i = 0; i < f.options.size(); ++i) {
            // The frame is the parent, which makes the buttons exclusive within their own frame
            // only and their coordinates relative to it.
            auto* option = new QRadioButton(f.captions[i], frame);
            // Rows are 240 twips apart: the fifth search item starts at 240 + 4 * 240 = 1200 and
            // ends at 1440, inside its frame of 1480.
            place_twips(option, 150, 240 + static_cast<int>(i) * 240, f.width - 210, 240);
            f.options[i] = option;
        }
    }
    // Only this set needs a click handler here, because searching by frequency switches the band
    // group off.
    for (QRadioButton* option : m_search_item_option)
        connect(option, &QRadioButton::clicked, this, [this] { on_search_item_click(); });
}

void ConditionDialog::create_class_frame() {
    auto* frame = new QGroupBox(u"都市区分選択"_s, this);
    place_twips(frame, 1620, 1000, 2100, 960);
    m_group_box[group::city_classes - 1] = frame;
    // Position i holds city class i + 1, the number under which load and store_controls access it.
    const QString captions[] = {u"市"_s, u"郡"_s, u"区"_s, u"町"_s, u"村"_s};
    for (size_t i = 0; i < m_city_class_box.size(); ++i) {
        auto* check = new QCheckBox(captions[i], frame);
        // 市 郡 区 in the first row, 町 村 below.
        const int column = static_cast<int>(i % 3);
        const int row = static_cast<int>(i / 3);
        // Three boxes to a row: 村, at i = 4, falls in column 1 of row 1 and lands at 150 + 640 =
        // 790 and 280 + 320 = 600.
        place_twips(check, 150 + column * 640, 280 + row * 320, 600, 270);
        m_city_class_box[i] = check;
    }
}

void ConditionDialog::create_band_frame() {
    auto* frame = new QGroupBox(u"周波数選択"_s, this);
    place_twips(frame, 1620, 0, 2100, 960);
    m_group_box[group::bands - 1] = frame;
    const QString captions[] = {u"１桁目"_s, u"２桁目"_s};
    for (size_t i = 0; i < m_band_digit_label.size(); ++i) {
        // The second row starts at 240 + 340 = 580 and ends at 880, within the frame's height of
        // 960.
        const int top = 240 + static_cast<int>(i) * 340;
        auto* label = new QLabel(captions[i], frame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place_twips(label, 120, top, 600, 300);
        m_band_digit_label[i] = label;
        QComboBox* combo = new_editable_combo(frame);
        place_twips(combo, 720, top, 1260, 300);
        (i == 0 ? m_first_band_box : m_second_band_box) = combo;
    }
}

void ConditionDialog::create_date_frame() {
    auto* frame = new QGroupBox(u"日付条件"_s, this);
    place_twips(frame, 60, 2000, 3660, 880);
    m_group_box[group::date - 1] = frame;
    struct DateBox {
        int left;
        int width;
        QString unit;
    };
    const DateBox boxes[] = {{120, 900, u"年"_s}, {1320, 660, u"月"_s}, {2280, 660, u"日"_s}};
    for (size_t i = 0; i < m_date_box.size(); ++i) {
        const DateBox& b = boxes[i];
        QComboBox* combo = new_editable_combo(frame);
        place_twips(combo, b.left, 220, b.width, 330);
        m_date_box[i] = combo;
        // The boxes are numbered 1 year, 2 month, 3 day. on_date_box_pick uses the number to tell
        // whether the day list has to be refilled.
        const int index = static_cast<int>(i) + 1;
        connect(combo, &QComboBox::activated, this, [this, index] { on_date_box_pick(index); });
        auto* unit = new QLabel(b.unit, frame);
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The unit sits 30 twips right of its box and fills the gap to the next one: for the year
        // 120 + 900 + 30 = 1050, and 1050 + 270 = 1320, where the month box begins.
        place_twips(unit, b.left + b.width + 30, 220, 270, 330);
        m_date_unit_label[i] = unit;
    }
    struct Relation {
        QString caption;
        int left;
        int width;
    };
    // The position, counted from 1, is the stored number of the relation, so the order here must
    // follow DateRelation.
    const Relation relations[] = {{u"以前"_s, 120, 660},
                                  {u"上記日付のみ"_s, 780, 1320},
                                  {u"以降"_s, 2100, 660},
                                  {u"無条件"_s, 2760, 840}};
    for (size_t i = 0; i < m_date_relation_option.size(); ++i) {
        const Relation& r = relations[i];
        auto* option = new QRadioButton(r.caption, frame);
        place_twips(option, r.left, 600, r.width, 240);
        m_date_relation_option[i] = option;
        // Choosing 無条件 makes the date meaningless, so a click on any of the four decides anew
        // whether the date boxes are usable.
        connect(option, &QRadioButton::clicked, this, [this] { on_date_relation_click(); });
    }
}

void ConditionDialog::create_mode_frame() {
    auto* frame = new QGroupBox(u"ﾓｰﾄﾞ選択"_s, this);
    place_twips(frame, 3780, 1520, 1365, 600);
    m_group_box[group::mode - 1] = frame;
    m_mode_box = new_editable_combo(frame);
    place_twips(m_mode_box, 90, 230, 1185, 300);
}

void ConditionDialog::create_buttons() {
    m_cancel_button = new QPushButton(u"Cancel"_s, this);
    place_twips(m_cancel_button, 3840, 2160, 1245, 330);
    connect(m_cancel_button, &QPushButton::clicked, this, [this] { on_cancel_click(); });
    m_apply_button = new QPushButton(u"設 定"_s, this);
    place_twips(m_apply_button, 3840, 2520, 1245, 330);
    connect(m_apply_button, &QPushButton::clicked, this, [this] { on_apply_click(); });
    for (QPushButton* button : {m_cancel_button, m_apply_button})
        button->setAutoDefault(false);
    // Enter applies, as in a dialog box whose default button is 設 定 (keyPressEvent).
    m_apply_button->setDefault(true);
}

// Escape is Cancel and Enter is 設 定, wherever the focus is in the dialog; a box whose list is
// open takes these keys itself (they close the list), and a focused Cancel button takes Enter.
void ConditionDialog::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter carries the keypad modifier and must still count as Enter, and Shift is
    // tolerated too. Combinations with Ctrl, Alt or Meta go to the base class.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        ProgramWindow::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        on_cancel_click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without this test Enter would apply the conditions although the user had moved to
        // Cancel.
        if (focusWidget() == m_cancel_button)
            on_cancel_click();
        else
            on_apply_click();
        return;
    default:
        ProgramWindow::keyPressEvent(event);
    }
}

void ConditionDialog::apply_form_layout() {
    const FormLayoutRow& row = data().settings.form_layout.row(this_window);
    place_window_from_row(*this, row, controls_extent);
    // Freezes whatever size the layout row and the minimum extent gave, so the user cannot resize
    // the dialog. It must come after the placing.
    setFixedSize(size());

    setFont(layout_window_font(row, gothic, 9));
    const QFont buttons = layout_group_font(row, 1, gothic, 8);
    m_cancel_button->setFont(buttons);
    m_apply_button->setFont(buttons);
    const QFont controls = layout_group_font(row, 2, gothic, 8);
    // The date frame's title belongs to this font group, while its boxes and unit labels take
    // group 3 further down.
    for (QGroupBox* frame : m_group_box)
        frame->setFont(controls);
    for (auto* option : m_deleted_city_option)
        option->setFont(controls);
    for (auto* option : m_search_method_option)
        option->setFont(controls);
    for (auto* option : m_date_relation_option)
        option->setFont(controls);
    for (auto* option : m_search_item_option)
        option->setFont(controls);
    for (auto* check : m_city_class_box)
        check->setFont(controls);
    for (auto* label : m_band_digit_label)
        label->setFont(controls);
    for (QComboBox* combo : {m_first_band_box, m_second_band_box, m_mode_box})
        combo->setFont(controls);
    const QFont date = layout_group_font(row, 3, gothic, 11);
    for (auto* combo : m_date_box)
        combo->setFont(date);
    for (auto* label : m_date_unit_label)
        label->setFont(date);
}

void ConditionDialog::set_caption() {
    const AppData& d = data();
    const QString program = u"[ "_s + d.settings.title_short + u"]"_s;
    // With any other caller, such as the 0 left behind by on_unload, the general caption without
    // the program title is used.
    if (d.search.dialog.condition_caller == city_window)
        setWindowTitle(u"都市Code検索条件設定　"_s + program);
    else if (d.search.dialog.condition_caller == callsign_window)
        setWindowTitle(u"CALL索条件設定　"_s + program);
    else
        setWindowTitle(u"都市検索条件設定"_s);
}

// Windows that are not open are skipped. load and on_unload call this as a pair; a disable without
// the matching enable would leave both search windows dead to input.
void ConditionDialog::set_main_windows_enabled(bool enabled) {
    for (const int window : {callsign_window, city_window}) {
        if (m_session.window_loaded(window))
            m_session.set_window_enabled(window, enabled);
    }
}

void ConditionDialog::load() {
    AppData& d = data();
    SearchConditions& c = d.search.conditions;
    apply_form_layout();
    set_loaded();
    // Everything starts enabled, since the last opening may have left groups disabled for another
    // caller. The restrictions for the present caller follow at the end.
    for (int g = group::deleted_cities; g <= group::call_search_item; ++g)
        set_group_enabled(g, true);
    // A dialog opened again must not keep the mode group of its last opening.
    set_group_enabled(group::mode, true);
    set_caption();
    // Both search windows are disabled, not just the caller, because they share the conditions
    // being edited.
    set_main_windows_enabled(false);
    show();

    // The stored search methods count from 0 and the buttons from 1, hence the + 1. The other
    // option sets are numbered from 1 and pass unchanged.
    select_option(m_search_method_option, to_number(c.city_search_method) + 1);
    fill_band_combo(m_first_band_box, c.band_digit1, band_digit1_default);
    fill_band_combo(m_second_band_box, c.band_digit2, band_digit2_default);
    for (int i = 1; i <= 5; ++i)
        city_class_box(i)->setChecked(c.city_class_of(i) == 1);
    select_option(m_deleted_city_option, to_number(c.deleted_city_select));
    fill_date_boxes();
    // Remembers the date condition as it was at opening. on_apply_click compares it with the new
    // one to decide on a rebuild.
    d.search.dialog.snapshot_date = c.search_date;
    d.search.dialog.snapshot_relation = c.date_relation;
    select_option(m_search_item_option, to_number(c.call_search_item));
    fill_mode_combo();

    if (d.search.dialog.condition_caller == city_window) {
        // Must come after the controls are filled: enabling the date group looks at the relation
        // buttons to keep the date boxes off under 無条件.
        for (const int g : {group::deleted_cities, group::search_method, group::city_classes,
                            group::bands, group::date, group::mode})
            set_group_enabled(g, true);
        set_group_enabled(group::call_search_item, false);
    } else if (d.search.dialog.condition_caller == callsign_window) {
        // Reads the search item button, so select_option for that set has to have run before.
        enable_band_group_by_search_item();
        // The callsign search does not use these three. Their controls keep the stored values, so
        // applying writes the same values back.
        for (const int g : {group::deleted_cities, group::search_method, group::city_classes})
            set_group_enabled(g, false);
        for (const int g : {group::date, group::call_search_item, group::mode})
            set_group_enabled(g, true);
    }
    activateWindow();
}

// A band value outside the list (0, or above 18 in a hand-edited state file) takes its default,
// so that the box always names a band and applying stores one.
void ConditionDialog::fill_band_combo(QComboBox* combo, int16_t& band_digit, int16_t band_default) {
    combo->clear();
    const OneBased<QString>& labels = data().settings.refs.band_label;
    // Bounded by the label table as well, so a shorter table gives fewer entries.
    for (int i = 1; i <= band_count && i <= labels.size(); ++i)
        combo->addItem(labels[i], i);
    // The parameter is a reference into the shared conditions, so the correction takes effect on
    // opening and remains even if the user cancels.
    if (band_digit < 1 || band_digit > band_count)
        band_digit = band_default;
    combo->setCurrentIndex(combo->findData(static_cast<int>(band_digit), band_item_role));
}

void ConditionDialog::fill_mode_combo() {
    const AppData& d = data();
    m_mode_box->clear();
    // Always the first entry, so a choice for all modes exists even when the log contains none.
    m_mode_box->addItem(all_modes_text());
    for (int i = 1; i <= d.log.modes.mode_count; ++i)
        m_mode_box->addItem(d.log.modes.mode_list[i]);
    const QString& filter = d.search.conditions.mode_filter;
    // An empty filter is shown as all modes. A stored mode that the present log lacks is still
    // shown and can be applied again.
    show_combo_text(m_mode_box, filter.isEmpty() ? all_modes_text() : filter);
}

void ConditionDialog::set_date_boxes_enabled(bool enabled) {
    for (auto* combo : m_date_box)
        combo->setEnabled(enabled);
    for (auto* label : m_date_unit_label)
        label->setEnabled(enabled);
}

void ConditionDialog::fill_date_boxes() {
    const SearchConditions& c = data().search.conditions;
    set_date_boxes_enabled(true);
    // Today's date is passed along with the stored one. The result supplies the three lists
    // together with the values to show in them.
    const DateDisplay shown = split_search_date(c.search_date, today_text(QDate::currentDate()));
    // Pointers into the local result, valid for as long as this method runs.
    const std::array lists{&shown.year_list, &shown.month_list, &shown.day_list};
    const std::array values{shown.year, shown.month, shown.day};
    for (size_t i = 0; i < m_date_box.size(); ++i) {
        m_date_box[i]->clear();
        m_date_box[i]->addItems(*lists[i]);
        // The values are written without leading zeros, so May appears as "5". An entry spelled
        // differently would not be matched, though the text would still be shown.
        show_combo_text(m_date_box[i], QString::number(values[i]));
    }
    select_option(m_date_relation_option, to_number(c.date_relation));
    // Has to follow select_option, which sets the button it asks about; it undoes the enabling
    // above when no date applies.
    set_date_boxes_enabled(!date_relation_option(to_number(DateRelation::any_date))->isChecked());
}

void ConditionDialog::refill_day_box() {
    // The three texts are read before the day box is cleared, because clearing would lose the
    // chosen day. The new list and the day to show come back together, so both fit the same year
    // and month.
    const DayListRefill refill = refill_day_list(
        date_box(1)->currentText(), date_box(2)->currentText(), date_box(3)->currentText());
    QComboBox* day = date_box(3);
    day->clear();
    day->addItems(refill.day_list);
    show_combo_text(day, QString::number(refill.day_shown));
}

void ConditionDialog::set_group_enabled(int group_number, bool enabled) {
    // Sets the state on the controls themselves as well as on the frame. In Qt a control disabled
    // on its own stays disabled when its frame is enabled, so switching the frame alone would not
    // bring it back.
    const auto set_all = [enabled](auto& controls) {
        for (auto* control : controls)
            control->setEnabled(enabled);
    };
    // An unknown number is ignored, which keeps the index into the frames within bounds.
    if (group_number < 1 || group_number > group_count)
        return;
    group_box(group_number)->setEnabled(enabled);
    switch (group_number) {
    case group::deleted_cities:
        set_all(m_deleted_city_option);
        break;
    case group::search_method:
        set_all(m_search_method_option);
        break;
    case group::city_classes:
        set_all(m_city_class_box);
        break;
    case group::bands:
        m_first_band_box->setEnabled(enabled);
        m_second_band_box->setEnabled(enabled);
        set_all(m_band_digit_label);
        break;
    case group::date:
        set_all(m_date_relation_option);
        // Enabling leaves the date boxes as they are unless no date applies; the unit labels
        // follow the relation buttons only.
        if (!enabled || date_relation_option(to_number(DateRelation::any_date))->isChecked()) {
            for (auto* combo : m_date_box)
                combo->setEnabled(false);
        }
        break;
    case group::call_search_item:
        set_all(m_search_item_option);
        break;
    case group::mode:
        m_mode_box->setEnabled(enabled);
        break;
    default:
        break;
    }
}

// The callsign search ignores the bands when it searches by frequency.
void ConditionDialog::enable_band_group_by_search_item() {
    set_group_enabled(group::bands, !search_item_option(to_number(SearchItem::freq))->isChecked());
}

void ConditionDialog::on_search_item_click() {
    enable_band_group_by_search_item();
}

void ConditionDialog::on_date_relation_click() {
    // Unlike set_group_enabled, this also greys the unit labels, so boxes and labels change
    // together on a click.
    set_date_boxes_enabled(!date_relation_option(to_number(DateRelation::any_date))->isChecked());
}

void ConditionDialog::on_date_box_pick(int index) {
    // The length of a month depends on year and month, so picking a day needs no refill.
    if (index == 1 || index == 2)
        refill_day_box();
}

// Writes straight into the shared conditions and cannot be undone, so it belongs to applying only;
// Cancel must not reach it.
void ConditionDialog::store_controls() {
    SearchConditions& c = data().search.conditions;
    for (int i = 1; i <= 5; ++i)
        c.city_class_of(i) = city_class_box(i)->isChecked() ? 1 : 0;
    const std::array<std::pair<QComboBox*, int16_t*>, 2> bands{
        {{m_first_band_box, &c.band_digit1}, {m_second_band_box, &c.band_digit2}}};
    for (const auto& [combo, band] : bands) {
        // Looks up the text shown rather than the current index, since typed text may differ from
        // the last pick. Text that names no band leaves the stored band unchanged.
        const int entry = matching_entry(*combo);
        if (entry >= 0)
            *band = static_cast<int16_t>(combo->itemData(entry, band_item_role).toInt());
    }
    // 0 means no button is checked; the stored choice is then kept instead of being overwritten
    // with an invalid number. The sets below follow the same rule.
    if (const int16_t i = selected_option(m_deleted_city_option); i != 0)
        c.deleted_city_select = choice_of_number<DeletedCitySelect>(i);
    // Reverses the shift made in load: the second button, 都道府県検索, is stored as 1.
    if (const int16_t i = selected_option(m_search_method_option); i != 0)
        c.city_search_method = choice_of_number<CitySearchMethod>(static_cast<int16_t>(i - 1));
    if (const int16_t i = selected_option(m_date_relation_option); i != 0)
        c.date_relation = choice_of_number<DateRelation>(i);
    // Composed from the texts, so typed values count as well as picked ones, with today's date
    // passed along as in fill_date_boxes.
    c.search_date =
        compose_search_date(date_box(1)->currentText(), date_box(2)->currentText(),
                            date_box(3)->currentText(), today_text(QDate::currentDate()));
    if (const int16_t i = selected_option(m_search_item_option); i != 0)
        c.call_search_item = choice_of_number<SearchItem>(i);
    // Kept as text, so the entry for all modes is stored with its own wording rather than as an
    // empty string.
    c.mode_filter = m_mode_box->currentText();
}

void ConditionDialog::on_apply_click() {
    AppData& d = data();
    for (int g = group::deleted_cities; g <= group::call_search_item; ++g)
        set_group_enabled(g, true);
    store_controls();
    // Compares the date and relation remembered at opening with those just stored, so
    // store_controls must have run. Changes to bands, classes or mode alone do not enter this
    // test.
    if (needs_work_table_rebuild(d.search.dialog.snapshot_date, d.search.dialog.snapshot_relation,
                                 d.search.conditions.search_date,
                                 d.search.conditions.date_relation)) {
        // While this is set on_unload returns false, so the dialog cannot be closed in the middle
        // of the rebuild. It has to be reset before the close below, which would otherwise be
        // refused too.
        m_applying = true;
        ProgressFeedback feedback(d.windows, d.settings, m_session);
        set_code_data(d, feedback);
        m_applying = false;
    }
    // Set before closing, because closing activates a search window, and the city window reads the
    // flag on activation to show its hint and move the focus to the input box.
    d.search.dialog.conditions_changed = true;
    close();
}

void ConditionDialog::on_cancel_click() {
    // Tells the window that becomes active next to keep its list and focus, as no condition was
    // stored.
    data().search.dialog.conditions_changed = false;
    close();
}

bool ConditionDialog::on_unload() {
    if (m_applying)
        return false;
    // Runs on every permitted close, whether by apply, Cancel or the close box, so the search
    // windows are usable again in each case.
    set_main_windows_enabled(true);
    // Forgets the caller; whoever opens the dialog next must store its own number before load
    // runs.
    data().search.dialog.condition_caller = 0;
    return true;
}

} // namespace ruskel
