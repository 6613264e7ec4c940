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
//   set_loaded(); from then on form_loaded(number) is 1.
// - Closing. closeEvent runs the window's on_unload, which may keep the window open. A window
//   that closes is hidden at once and deleted later from the event loop (deleteLater), when no
//   handler of it is running any more; the session's pointer to it becomes null then. A window
//   that is kept when closed (the progress window, opened around every search) is only hidden,
//   and the session loads the same window again the next time.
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
// Layout (places, sizes, fonts, resize rules) belongs to each window, which applies it in
// load. Storing the place on close is the same for every window: the base's
// store_layout, which each window calls from on_unload.

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace ruskel {

class UiSession;
struct AppData;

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
    // Activation handling in the program's sense (see above). Tests and the windows may call
    // it directly; it does nothing until the window is loaded.
    virtual void on_activate() = 0;
    // Close handling. Returns false when the window stays open.
    virtual bool on_unload() = 0;
    // form_setting(-number): the window's place and size into its row of the layout table. The
    // window calls it from on_unload; the termination routine asks every open window first.
    void store_layout();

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

    // form_activating(number) = 0, form_loaded(number) = 1: the load handling has finished.
    void set_loaded();
    // Makes closing only hide the window, to be loaded again later (see Closing above).
    void keep_when_closed();
    // Whether the user may close the window with its close box; the progress window belongs to
    // the operation that opened it and refuses.
    virtual bool user_may_close() const { return true; }

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    UiSession& m_session;

private:
    // Whether the window has an entry in the window tables (1..window_count).
    bool numbered() const;
    void on_window_activate();
    void bring_forward_the_disabling_window();

    const int m_number;
    QPoint m_normal_frame_offset;
};

// An editable combo box keeps what is typed as typed: no completion with the first entry that
// starts with it (the year 20 would become 2026, the mode FT become FT8, the band 14 select
// 144MHz), and typed text never becomes an entry of the list.
void make_typed_text_stay(QComboBox& box);

// Gives a text box the focus as the program does after a search, the dialog or a change of
// method: the whole text selected, so that what the user types next replaces it.
void focus_with_text_selected(QLineEdit& box);

} // namespace ruskel
