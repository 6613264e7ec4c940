// SPDX-License-Identifier: MIT
// The program's icon and the desktop entry name, as the toolkit hands them to the desktop.
#include "app_identity.h"

#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using ruskel::testing::TempFolder;

// Each test chooses the icon themes the program finds; the toolkit's own come back afterwards.
class ProgramIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        m_search_paths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(m_search_paths);
        QIcon::setThemeName(m_theme);
    }

    // A "hicolor" theme in the folder whose only icon, under the program's name, is a plain
    // square of the colour.
    static void make_theme_with_program_icon(const TempFolder& themes, const char* colour) {
        ASSERT_TRUE(QDir(themes.path()).mkpath(QStringLiteral("hicolor/scalable/apps")));
        themes.write(QStringLiteral("hicolor/index.theme"),
                     "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                     "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        const QByteArray square =
            QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                       "<rect width=\"64\" height=\"64\" fill=\"") +
            colour + "\"/></svg>";
        themes.write(QStringLiteral("hicolor/scalable/apps/") + ruskel::app_id() +
                         QStringLiteral(".svg"),
                     square);
    }

    // How many pixels of the image are not fully transparent.
    static int drawn_pixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        return count;
    }

private:
    QStringList m_search_paths;
    QString m_theme;
};

TEST_F(ProgramIdentity, TheDesktopFileNameIsTheNameOfTheProgramsDesktopEntry) {
    ruskel::set_application_identity();
    const QString name = QGuiApplication::desktopFileName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.endsWith(QStringLiteral(".desktop")));
    const QString entry =
        QString::fromUtf8(RUSKEL_DESKTOP_ENTRY_DIR) + u'/' + name + QStringLiteral(".desktop");
    EXPECT_TRUE(QFile::exists(entry)) << entry.toStdString();
}

// With no theme holding the icon (as under a bare window manager, or before the icon caches are
// refreshed) the windows still show the program's drawing; it needs Qt's SVG plugins.
TEST_F(ProgramIdentity, WithoutAThemeIconEveryWindowShowsTheBuiltInDrawing) {
    const TempFolder no_themes;
    QIcon::setThemeSearchPaths({no_themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    ruskel::set_application_identity();

    const QWidget window; // sets no icon of its own
    const QIcon icon = window.windowIcon();
    EXPECT_TRUE(icon.name().isEmpty()) << "came from a theme: " << icon.name().toStdString();
    for (const int size : {16, 32, 48, 128}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_FALSE(image.isNull()) << "no " << size << " px image: are Qt's SVG plugins there?";
        EXPECT_EQ(image.width(), size);
        // The drawing fills most of its square, not a few stray pixels.
        EXPECT_GT(drawn_pixels(image), size * size / 2) << size << " px";
    }
}

// The built-in drawing is made of pixels drawn at build time; they must be the SVG's own, at
// every size a window hands the window manager, in their colours and their transparency.
TEST_F(ProgramIdentity, TheBuiltInDrawingIsTheSvgDrawnAtEachWindowIconSize) {
    const TempFolder no_themes;
    QIcon::setThemeSearchPaths({no_themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon icon = ruskel::program_icon();
    const QIcon svg(QStringLiteral(RUSKEL_ICON_SVG));

    const QList<QSize> sizes{{16, 16}, {32, 32}, {64, 64}, {128, 128}};
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        const QImage built_in =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn =
            svg.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(drawn.size(), size) << "are Qt's SVG plugins there?";
        EXPECT_EQ(built_in, drawn) << size.width() << " px";
    }
}

TEST_F(ProgramIdentity, TheIconThemesIconOfTheProgramsNameComesFirst) {
    const TempFolder themes;
    make_theme_with_program_icon(themes, "#ff0000");
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    ruskel::set_application_identity();

    const QWidget window;
    const QIcon icon = window.windowIcon();
    EXPECT_EQ(icon.name(), ruskel::app_id());
    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(16, 16)), QColor(Qt::red));
}

} // namespace
