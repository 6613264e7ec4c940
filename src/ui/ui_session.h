// SPDX-License-Identifier: MIT
#pragma once
// The Qt side of the program: implements the toolkit boundary with Qt and owns the windows
// Form1 .. Form5 by their numbers. Window tests subclass it to answer the message boxes and to
// see the end of the process.

#include "app/app_data.h"
#include "app/toolkit.h"

#include <QPointer>
#include <QWidget>

namespace ruskel {

class Form1;
class Form2;
class Form5;

class UiSession : public Toolkit {
public:
    explicit UiSession(AppData& data);
    ~UiSession() override;
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    AppData& data() { return m_data; }

    // Toolkit
    BoxAnswer message_box(const QString& text, BoxButtons buttons, bool exclamation,
                          const QString& caption) override;
    void yield() override;
    [[noreturn]] void end_process(int exit_code) override;
    bool window_enabled(int window) override;
    void set_window_enabled(int window, bool enabled) override;
    void load_window(int window) override;
    void close_window(int window) override;
    void store_window_layout(int window) override;
    void set_progress_caption(const QString& caption) override;
    void set_progress_label(int label, const QString& text) override;
    void focus_keyword_box() override;

    // The loaded windows; null when the window is not loaded.
    // (Defined with the window classes, so that this header needs only their names.)
    Form1* form1() const;
    Form2* form2() const;
    Form5* form5() const;
    QWidget* window(int number) const;
    // Whether the program has the window at all: the search-condition dialog and the city-code
    // window are not part of it yet, and the buttons that open them stay disabled.
    static bool window_available(int number);

private:
    AppData& m_data;
    QPointer<Form1> m_form1;
    QPointer<Form2> m_form2;
    QPointer<Form5> m_form5;
};

} // namespace ruskel
