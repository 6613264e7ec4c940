// SPDX-License-Identifier: MIT
// The toolkit's texts are Japanese whatever the locale: CTest runs these cases under LANG=C and
// LANG=ja_JP.UTF-8 too.
#include "ui/toolkit_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

class ToolkitTranslations : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(install_toolkit_translations(*QCoreApplication::instance()));
    }
};

TEST_F(ToolkitTranslations, MessageBoxButtonsReadJapanese) {
    QMessageBox box(QMessageBox::Question, u"RUSKEL"_s, u"終了しますか？"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(u"はい"_s))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(u"いいえ"_s));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(u"キャンセル"_s));
}

TEST_F(ToolkitTranslations, TheContextMenuOfATextBoxReadsJapanese) {
    QLineEdit box;
    box.setText(u"JA1ABC"_s);
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text());
    ASSERT_FALSE(texts.isEmpty());
    // "元に戻す(&U)\tCtrl+Z": the name of the action, before its shortcut, is Japanese.
    for (const QString& text : texts) {
        const QString name = text.section(u'\t', 0, 0);
        EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar c) {
            return c.unicode() >= 0x3000;
        })) << text.toStdString();
    }
    EXPECT_FALSE(texts.contains(u"&Undo\tCtrl+Z"_s));
}

} // namespace
} // namespace ruskel
