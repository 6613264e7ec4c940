// SPDX-License-Identifier: MIT
#pragma once
// The part of start-up that the program and ruskel-query share: the defaults, the configuration
// path, RUSKEL.CFG, RUSKEL.INI, the capacities with the tables and the existence checks, then
// the three HAMLOG files and the city-code work table. What differs between the two callers
// (how a fatal condition ends, the first-run notice, the progress window) comes through
// LoadSteps.

#include "app/app_data.h"
#include "app/end_proc.h"
#include "hamlog/load_feedback.h"
#include "text/result.h"

#include <QString>
#include <cstdint>

namespace ruskel {

class ReadAhead;

class LoadSteps {
public:
    virtual ~LoadSteps() = default;
    // A fatal condition: its numbered message and the end_proc mode it ends with. The program
    // ends here; ruskel-query reports it, and the sequence stops.
    virtual void fail(const Failure& failure, EndMode mode) = 0;
    // Between the existence checks and the first reader (the first-run notice). False stops
    // the sequence.
    virtual bool may_load(AppData& data) = 0;
    // Before each reader, so that the windows repaint.
    virtual void yield() = 0;
    // The progress window of the readers.
    virtual LoadFeedback& feedback() = 0;
    // Whether the sequence ends with the city-code work table. The program always builds it;
    // a query that prints nothing of it leaves it out.
    virtual bool builds_work_table() const { return true; }
    // Whether the texts of HAMLOG.DBR are kept. The program always keeps them; a query that
    // prints none of them has the file checked as it would be read, and keeps nothing of it.
    virtual bool keeps_remarks() const { return true; }
    // The same files loaded ahead on another thread, whose steps the sequence takes instead of
    // running them; none by default.
    virtual ReadAhead* read_ahead() { return nullptr; }
};

// cfg_path: the configuration file the command line names; empty for RUSKEL.CFG in
// working_dir. Returns true when every table is loaded (the work table when steps builds it);
// false when steps stopped it.
bool run_load_sequence(AppData& data, const QString& working_dir, const QString& cfg_path,
                       LoadSteps& steps);

// The city-code work table, the last table built at start-up (after the master, before the
// callsign window).
void build_city_work_table(AppData& data, LoadSteps& steps);

} // namespace ruskel
