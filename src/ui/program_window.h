// SPDX-License-Identifier: MIT
#pragma once
// The common base of the program's five windows (callsign search, detail, condition dialog,
// city-code search, progress): the load, activation and close handling that every window shares,
// and the rules that keep them safe under a real window manager.
//
// - Activation. A window's on_activate runs only for an activation in the program's sense:
//   the user moved to it from another of the program's own windows. Qt also activates a window
//   when a message box closes and when the user comes back from another program; those leave
//   the focus where it was. The window the focus moves to when a window of the program closes
//   is activated from that window, however the window system reports the move. on_activate runs
//   after Qt has finished delivering the activation (a queued call), never inside it, and it never
//   lets pending events run: event processing inside Qt's delivery of an activation is how a closed
//   window received events after it was freed.
// - Loading. The session creates the window and calls its load(), which ends with
//   set_loaded(); from then on the window counts as loaded (is_loaded(), and the session's
//   window_loaded(number), which the core asks through the toolkit) until it closes.
// - Closing. closeEvent asks first whether the window may close: the last of the two main
//   windows (callsign search, city-code search) asks whether to quit, and Yes ends the program;
//   then the window's on_unload, which may keep the window open. A window that closes stops
//   counting as loaded and stores its place and size in its layout row. A window
//   that closes is hidden at once and deleted later from the event loop (deleteLater), when no
//   handler of it is running any more; the session's pointer to it becomes null then. A window
//   that is kept when closed (the progress window, opened around every search) is only hidden,
//   native window and all, and the session loads the same window again the next time.
// - Buttons. Enter on a focused button presses it, as Space does.
// - Labels show plain text: what they show from the files is never taken for markup.
//   A disabled window's activation only brings forward the condition dialog or the progress
//   window that disabled it: the window manager may give the focus to a disabled window.
// - A window without a maximise button does not stay maximised or full screen, and one without
//   a minimise button does not stay minimised: some window managers offer both whatever the
//   window asks for. Such a window's layout (a fixed width, controls at fixed places) has no
//   maximised form, and the condition dialog, minimised out of sight and outside the task bar,
//   would leave the disabled main windows looking hung.
//
// - Other windows. When a window of the program loads or closes, every loaded window hears of it
//   (on_windows_changed) and brings its own controls in line; no window changes another's.
//
// Layout (places, sizes, fonts, resize rules) belongs to each window, which applies it in load;
// the base keeps the button row and runs the window's resize rule when the size changes.

#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;

class QComboBox;
class QLabel;
class QLineEdit;

namespace ruskel {

class UiSession;
struct AppData;
struct ResizeRule;

class ProgramWindow : public QWidget {
public:
    // The number of a window beyond the five designed ones (the award totals): it has no entry
    // in the window tables, so nothing of it is loaded from or stored in the layout.
    static constexpr int unnumbered = 0;

    ProgramWindow(UiSession& session, int number, Qt::WindowFlags flags);

    // The window's number in every window table (1 callsign search .. 5 progress; see
    // window_numbers.h).
    int number() const { return m_number; }
    // Whether closing only hides the window (see Closing above).
    bool kept_when_closed() const { return !testAttribute(Qt::WA_DeleteOnClose); }

    // Load handling: layout, texts, show; ends with set_loaded().
    virtual void load() = 0;
    // Whether the load handling has finished and the window has not closed since.
    bool is_loaded() const { return m_loaded; }
    // Activation handling in the program's sense (see above): the window's activate(), once at a
    // time. Tests and the windows may call it directly; it does nothing until the window is
    // loaded.
    void on_activate();
    // Closes a window that is kept when closed: the close handling runs as for close(), and
    // the window is hidden with its native window kept. close() would destroy that, so that
    // every later load created, mapped, unmapped and destroyed a new one.
    void close_and_keep();
    // form_setting(-number): the window's place and size into its row of the layout table. The
    // window stores it when it closes; the termination routine asks every open window first.
    void store_layout();
    // Another window of the program loaded or closed.
    virtual void on_windows_changed() {}

    // The button row below the result list, left to right.
    const std::vector<QPushButton*>& buttons() const { return m_buttons; }

    // Whether an activation that comes from the window `from` (the window that had the focus
    // before; null when it was none of the program's, or another program's) is an activation in
    // the program's sense for this window.
    bool activation_from_program_window(const QWindow* from) const;

    // Where the client area lies within the frame, as last seen in the normal state: the window
    // manager may draw a maximised window without its border, so the offset seen then does not
    // give back the frame's normal place.
    QPoint normal_frame_offset() const { return m_normal_frame_offset; }

protected:
    AppData& data();

    // The load handling has finished: the window counts as loaded.
    void set_loaded();
    // What the activation does for this window.
    virtual void activate() = 0;
    // Whether the window's activation is running.
    bool is_activating() const { return m_activating; }
    // What closing does for this window beyond what every window does. Returns false when the
    // window stays open.
    virtual bool on_unload() { return true; }
    // For the two main windows: the question the last of them asks when it closes.
    virtual QString last_window_quit_question() const { return {}; }
    // A button of the row, at left and top with the given width (twips), calling on_click.
    QPushButton* add_button(const QString& caption, int left, int top, int width,
                            const std::function<void()>& on_click);
    // The resize rule of a main window: the list stretched, the button row below it.
    void fit_list_and_buttons(QWidget* list, const ResizeRule& rule);
    // Applies the window's resize rule; the base runs it on every change of size.
    virtual void fit_to_size() {}
    // Makes closing only hide the window, to be loaded again later (see Closing above).
    void keep_when_closed();
    // Whether the user may close the window with its close box; the progress window belongs to
    // the operation that opened it and refuses.
    virtual bool user_may_close() const { return true; }

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    UiSession& m_session;

private:
    // Whether the window has an entry in the window tables (1..window_count).
    bool numbered() const;
    void on_window_activate();
    void bring_forward_the_disabling_window();
    // Whether the window may close now: the quit question, then the window's on_unload.
    bool unload();
    void set_loaded_flag(bool loaded);

    const int m_number;
    QPoint m_normal_frame_offset;
    bool m_loaded = false;
    bool m_activating = false;
    std::vector<QPushButton*> m_buttons;
};

// An editable combo box keeps what is typed as typed: no completion with the first entry that
// starts with it (the year 20 would become 2026, the mode FT become FT8, the band 14 select
// 144MHz), and typed text never becomes an entry of the list.
void make_typed_text_stay(QComboBox& box);

// Gives a text box the focus as the program does after a search, the dialog or a change of
// method: the whole text selected, so that what the user types next replaces it.
void focus_with_text_selected(QLineEdit& box);

// Sets a label's text; when the label is too small to show all of it (a long remark, a wide
// font from RUSKEL.CFG), the whole text is its tooltip.
void set_label_text_with_tooltip_when_cut(QLabel& label, const QString& text);

} // namespace ruskel
