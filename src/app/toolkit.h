// SPDX-License-Identifier: MIT
#pragma once
// Everything the core needs from the window system. ui/ implements it with Qt; tests replace
// it with a scripted fake that records every box and answers it.

#include "settings/window_numbers.h"

#include <QString>

namespace ruskel {

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // A modal message box. Enter answers the first button (OK, Yes), Escape the second.
    virtual BoxAnswer message_box(const QString& text, BoxButtons buttons, bool exclamation,
                                  const QString& caption) = 0;
    // Lets pending window events run.
    virtual void yield() = 0;
    // Ends the process at once. A test's fake records the call and unwinds (it throws), so
    // the caller must treat this call as not returning.
    [[noreturn]] virtual void end_process(int exit_code) = 0;

    // Windows by number: 1 Form1 callsign search, 2 Form2 QSO detail, 3 Form3 conditions,
    // 4 Form4 city-code search, 5 Form5 progress.
    // Whether the window is loaded: its load handling has run and it has not closed since.
    virtual bool window_loaded(int window) const = 0;
    virtual bool window_enabled(int window) = 0;
    virtual void set_window_enabled(int window, bool enabled) = 0;
    // The guard of the progress window over the other windows while an operation runs: the
    // first disables the window, the second gives it the enabled state it is to have again.
    // A toolkit may leave the window's look alone meanwhile (the program's windows are painted
    // once, when the operation is done, instead of greyed and back again).
    virtual void hold_window_input(int window) { set_window_enabled(window, false); }
    virtual void release_window_input(int window, bool enabled) {
        set_window_enabled(window, enabled);
    }
    // Loads (creates and shows) the window; its load handling runs. Nothing when it is loaded.
    virtual void load_window(int window) = 0;
    // Closes the window; its close handling runs. Nothing when it is not loaded.
    virtual void close_window(int window) = 0;
    // Stores the loaded window's place and size into its row of the layout table, as its close
    // handling does. Nothing when it is not loaded.
    virtual void store_window_layout(int window) = 0;

    // The progress window's caption and labels 1..3.
    virtual void set_progress_caption(const QString& caption) = 0;
    virtual void set_progress_label(int label, const QString& text) = 0;

    // Puts the input focus in the callsign window's keyword box.
    virtual void focus_keyword_box() = 0;
};

} // namespace ruskel
