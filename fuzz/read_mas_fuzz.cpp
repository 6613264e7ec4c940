// SPDX-License-Identifier: MIT
// read_mas on any bytes, as HAMLOG.MAS or HAMLOG.MST and with small capacities: it ends with
// master columns whose kind lists point at accepted entries, or with one of its numbered
// messages.
#include "fuzz_input.h"
#include "hamlog/loaders.h"
#include "hamlog/recording_feedback.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ruskel::fuzz::FuzzInput input(data, size);
    const bool mst = input.byte() & 1;
    ruskel::Capacities capacities;
    for (int k = 1; k <= 6; ++k)
        capacities.list_capacity(k) = static_cast<int16_t>(1 + input.byte() % 8);
    capacities.city_capacity = capacities.list_capacity(1) + capacities.list_capacity(2) +
                               capacities.list_capacity(3) + capacities.list_capacity(4);
    const QString path = ruskel::fuzz::as_file(
        mst ? QStringLiteral("HAMLOG.MST") : QStringLiteral("HAMLOG.MAS"), input.rest());
    ruskel::MasterTable master;
    ruskel::OneBased<QString> status;
    ruskel::testing::RecordingFeedback feedback;
    const ruskel::Result<> result = ruskel::read_mas(path, capacities, master, status, feedback);
    if (result.ok()) {
        if (master.city_count > capacities.city_capacity || master.city_count > status.size())
            std::abort();
        for (int g = 1; g <= 6; ++g) {
            for (int16_t k = 1; k <= master.kind_count(g); ++k) {
                const int16_t i = master.kind_list(g)[k];
                if (i < 1 || i > master.city_count || master.city_pref[i] < 1 ||
                    master.city_pref[i] > 47)
                    std::abort();
            }
        }
    } else if (!result.message().contains(QStringLiteral("(02"))) {
        std::abort();
    }
    return 0;
}
