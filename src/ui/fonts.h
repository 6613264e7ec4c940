// SPDX-License-Identifier: MIT
#pragma once
// The program keeps its Windows font names ("ＭＳ ゴシック", "ＭＳ 明朝", "Terminal", ...);
// they are mapped once at start-up to installed fonts with the same character widths.

#include <QFont>
#include <QString>

namespace ruskel {

// Registers the substitutions of the built-in font names. Safe to call more than once.
void install_font_substitutions();

// The font of a control: its name as the program knows it, size in points.
QFont program_font(const QString& name, double points);

} // namespace ruskel
