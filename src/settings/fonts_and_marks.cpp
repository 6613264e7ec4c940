// SPDX-License-Identifier: MIT
#include "settings/fonts_and_marks.h"

using namespace Qt::StringLiterals;

namespace ruskel {

FontList built_in_fonts() {
    // Full-width ＭＳ followed by one half-width blank.
    const std::array names = {
        u"Terminal"_s, u"ＭＳ Ｐゴシック"_s, u"ＭＳ Ｐ明朝"_s, u"ＭＳ ゴシック"_s, u"ＭＳ 明朝"_s,
    };
    FontList fonts;
    for (size_t i = 0; i < names.size(); ++i)
        fonts.names[i] = names[i];
    fonts.font_count = static_cast<int16_t>(names.size());
    return fonts;
}

StatusMarks default_status_marks() {
    return StatusMarks{u"×□■◇"_s, u"×○●◇"_s};
}

} // namespace ruskel
