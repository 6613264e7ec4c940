// SPDX-License-Identifier: MIT
#include "app/progress.h"

#include "app_test_support.h"

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Checks how the progress window, number 5, is opened, updated and closed, and how often the
// program yields while it is up. ProgressTest drives disp_progress directly and reads the results
// from the fake toolkit's events, labels and yield count. ProgressFeedback is the layer loaders
// call; PacedProgressTest gives it a clock that moves only when offer_items advances it, so that
// yield counts are exact. The YieldPacerClock tests use real time instead and therefore check
// bounds rather than exact moments.
class ProgressTest : public AppFixture {
protected:
    void open(const QString& text1 = u"a"_s) {
        disp_progress(data.windows, data.settings, toolkit, ProgressMode::open, text1, u"0"_s,
                      u" /  5"_s);
    }
    void close() {
        disp_progress(data.windows, data.settings, toolkit, ProgressMode::close, {}, {}, {});
    }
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
        // Each case has its own data and toolkit, so window states from the previous case cannot
        // leak in.
        AppData fresh;
        set_titles(fresh.settings);
        FakeToolkit tk(&fresh);
        for (int w : c.loaded_enabled)
            tk.preset_window(w, true, true);
        for (int w : c.loaded_disabled)
            tk.preset_window(w, true, false);
        disp_progress(fresh.windows, fresh.settings, tk, ProgressMode::open, u"a"_s, u"0"_s,
                      u"b"_s);
        // The loop covers windows that were not loaded as well; those must read as disabled too.
        for (int w = 1; w <= 4; ++w)
            EXPECT_FALSE(tk.enabled(w)) << "window " << w << " while the progress window is up";
        EXPECT_TRUE(tk.window_loaded(5));
        EXPECT_TRUE(tk.enabled(5));
        disp_progress(fresh.windows, fresh.settings, tk, ProgressMode::close, {}, {}, {});
        for (int w : c.loaded_enabled)
            EXPECT_TRUE(tk.enabled(w)) << "window " << w;
        // This is what tells restoring from plain enabling: in the first case window 4 was
        // disabled beforehand, so after the close window 1 is enabled and window 4 is not.
        for (int w : c.loaded_disabled)
            EXPECT_FALSE(tk.enabled(w)) << "window " << w;
        EXPECT_FALSE(tk.window_loaded(5));
    }
}

TEST_F(ProgressTest, OpeningAtStartUpTouchesNoOtherWindow) {
    open(u"HAMLOG.DBS"_s + crlf + u"を読込中です。 暫くお待ち下さい。"_s);
    EXPECT_EQ(toolkit.events(), (QStringList{u"load 5"_s, u"enable 5 1"_s}));
    EXPECT_EQ(toolkit.progress_caption(), data.settings.title_long);
    EXPECT_EQ(toolkit.progress_label(1),
              u"HAMLOG.DBS"_s + crlf + u"を読込中です。 暫くお待ち下さい。"_s);
    EXPECT_EQ(toolkit.progress_label(2), u"0"_s);
    EXPECT_EQ(toolkit.progress_label(3), u" /  5"_s);
    EXPECT_EQ(toolkit.yields(), 1);
    close();
    EXPECT_EQ(toolkit.events().last(), u"close 5"_s);
    // The load and the enable from the opening plus this close make three, so closing adds no
    // event for windows 1 to 4 either.
    EXPECT_EQ(toolkit.events().size(), 3);
}

TEST_F(ProgressTest, SecondOpeningRetitlesTheSameWindow) {
    open(u"load"_s);
    disp_progress(data.windows, data.settings, toolkit, ProgressMode::open, u"check"_s, QString(),
                  QString());
    EXPECT_EQ(toolkit.load_count(5), 1);
    EXPECT_EQ(toolkit.progress_label(1), u"check"_s);
    // Empty texts are written like others, so the "0" and " /  5" of the first opening do not
    // linger.
    EXPECT_EQ(toolkit.progress_label(2), QString());
    EXPECT_EQ(toolkit.progress_label(3), QString());
}

TEST_F(ProgressTest, ClosingForgetsTheRememberedTexts) {
    open();
    // The texts are set by hand, so the check does not depend on whether opening stored them.
    data.windows.progress.progress_text1 = u"a"_s;
    data.windows.progress.progress_text3 = u" /  5"_s;
    close();
    EXPECT_TRUE(data.windows.progress.progress_text1.isEmpty());
    EXPECT_TRUE(data.windows.progress.progress_text3.isEmpty());
}

