// SPDX-License-Identifier: MIT
#include "app/progress.h"

#include "app_test_support.h"

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

class ProgressTest : public AppFixture {
protected:
    void open(const QString& text1 = u"a"_s) {
        disp_progress(data, toolkit, progress_mode::open, text1, u"0"_s, u" /  5"_s);
    }
    void close() { disp_progress(data, toolkit, progress_mode::close, {}, {}, {}); }
};

TEST_F(ProgressTest, RestoresEachWindowToTheStateItHadWhenTheWindowOpened) {
    struct Case {
        const char* name;
        std::vector<int> loaded_enabled;
        std::vector<int> loaded_disabled;
    };
    const std::vector<Case> cases{
        {"callsign window enabled, city window disabled", {1}, {4}},
        {"detail window enabled", {2}, {}},
        {"all four, two of them disabled", {1, 3}, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData fresh;
        set_titles(fresh);
        FakeToolkit tk(&fresh);
        for (int w : c.loaded_enabled)
            tk.preset_window(w, true, true);
        for (int w : c.loaded_disabled)
            tk.preset_window(w, true, false);
        disp_progress(fresh, tk, progress_mode::open, u"a"_s, u"0"_s, u"b"_s);
        for (int w = 1; w <= 4; ++w)
            EXPECT_FALSE(tk.enabled(w)) << "window " << w << " while the progress window is up";
        EXPECT_TRUE(tk.loaded(5));
        EXPECT_TRUE(tk.enabled(5));
        disp_progress(fresh, tk, progress_mode::close, {}, {}, {});
        for (int w : c.loaded_enabled)
            EXPECT_TRUE(tk.enabled(w)) << "window " << w;
        for (int w : c.loaded_disabled)
            EXPECT_FALSE(tk.enabled(w)) << "window " << w;
        EXPECT_FALSE(tk.loaded(5));
    }
}

TEST_F(ProgressTest, OpeningAtStartUpTouchesNoOtherWindow) {
    open(u"HAMLOG.DBS"_s + crlf + u"を読込中です。 暫くお待ち下さい。"_s);
    EXPECT_EQ(toolkit.events(), (QStringList{u"load 5"_s, u"enable 5 1"_s}));
    EXPECT_EQ(toolkit.progress_caption(), data.title_long);
    EXPECT_EQ(toolkit.progress_label(1),
              u"HAMLOG.DBS"_s + crlf + u"を読込中です。 暫くお待ち下さい。"_s);
    EXPECT_EQ(toolkit.progress_label(2), u"0"_s);
    EXPECT_EQ(toolkit.progress_label(3), u" /  5"_s);
    EXPECT_EQ(toolkit.yields(), 1);
    close();
    EXPECT_EQ(toolkit.events().last(), u"close 5"_s);
    EXPECT_EQ(toolkit.events().size(), 3);
}

TEST_F(ProgressTest, SecondOpeningRetitlesTheSameWindow) {
    open(u"load"_s);
    disp_progress(data, toolkit, progress_mode::open, u"check"_s, QString(), QString());
    EXPECT_EQ(toolkit.load_count(5), 1);
    EXPECT_EQ(toolkit.progress_label(1), u"check"_s);
    EXPECT_EQ(toolkit.progress_label(2), QString());
    EXPECT_EQ(toolkit.progress_label(3), QString());
}

TEST_F(ProgressTest, ClosingForgetsTheRememberedTexts) {
    open();
    data.progress.progress_text1 = u"a"_s;
    data.progress.progress_text3 = u" /  5"_s;
    close();
    EXPECT_TRUE(data.progress.progress_text1.isEmpty());
    EXPECT_TRUE(data.progress.progress_text3.isEmpty());
}

TEST_F(ProgressTest, OtherModesDoNothing) {
    toolkit.preset_window(1, true, true);
    for (int16_t mode : {int16_t{2}, int16_t{-1}, int16_t{100}})
        disp_progress(data, toolkit, mode, u"a"_s, u"b"_s, u"c"_s);
    EXPECT_TRUE(toolkit.events().isEmpty());
    EXPECT_TRUE(toolkit.enabled(1));
    EXPECT_EQ(toolkit.yields(), 0);
}

TEST_F(ProgressTest, LoaderFeedbackDrivesTheProgressWindow) {
    ProgressFeedback feedback(data, toolkit);
    feedback.progress_open(u"a"_s, u"0"_s, u" /  250"_s);
    feedback.progress_count(u"100"_s);
    feedback.progress_count(u"200"_s);
    feedback.notice(u"Modeの種類が最大[100]を超えています。(151)"_s);
    feedback.progress_close();
    EXPECT_EQ(toolkit.label2_history(), (QStringList{u"0"_s, u"100"_s, u"200"_s}));
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(toolkit.boxes()[0].caption, data.title_short);
    EXPECT_FALSE(toolkit.loaded(5));
}

TEST_F(ProgressTest, AbortClosesTheWindowWithoutRestoringOrForgetting) {
    ProgressFeedback feedback(data, toolkit);
    feedback.progress_open(u"a"_s, u"0"_s, u"b"_s);
    data.progress.progress_text1 = u"a"_s;
    feedback.progress_abort();
    EXPECT_FALSE(toolkit.loaded(5));
    EXPECT_EQ(data.windows.form_loaded(5), 0);
    EXPECT_EQ(data.progress.progress_text1, u"a"_s);
}

} // namespace
} // namespace ruskel::testing
