// SPDX-License-Identifier: MIT
#pragma once
// The program keeps its Windows font names ("ＭＳ ゴシック", "ＭＳ 明朝", "Terminal", ...);
// they are mapped once at start-up to installed fonts with the same character widths.

#include <QFont>
#include <QString>
#include <thread>

namespace ruskel {

// Registers the substitutions of the built-in font names. Safe to call more than once.
void install_font_substitutions();

// The font of a control: its name as the program knows it, size in points.
QFont program_font(const QString& name, double points);

// Reads the system's font configuration (the configuration files and the font caches) on a
// thread of its own while the first window is made (the settings read, the window built and
// shown), instead of at that window's first paint, which would wait for it. The toolkit then
// finds the configuration read; asked before it is, it reads it itself. Made after the
// application object, which reads no fonts; joins the thread when destroyed. Without a thread
// to spare, nothing is read early.
class EarlyFontConfiguration {
public:
    EarlyFontConfiguration();
    ~EarlyFontConfiguration();
    EarlyFontConfiguration(const EarlyFontConfiguration&) = delete;
    EarlyFontConfiguration& operator=(const EarlyFontConfiguration&) = delete;

private:
    std::thread m_thread;
};

} // namespace ruskel
