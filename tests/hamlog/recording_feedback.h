// SPDX-License-Identifier: MIT
#pragma once
// A LoadFeedback that records every call, for the reader tests.

#include "hamlog/load_feedback.h"
#include "support/print_text.h"

#include <QString>
#include <QStringList>
#include <ostream>

namespace ruskel::testing {

class RecordingFeedback : public LoadFeedback {
public:
    // Every call but yield, in order: "open:t1|t2|t3", "count:n", "close", "abort",
    // "notice:message".
    QStringList events;
    int yields = 0;

    void progress_open(const QString& text1, const QString& text2, const QString& text3) override {
        events.append(QStringLiteral("open:") + text1 + u'|' + text2 + u'|' + text3);
    }
    void progress_count(const QString& text2) override {
        events.append(QStringLiteral("count:") + text2);
    }
    void progress_close() override { events.append(QStringLiteral("close")); }
    void progress_abort() override { events.append(QStringLiteral("abort")); }
    void yield() override { ++yields; }
    void notice(const QString& message) override {
        events.append(QStringLiteral("notice:") + message);
    }

    // The running counts written, in order.
    QStringList counts() const {
        QStringList out;
        for (const QString& e : events) {
            if (e.startsWith(QStringLiteral("count:")))
                out.append(e.mid(6));
        }
        return out;
    }
    QStringList notices() const {
        QStringList out;
        for (const QString& e : events) {
            if (e.startsWith(QStringLiteral("notice:")))
                out.append(e.mid(7));
        }
        return out;
    }
};

} // namespace ruskel::testing