TEST_F(ProgressTest, OtherModesDoNothing) {
    toolkit.preset_window(1, true, true);
    // The cast passes numbers that are neither open nor close. Window 1 is loaded and enabled
    // beforehand so that an unwanted disabling would be seen.
    for (int16_t mode : {int16_t{2}, int16_t{-1}, int16_t{100}})
        disp_progress(data.windows, data.settings, toolkit, static_cast<ProgressMode>(mode), u"a"_s,
                      u"b"_s, u"c"_s);
    EXPECT_TRUE(toolkit.events().isEmpty());
    EXPECT_TRUE(toolkit.enabled(1));
    EXPECT_EQ(toolkit.yields(), 0);
}

TEST_F(ProgressTest, LoaderFeedbackDrivesTheProgressWindow) {
    ProgressFeedback feedback(data.windows, data.settings, toolkit);
    feedback.progress_open(u"a"_s, u"0"_s, u" /  250"_s);
    feedback.progress_count(u"100"_s);
    feedback.progress_count(u"200"_s);
    feedback.notice(u"Modeの種類が最大[100]を超えています。(151)"_s);
    feedback.progress_close();
    // The first "0" comes from the opening. Each count reaches label 2 at once, whether or not a
    // yield follows, and the notice leaves the label alone.
    EXPECT_EQ(toolkit.label2_history(), (QStringList{u"0"_s, u"100"_s, u"200"_s}));
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(toolkit.boxes()[0].caption, data.settings.title_short);
    EXPECT_FALSE(toolkit.window_loaded(5));
}

// A loader's run through the feedback on a clock the test moves: the window is opened, every
// item offers a yield and the clock advances by one step per item.
class PacedProgressTest : public ProgressTest {
protected:
    using Clock = std::chrono::steady_clock;
    Clock::time_point now{};
    // Members are initialised in order of declaration, so now has to stay above feedback, whose
    // clock reads it through this.
    ProgressFeedback feedback{data.windows, data.settings, toolkit, [this] { return now; }};

    // The yields that ran while the items were offered.
    int offer_items(int items, std::chrono::microseconds step) {
        const int before = toolkit.yields();
        for (int i = 1; i <= items; ++i) {
            // Time moves before the offer, so the offer with index i comes i steps after the
            // start.
            now += step;
            feedback.yield();
        }
        return toolkit.yields() - before;
    }
};

TEST_F(PacedProgressTest, OfferedYieldsRunAtMostOncePerFrame) {
    using std::chrono::microseconds;
    struct Case {
        const char* name;
        int items;
        microseconds step;
        int yields;
    };
    // In the first row 1000 items of 0.1 ms take 100 ms, with yields at 16, 32, 48, 64, 80 and 96
    // ms, which makes 6. In the second, 159 items reach 15.9 ms, just short of the first.
    const std::vector<Case> cases{
        {"fast items: one yield per 16 ms", 1000, microseconds(100), 6},
        {"a frame short of the first yield", 159, microseconds(100), 0},
        {"slow items: every offer yields", 5, microseconds(20000), 5},
        {"items taking no time never yield", 10000, microseconds(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening restarts the frame, which keeps the rows independent: the first row ends 4 ms
        // after its last yield, and carrying that over would bring the second to 19.9 ms and a
        // yield.
        feedback.progress_open(u"a"_s, u"0"_s, u" /  n"_s);
        EXPECT_EQ(offer_items(c.items, c.step), c.yields);
        feedback.progress_close();
    }
}

// The program's pacer reads the coarse monotonic clock; it must tell the same time as the
// steady clock, to within its resolution, so that a frame is a frame.
TEST(YieldPacerClock, TheCoarseClockKeepsTheSteadyClocksTime) {
    using namespace std::chrono;
    const auto before = steady_clock::now();
    const auto coarse = YieldPacer::coarse_now();
    const auto after = steady_clock::now();
    EXPECT_LE(coarse, after);
    // A coarse clock repeats the time of the last kernel tick, so it may lag by some milliseconds
    // but must not lead. The 20 ms leave room for slow ticks.
    EXPECT_GE(coarse, before - milliseconds(20));
}

// The program's pacer reads the time its clock's thread keeps: that time never runs ahead of
// the steady clock and keeps up with it. How soon the thread first runs is up to the system
// (milliseconds on a loaded machine), so the clock tells the time it was made at until then.
TEST(YieldPacerClock, TheTickingClockKeepsTheSteadyClocksTime) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    const TickingClock clock;
    auto ticked = clock.now();
    EXPECT_GE(ticked, start); // right from the start
    EXPECT_LE(ticked, steady_clock::now());
    // The limit of 5 seconds keeps a stopped clock from hanging the test; the loop then ends and
    // the last check reports it.
    while (ticked < start + milliseconds(30) && steady_clock::now() < start + seconds(5)) {
        std::this_thread::sleep_for(milliseconds(1));
        ticked = clock.now();
        // The steady clock is read after ticked, so a clock that does not run ahead cannot exceed
        // it.
        EXPECT_LE(ticked, steady_clock::now());
    }
    EXPECT_GE(ticked, start + milliseconds(30)) << "the clock stopped";
}

// On the program's clock, offers made without a pause yield once a frame of real time has
// passed, and never more often.
TEST(YieldPacerClock, TheProgramsPacerYieldsOncePerFrameOfRealTime) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    YieldPacer pacer;
    const auto end = start + milliseconds(100);
    int yields = 0;
    steady_clock::time_point first_yield{};
    // The loop normally lasts 100 ms. It goes on for up to 5 seconds only while no yield has come,
    // which allows for a machine that starts the clock's thread late.
    for (auto now = start; now < end || (yields == 0 && now < start + seconds(5));
         now = steady_clock::now()) {
        // The count rises only when the offer returned true, as && skips the increment otherwise.
        if (pacer.offer() && ++yields == 1)
            first_yield = steady_clock::now();
    }
    ASSERT_GE(yields, 1);
    EXPECT_GE(first_yield - start, YieldPacer::frame);
    // Dividing two durations gives a whole number of frames, at most 6 for 100 ms and a frame of
    // 16 ms. The time is read again here so that it covers every counted yield.
    EXPECT_LE(yields, (steady_clock::now() - start) / YieldPacer::frame);
}

