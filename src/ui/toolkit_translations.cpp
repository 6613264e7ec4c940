// SPDX-License-Identifier: MIT
#include "ui/toolkit_translations.h"

#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace ruskel {

bool install_toolkit_translations(QCoreApplication& app) {
    // Parented to the application, so the translator lives as long as the texts it gives.
    auto* translator = new QTranslator(&app);
    if (!translator->load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ruskel
