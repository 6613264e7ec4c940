// SPDX-License-Identifier: MIT
#pragma once
// What a loader needs from its caller while it reads: the progress window and the one
// non-fatal message box. The program passes the progress-window driver; ruskel-query passes
// a silent one that writes notices to standard error; tests record every call.

#include <QString>

namespace ruskel {

class LoadFeedback {
public:
    virtual ~LoadFeedback() = default;
    // Opens the progress window, or re-titles it when it is already open.
    virtual void progress_open(const QString& text1, const QString& text2,
                               const QString& text3) = 0;
    // Writes the running count into the progress window's middle label.
    virtual void progress_count(const QString& text2) = 0;
    // Closes the progress window and restores the other windows.
    virtual void progress_close() = 0;
    // Closes the progress window directly before a fatal report (remarks and master readers).
    virtual void progress_abort() = 0;
    // Lets pending window events run so that the progress window stays painted.
    virtual void yield() = 0;
    // A message that the program shows with an OK button and then goes on (the mode-list
    // limit).
    virtual void notice(const QString& message) = 0;
};

} // namespace ruskel
