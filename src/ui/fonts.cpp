// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <system_error>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

// IPAGothic gives every full-width character exactly two half-width columns at every size,
// which the fixed-column result lists rely on; its proportional sibling would not.
const QString gothic_family = u"IPAGothic"_s;
const QString mincho_family = u"IPAMincho"_s;

struct Substitution {
    QString name;
    QStringList families;
};

const QList<Substitution>& substitutions() {
    static const QList<Substitution> table{
        {u"ＭＳ ゴシック"_s, {gothic_family}},
        {u"ＭＳ Ｐゴシック"_s, {gothic_family}},
        {u"Terminal"_s, {gothic_family}},
        {u"ＭＳ 明朝"_s, {mincho_family, gothic_family}},
        {u"ＭＳ Ｐ明朝"_s, {mincho_family, gothic_family}},
    };
    return table;
}

bool is_mincho_name(const QString& name) {
    return name.contains(u"明朝"_s);
}

} // namespace

void install_font_substitutions() {
    static bool installed = false;
    if (installed)
        return;
    for (const Substitution& s : substitutions())
        QFont::insertSubstitutions(s.name, s.families);
    installed = true;
}

QFont program_font(const QString& name, double points) {
    install_font_substitutions();
    // A name the configuration added and this system lacks still gets a font that keeps the
    // columns: the mincho for mincho names, the fixed-pitch gothic otherwise. The substitutes
    // are asked first: asking the font database goes to fontconfig every time, which costs more
    // than a small window's whole load.
    if (!name.isEmpty() && QFont::substitutes(name).isEmpty() && !QFontDatabase::hasFamily(name))
        QFont::insertSubstitution(name, is_mincho_name(name) ? mincho_family : gothic_family);
    QFont font(name.isEmpty() ? gothic_family : name);
    if (points > 0.0)
        font.setPointSizeF(points);
    return font;
}

EarlyFontConfiguration::EarlyFontConfiguration() {
    try {
        m_thread = std::thread([] { (void)FcInit(); });
    } catch (const std::system_error&) {
        // The toolkit reads the configuration when it first needs it, as without this.
    }
}

EarlyFontConfiguration::~EarlyFontConfiguration() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace ruskel
