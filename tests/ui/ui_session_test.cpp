// SPDX-License-Identifier: MIT
// The Qt side of the toolkit boundary: message boxes answered from the keyboard, and the
// progress window driven through it.
#include "ui/ui_session.h"

#include "ui_test_session.h"

#include "app/progress.h"
#include "app/startup.h"
#include "ui/callsign_window.h"
#include "ui/city_code_window.h"
#include "ui/condition_dialog.h"
#include "ui/progress_window.h"
#include "ui/twips.h"
#include "ui/window_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Runs check on the modal box as soon as it is up, then presses key in it.
void when_box_is_up(const std::function<void(QMessageBox&)>& check, Qt::Key key) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        check(*box);
        press_key(box, key);
    });
    timer->start();
}

class UiSessionTest : public ::testing::Test {
protected:
    UiSessionTest() { set_titles(data.settings); }
    AppData data;
    UiSession session{data};
};

TEST_F(UiSessionTest, EnterAnswersTheFirstButtonAndEscapeTheSecond) {
    struct Case {
        BoxButtons buttons;
        Qt::Key key;
        BoxAnswer answer;
    };
    const std::vector<Case> cases{
        {BoxButtons::Ok, Qt::Key_Return, BoxAnswer::Ok},
        {BoxButtons::Ok, Qt::Key_Escape, BoxAnswer::Ok},
        {BoxButtons::OkCancel, Qt::Key_Return, BoxAnswer::Ok},
        {BoxButtons::OkCancel, Qt::Key_Escape, BoxAnswer::Cancel},
        {BoxButtons::YesNo, Qt::Key_Return, BoxAnswer::Yes},
        {BoxButtons::YesNo, Qt::Key_Escape, BoxAnswer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + (c.key == Qt::Key_Escape));
        when_box_is_up([](QMessageBox&) {}, c.key);
        EXPECT_EQ(session.message_box(u"終了しますか？(102)"_s, c.buttons, false,
                                      data.settings.title_short),
                  c.answer);
    }
}

