// SPDX-License-Identifier: MIT
#include "support/fake_toolkit.h"

using namespace Qt::StringLiterals;

namespace ruskel::testing {

BoxAnswer ScriptedBoxes::answer(const QString& text, BoxButtons buttons, bool exclamation,
                                const QString& caption) {
    boxes.push_back({text, buttons, exclamation, caption});
    if (answers.empty())
        return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    const BoxAnswer next = answers.front();
    answers.pop_front();
    return next;
}

BoxAnswer FakeToolkit::message_box(const QString& text, BoxButtons buttons, bool exclamation,
                                   const QString& caption) {
    m_events.append(u"box"_s);
    return m_boxes.answer(text, buttons, exclamation, caption);
}

void FakeToolkit::yield() {
    ++m_yields;
    if (on_yield)
        on_yield();
}

void FakeToolkit::end_process(int exit_code) {
    m_exit_code = exit_code;
    m_events.append(u"end "_s + QString::number(exit_code));
    throw ProcessEnded{exit_code};
}

bool FakeToolkit::window_enabled(int window) {
    return m_enabled[index(window)];
}

void FakeToolkit::set_window_enabled(int window, bool enabled) {
    m_enabled[index(window)] = enabled;
    m_events.append(u"enable %1 %2"_s.arg(window).arg(enabled ? 1 : 0));
}

void FakeToolkit::load_window(int window) {
    if (m_loaded[index(window)])
        return;
    m_loaded[index(window)] = true;
    m_enabled[index(window)] = true;
    ++m_load_count[index(window)];
    if (window == 5) {
        // A freshly loaded progress window shows its design texts, which are empty here.
        m_caption.clear();
        m_labels = {};
    }
    m_events.append(u"load "_s + QString::number(window));
}

void FakeToolkit::close_window(int window) {
    if (!m_loaded[index(window)])
        return;
    m_loaded[index(window)] = false;
    m_events.append(u"close "_s + QString::number(window));
}

void FakeToolkit::store_window_layout(int window) {
    if (!m_loaded[index(window)])
        return;
    const std::optional<WindowPlace>& place = m_places[index(window)];
    if (m_data && place) {
        FormLayoutRow& row = m_data->settings.form_layout.row(window);
        row.top = place->top;
        row.left = place->left;
        row.height = place->height;
        row.width = place->width;
    }
    m_events.append(u"store "_s + QString::number(window));
}

void FakeToolkit::set_progress_caption(const QString& caption) {
    m_caption = caption;
}

void FakeToolkit::set_progress_label(int label, const QString& text) {
    m_labels[static_cast<size_t>(label - 1)] = text;
    if (label == 2)
        m_label2_history.append(text);
}

void FakeToolkit::focus_keyword_box() {
    ++m_focus_requests;
}

void FakeToolkit::preset_window(int window, bool loaded, bool enabled) {
    m_loaded[index(window)] = loaded;
    m_enabled[index(window)] = enabled;
}

} // namespace ruskel::testing
