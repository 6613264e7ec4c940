// SPDX-License-Identifier: MIT
#pragma once
// The toolkit's own texts (the standard buttons of message boxes, the context menu of every text
// box) in Japanese, as the rest of the interface is, whatever the locale of the desktop.

#include <QCoreApplication>

namespace ruskel {

// Loads Qt's Japanese translations (qtbase_ja, from Debian's qt6-translations-l10n) into app.
// False when they are not installed; the toolkit's texts then stay English and nothing else
// changes.
bool install_toolkit_translations(QCoreApplication& app);

} // namespace ruskel