TEST_F(UiSessionTest, BoxShowsCaptionIconAndTextWithItsLineBreaks) {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    when_box_is_up(
        [&](QMessageBox& box) {
            caption = box.windowTitle();
            text = box.text();
            icon = box.icon();
        },
        Qt::Key_Return);
    session.message_box(u" Ruskel Browser はすでに開かれています。\r\n2"_s, BoxButtons::Ok, true,
                        data.settings.title_long);
    EXPECT_EQ(caption, data.settings.title_long);
    EXPECT_EQ(text, u" Ruskel Browser はすでに開かれています。\n2"_s);
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST_F(UiSessionTest, BoxIsWideEnoughForItsWholeCaption) {
    struct Case {
        QString text;
        QString caption;
    };
    const Case cases[] = {
        {u"終了しますか？(102)"_s, data.settings.title_short},
        {u"(5)"_s, data.settings.title_long},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        int width = 0;
        int needed = 0;
        when_box_is_up(
            [&](QMessageBox& box) {
                width = box.width();
                needed = caption_width_needed(c.caption, box);
            },
            Qt::Key_Return);
        session.message_box(c.text, BoxButtons::YesNo, false, c.caption);
        EXPECT_GT(needed, 0);
        EXPECT_GE(width, needed);
    }
}

TEST_F(UiSessionTest, ProgressWindowOpensWhereItsLayoutRowSaysAndRemembersItsTexts) {
    data.settings.form_layout.row(5).top = 2835;
    data.settings.form_layout.row(5).left = 2190;
    disp_progress(data.windows, data.settings, session, ProgressMode::open,
                  u"HAMLOG.DBS\r\nを読込中です。"_s, u"0"_s, u" /  12"_s);
    const QPointer<ProgressWindow> form = session.progress();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(session.window_loaded(5));
    EXPECT_EQ(form->windowTitle(), data.settings.title_long);
    EXPECT_EQ(form->task_label()->text(), u"HAMLOG.DBS\nを読込中です。"_s);
    EXPECT_TRUE(form->task_label()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(form->count_label()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form->total_label()->alignment() & Qt::AlignLeft);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    const double dpi = logical_dpi(form);
    EXPECT_EQ(form->pos(), QPoint(twips_to_pixels(2190, dpi), twips_to_pixels(2835, dpi)));
    // Every label lies inside the window.
    for (QLabel* label : {form->task_label(), form->count_label(), form->total_label()})
        EXPECT_TRUE(form->rect().contains(label->geometry())) << label->text().toStdString();

    // The activation remembers the texts and puts them back on a later activation.
    form->on_activate();
    EXPECT_EQ(data.windows.progress.progress_text1, u"HAMLOG.DBS\nを読込中です。"_s);
    EXPECT_EQ(data.windows.progress.progress_text3, u" /  12"_s);
    form->task_label()->setText(u"other"_s);
    form->on_activate();
    EXPECT_EQ(form->task_label()->text(), u"HAMLOG.DBS\nを読込中です。"_s);

    disp_progress(data.windows, data.settings, session, ProgressMode::close, {}, {}, {});
    EXPECT_FALSE(session.window_loaded(5));
    EXPECT_TRUE(data.windows.progress.progress_text1.isEmpty());
    // Closed, and deleted once pending events have run.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST_F(UiSessionTest, TheProgressWindowIsHiddenWhenClosedAndShownAgainForTheNextOperation) {
    disp_progress(data.windows, data.settings, session, ProgressMode::open, u"first"_s, u"0"_s,
                  u" /  12"_s);
    const QPointer<ProgressWindow> first = session.progress();
    ASSERT_NE(first, nullptr);
    disp_progress(data.windows, data.settings, session, ProgressMode::close, {}, {}, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull()) << "kept for the next operation";
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(session.window_loaded(5));

    disp_progress(data.windows, data.settings, session, ProgressMode::open, u"second"_s, QString(),
                  QString());
    EXPECT_EQ(session.progress(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(session.window_loaded(5));
    EXPECT_EQ(first->task_label()->text(), u"second"_s);
    EXPECT_EQ(first->count_label()->text(), QString());
    EXPECT_EQ(first->windowTitle(), data.settings.title_long);
    disp_progress(data.windows, data.settings, session, ProgressMode::close, {}, {}, {});
    EXPECT_FALSE(session.window_loaded(5));
}

// Records the text a label has each time it is painted.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel& label) : m_label(label) { label.installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_label && event->type() == QEvent::Paint)
            texts.append(m_label.text());
        return false;
    }

private:
    QLabel& m_label;
};

// The running count is set far more often than the window is painted; whenever window events
// run (a yield, a message box, the window shown again) the count painted is the last one set.
TEST_F(UiSessionTest, TheProgressWindowPaintsTheLastCountSet) {
    disp_progress(data.windows, data.settings, session, ProgressMode::open, u"task"_s, u"0"_s,
                  u" /  300"_s);
    ProgressWindow* form = session.progress();
    ASSERT_NE(form, nullptr);
    QLabel& count = *form->count_label();
    PaintedTexts painted(count);
    const auto last_painted = [&painted] {
        return painted.texts.isEmpty() ? u"(not painted)"_s : painted.texts.last();
    };

    session.set_progress_label(2, u"100"_s);
    session.set_progress_label(2, u"200"_s);
    session.yield();
    EXPECT_EQ(last_painted(), u"200"_s);

    session.set_progress_label(2, u"250"_s);
    QString painted_under_the_box;
    when_box_is_up([&](QMessageBox&) { painted_under_the_box = last_painted(); }, Qt::Key_Return);
    session.message_box(u"notice"_s, BoxButtons::Ok, false, u"caption"_s);
    EXPECT_EQ(painted_under_the_box, u"250"_s);

    session.set_progress_label(2, u"300"_s);
    session.close_window(5);
    session.load_window(5);
    session.yield();
    EXPECT_EQ(last_painted(), u"300"_s);
    EXPECT_EQ(form->count_label()->text(), u"300"_s);
    session.close_window(5);
}

TEST_F(UiSessionTest, ProgressWindowTakesTheFontsOfItsLayoutRow) {
    FormLayoutRow& row = data.settings.form_layout.row(5);
    row.group_font(1) = u"ＭＳ 明朝"_s;
    row.group_size(1) = 12;
    row.group_font(2) = u"ＭＳ ゴシック"_s;
    row.group_size(2) = 14;
    session.load_window(5);
    ProgressWindow* form = session.progress();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->task_label()->font().family(), u"ＭＳ 明朝"_s);
    EXPECT_EQ(form->task_label()->font().pointSize(), 12);
    EXPECT_EQ(form->count_label()->font().pointSize(), 14);
    EXPECT_EQ(form->total_label()->font().pointSize(), 14);
    EXPECT_EQ(form->font().family(), u"ＭＳ 明朝"_s); // the window takes group 1's name
    session.close_window(5);
    EXPECT_FALSE(session.window_loaded(5));
}

TEST_F(UiSessionTest, WindowsAreLoadedAndFoundByTheirNumber) {
    data.log.qso_table.allocate(0);
    for (int w : {1, 4, 3}) {
        session.load_window(w);
        ASSERT_NE(session.window(w), nullptr) << w;
        EXPECT_TRUE(session.window_loaded(w)) << w;
        EXPECT_TRUE(session.window(w)->isVisible()) << w;
    }
    EXPECT_EQ(session.window(1), session.callsign());
    EXPECT_EQ(session.window(3), session.dialog());
    EXPECT_EQ(session.window(4), session.city_code());
    EXPECT_EQ(session.window(2), nullptr);
    // A second load of a loaded window keeps the one it has; numbers outside 1..5 name none.
    QWidget* city = session.window(4);
    session.load_window(4);
    EXPECT_EQ(session.window(4), city);
    for (int w : {0, 6}) {
        session.load_window(w);
        EXPECT_EQ(session.window(w), nullptr) << w;
        EXPECT_FALSE(session.window_enabled(w)) << w;
    }
    session.close_window(3);
    EXPECT_FALSE(session.window_loaded(3));
}

} // namespace
} // namespace ruskel::testing