TEST_F(PacedProgressTest, OpeningStartsANewFrame) {
    offer_items(1, std::chrono::milliseconds(40)); // before the window: a stale frame
    feedback.progress_open(u"a"_s, u"0"_s, u" /  n"_s);
    // Fifteen offers reach 15 ms of the new frame and must not yield; the next one reaches 16 ms
    // and does. Had the 40 ms before the opening counted, the first offer would have yielded.
    EXPECT_EQ(offer_items(15, std::chrono::milliseconds(1)), 0);
    EXPECT_EQ(offer_items(1, std::chrono::milliseconds(1)), 1);
}

TEST_F(PacedProgressTest, TheLastCountIsShownBeforeTheWindowCloses) {
    struct Case {
        const char* name;
        std::chrono::microseconds last_step;
        int yields_at_close; // the closing itself yields once
    };
    const std::vector<Case> cases{
        {"last offer held back: the end is painted, then the window closes",
         std::chrono::microseconds(10), 2},
        {"last offer ran: only the closing yields", std::chrono::microseconds(16000), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feedback.progress_open(u"a"_s, u"0"_s, u" /  250"_s);
        // These offers add up to 2.49 ms, so none yields. The last step brings the total to 2.5 ms
        // in the first case, still held back, or to 18.49 ms in the second, where the offer runs.
        offer_items(249, std::chrono::microseconds(10));
        feedback.progress_count(u"250"_s);
        offer_items(1, c.last_step);
        QStringList seen;
        // Installed after the offers, the hook records only the yields of the closing, each with
        // the count on show and whether the window was still up.
        toolkit.on_yield = [&] {
            seen.append(toolkit.progress_label(2) +
                        (toolkit.window_loaded(5) ? u" open"_s : u" closed"_s));
        };
        feedback.progress_close();
        // The hook refers to seen, which ends with this round, while the next round's opening
        // yields again.
        toolkit.on_yield = nullptr;
        // This has to stop the test on a mismatch, because first and last need a list that is not
        // empty.
        ASSERT_EQ(seen.size(), c.yields_at_close);
        EXPECT_EQ(seen.first(), c.yields_at_close == 2 ? u"250 open"_s : u"250 closed"_s);
        EXPECT_EQ(seen.last(), u"250 closed"_s);
    }
}

TEST_F(ProgressTest, AbortClosesTheWindowWithoutRestoringOrForgetting) {
    ProgressFeedback feedback(data.windows, data.settings, toolkit);
    feedback.progress_open(u"a"_s, u"0"_s, u"b"_s);
    data.windows.progress.progress_text1 = u"a"_s;
    feedback.progress_abort();
    EXPECT_FALSE(toolkit.window_loaded(5));
    EXPECT_FALSE(toolkit.window_loaded(5));
    // A normal close would have emptied this text; an abort leaves it as it was.
    EXPECT_EQ(data.windows.progress.progress_text1, u"a"_s);
}

} // namespace
} // namespace ruskel::testing
