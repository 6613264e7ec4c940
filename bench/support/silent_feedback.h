// SPDX-License-Identifier: MIT
#pragma once
// The loaders' feedback for the benchmarks: no progress window, no notice, no yielding, so
// that only the work itself is timed.

#include "hamlog/load_feedback.h"

namespace ruskel::bench {

class SilentFeedback : public LoadFeedback {
public:
    void progress_open(const QString&, const QString&, const QString&) override {}
    void progress_count(const QString&) override {}
    void progress_close() override {}
    void progress_abort() override {}
    void yield() override {}
    void notice(const QString&) override {}
};

} // namespace ruskel::bench
