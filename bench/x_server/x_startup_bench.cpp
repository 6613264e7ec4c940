// SPDX-License-Identifier: MIT
// Start-up and the keystroke path as a user sees them, on a real X server: the program is
// started under its own Xvfb, and the X server itself says when a window was painted (the
// DAMAGE extension reports every drawing into a window) while the keys go in through XTEST as
// a keyboard's would. The floor is a bare Qt Widgets window (bare_qt_window), started the same
// way, and ruskel-query load of the same folder; the three run interleaved, in a rotating
// order, round after round.
//
//   build/bench/x_startup_bench [--rounds N] [--sizes 10000,32767,100000,300000]
//                               [--work FOLDER] [--breakdown] [--trace]
//                               [--baseline OTHER_RUSKEL]
//
// Per size of log (the demo data at that many contacts, with RUSKEL.CFG #90 allowing it):
//   first_paint   exec -> the first drawing into the callsign window (the bare window's)
//   first_answer  exec -> the answer to a keyword typed at once after the first paint, and
//                 Enter, painted (the last drawing of the burst that the keys start)
//   query_load    exec -> exit of ruskel-query load
//   return        Enter -> the painted list, for a keyword that matches nothing and for "*"
//                 (the text box is filled and the window quiet before Enter is pressed)
// and the ratios first_paint / bare, first_paint / (bare + query_load). Figures are medians of
// the rounds. --breakdown runs startup_steps_bench under the same server for the time of each
// step of start-up. --baseline runs another build of the program (the one before a change) as
// a fourth run of every round and adds its figures and the ratios of this build to them, so
// that a change is measured against its before under the same load of the machine.

#include "app/app_data.h"
#include "app/init_data.h"
#include "app/settings_files.h"
#include "app/startup.h"
#include "conditions/date_rules.h"
#include "settings/state_file.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The X server and the program under test, ended with the bench however it ends.
pid_t x_server_pid = -1;
pid_t program_pid = -1;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "x_startup_bench: %s\n", why.c_str());
    for (const pid_t pid : {program_pid, x_server_pid})
        if (pid > 0)
            kill(pid, SIGKILL);
    std::exit(1);
}

struct Options {
    int rounds = 7;
    std::vector<int> sizes{10000, 32767, 100000, 300000};
    std::string work = "/tmp/x_startup_bench";
    bool breakdown = false;
    bool trace = false;
    std::string baseline;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--rounds" && has_value)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--sizes" && has_value) {
            o.sizes.clear();
            for (const QString& s : QString::fromLocal8Bit(argv[++i]).split(u','))
                o.sizes.push_back(s.toInt());
        } else if (a == "--work" && has_value)
            o.work = argv[++i];
        else if (a == "--breakdown")
            o.breakdown = true;
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--baseline" && has_value)
            o.baseline = argv[++i];
        else
            fail("unknown argument " + a);
    }
    return o;
}

// A child process with its own working folder and environment; stdout and stderr go to log.
pid_t start_process(const std::vector<std::string>& argv, const std::string& cwd,
                    const std::vector<std::string>& environment, const std::string& log) {
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        for (const std::string& e : environment)
            putenv(strdup(e.c_str()));
        // No log: the bench's own standard output and error.
        const int out = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void stop_process(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Xvfb on a display it picks itself.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0)
            fail("pipe failed");
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        x_server_pid = m_pid;
        char buffer[32] = {};
        const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n <= 0)
            fail("Xvfb did not start (is it installed?)");
        m_display = ":" + std::to_string(std::atoi(buffer));
    }
    ~XServer() { stop_process(m_pid); }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct Damage {
    Clock::time_point at;
    int area;
};

// The connection that watches the windows and types the keys.
class Screen {
public:
    explicit Screen(const std::string& display, bool trace) : m_trace(trace) {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c))
            fail("cannot connect to " + display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (damage == nullptr || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damage_event = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        free(xcb_test_get_version_reply(m_c, xcb_test_get_version(m_c, 2, 2), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_net_wm_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        read_keymap();
        xcb_flush(m_c);
    }
    ~Screen() { xcb_disconnect(m_c); }

    // From here on, the first mapped top-level window whose title starts with title is the one
    // watched; its drawings are collected from then on.
    void watch(const std::string& title) {
        m_title = title;
        m_since = Clock::now();
        m_target = 0;
        m_damages.clear();
    }
    bool found() const { return m_target != 0; }
    const std::vector<Damage>& damages() const { return m_damages; }

    // Handles events until deadline or until done() holds.
    template <class Done> bool run_until(Clock::time_point deadline, Done done) {
        while (!done()) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                handle(e);
                free(e);
                continue;
            }
            if (xcb_connection_has_error(m_c))
                fail("the X connection broke");
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero())
                return false;
            pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
            poll(&p, 1, static_cast<int>(std::min<long long>(wait + 1, 50)));
        }
        return true;
    }

    // The time of the last drawing of at least content_area pixels after since, once no such
    // drawing came for quiet; none when nothing came before the deadline.
    std::optional<Clock::time_point> settle(Clock::time_point since, Clock::duration quiet,
                                            Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        std::optional<Clock::time_point> last;
        run_until(deadline, [&] {
            last = last_content_after(since);
            return last && Clock::now() - *last >= quiet;
        });
        return last;
    }

    // Sends the characters as key strokes (printable ASCII; '\r' is Enter), with Ctrl+A first
    // when select_all, so that they replace the text box's text.
    Clock::time_point type(const std::string& text, bool select_all) {
        if (select_all) {
            press(m_control, true);
            stroke('a');
            press(m_control, false);
        }
        Clock::time_point last = Clock::now();
        for (char ch : text) {
            last = Clock::now();
            stroke(ch == '\r' ? 0xff0d : static_cast<uint32_t>(static_cast<unsigned char>(ch)));
        }
        xcb_flush(m_c);
        return last;
    }

    // Shift+Tab: from the result list back to the keyword box before it.
    void back_tab() {
        press(m_shift, true);
        stroke(0xff09); // Tab
        press(m_shift, false);
        xcb_flush(m_c);
    }

private:
    static constexpr int content_area = 1000; // a text cursor's blink is far smaller

    std::optional<Clock::time_point> last_content_after(Clock::time_point since) const {
        std::optional<Clock::time_point> last;
        for (const Damage& d : m_damages)
            if (d.at >= since && d.area >= content_area)
                last = d.at;
        return last;
    }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r != nullptr ? r->atom : XCB_NONE;
        free(r);
        return a;
    }

    std::string title_of(xcb_window_t w) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, m_net_wm_name, m_utf8, 0, 1024), nullptr);
        std::string title;
        if (r != nullptr)
            title.assign(static_cast<const char*>(xcb_get_property_value(r)),
                         static_cast<size_t>(xcb_get_property_value_length(r)));
        free(r);
        return title;
    }

    void handle(xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7f;
        const auto now = Clock::now();
        if (type == XCB_CREATE_NOTIFY) {
            const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (c->parent == m_root) {
                const xcb_damage_damage_t d = xcb_generate_id(m_c);
                xcb_damage_create(m_c, d, c->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(m_c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (m->event != m_root)
                return;
            const std::string title = title_of(m->window);
            if (m_trace)
                std::fprintf(stderr, "  %8.2f map %x '%s'\n", ms_between(m_since, now), m->window,
                             title.c_str());
            if (m_target == 0 && !m_title.empty() && title.rfind(m_title, 0) == 0) {
                m_target = m->window;
                // What a window manager does for a new window: give it the keyboard.
                xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, m_target, XCB_CURRENT_TIME);
                xcb_flush(m_c);
            }
        } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
            const auto* u = reinterpret_cast<xcb_unmap_notify_event_t*>(e);
            if (m_trace)
                std::fprintf(stderr, "  %s %x\n", type == XCB_UNMAP_NOTIFY ? "unmap" : "destroy",
                             u->window);
        } else if (type == m_damage_event) {
            const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (d->drawable == m_target && m_target != 0) {
                m_damages.push_back({now, d->area.width * d->area.height});
                if (m_trace)
                    std::fprintf(stderr, "  %8.2f damage %dx%d+%d+%d\n", ms_between(m_since, now),
                                 d->area.width, d->area.height, d->area.x, d->area.y);
            }
        }
    }

    void read_keymap() {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const uint8_t first = setup->min_keycode;
        const auto count = static_cast<uint8_t>(setup->max_keycode - first + 1);
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, first, count), nullptr);
        if (r == nullptr)
            fail("no keyboard mapping");
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        const int per = r->keysyms_per_keycode;
        for (int k = 0; k < count; ++k)
            for (int level = 0; level < std::min(per, 2); ++level) {
                const xcb_keysym_t s = syms[k * per + level];
                if (s != 0 && !m_keys.contains(s))
                    m_keys[s] = {static_cast<uint8_t>(first + k), level == 1};
            }
        free(r);
        m_shift = code_of(0xffe1);   // Shift_L
        m_control = code_of(0xffe3); // Control_L
    }

    uint8_t code_of(xcb_keysym_t sym) const {
        const auto at = m_keys.find(sym);
        if (at == m_keys.end())
            fail("no key for keysym " + std::to_string(sym));
        return at->second.code;
    }

    void press(uint8_t code, bool down) {
        xcb_test_fake_input(m_c, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    }

    void stroke(xcb_keysym_t sym) {
        const auto at = m_keys.find(sym);
        if (at == m_keys.end())
            fail("no key for keysym " + std::to_string(sym));
        if (at->second.shifted)
            press(m_shift, true);
        press(at->second.code, true);
        press(at->second.code, false);
        if (at->second.shifted)
            press(m_shift, false);
    }

    struct Key {
        uint8_t code;
        bool shifted;
    };

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damage_event = 0;
    xcb_atom_t m_net_wm_name = 0;
    xcb_atom_t m_utf8 = 0;
    std::map<xcb_keysym_t, Key> m_keys;
    uint8_t m_shift = 0;
    uint8_t m_control = 0;
    bool m_trace;
    std::string m_title;
    Clock::time_point m_since;
    xcb_window_t m_target = 0;
    std::vector<Damage> m_damages;
};

// A log folder of the demo data at that many contacts, with a RUSKEL.CFG that allows it and a
// RUSKEL.INI of a run before (so no first-run notice).
std::string prepare_folder(const Options& o, int contacts) {
    const std::string folder = o.work + "/log" + std::to_string(contacts);
    const QString dir = QString::fromStdString(folder);
    if (!QFile::exists(dir + u"/HAMLOG.DBS"_s)) {
        QDir().mkpath(dir);
        const std::string command = std::string(RUSKEL_DEMO_DATA_PATH) + " --contacts " +
                                    std::to_string(contacts) + " '" + folder + "' >/dev/null";
        if (std::system(command.c_str()) != 0)
            fail("the demo data was not written");
    }
    QFile cfg(dir + u"/RUSKEL.CFG"_s);
    if (!cfg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        cfg.write("#90:" + QByteArray::number(contacts) + "\r\n") < 0)
        fail("RUSKEL.CFG was not written");
    cfg.close();
    ruskel::AppData data;
    ruskel::init_data(data, dir);
    ruskel::set_titles(data.settings);
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    ruskel::default_setting(ruskel::state_file_targets(data), today, ruskel::default_prefecture);
    data.search.conditions = ruskel::default_search_conditions(today);
    const ruskel::StateFileSource source{data.settings.form_layout, data.search.conditions,
                                         data.search.pref_index, data.search.reading_initial,
                                         data.windows.log_visible};
    if (!ruskel::write_state_file(data.settings.paths.ini_path,
                                  ruskel::state_file_bytes(data.settings.title_long, source)))
        fail("RUSKEL.INI was not written");
    return folder;
}

// A keyword that no call of the demo log holds, and the one that lists every contact.
const std::string no_match = "9ZZ9ZZ";
const std::string every_contact = "*";

// What ruskel-query prints for the arguments, run in folder.
std::string query_output(const std::string& folder, const std::string& arguments) {
    const std::string command =
        "cd '" + folder + "' && '" + RUSKEL_QUERY_PATH + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        fail("ruskel-query did not start");
    std::string out;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The keywords whose Return is measured, with their hits in the log: none, a whole callsign
// (the first contact's), a prefix with a wildcard that finds thousands, and every contact.
struct Keyword {
    std::string text;
    long hits = 0;
};

std::vector<Keyword> keywords_of(const std::string& folder) {
    const std::string listing = query_output(folder, "calls 'JA1*'");
    // The header, then one line a contact: its number, then its call.
    std::istringstream rows(listing);
    std::string header, number, call;
    std::getline(rows, header);
    if (!(rows >> number >> call))
        fail("ruskel-query calls found no JA1 contact in " + folder);
    std::vector<Keyword> keywords{{no_match}, {call}, {"JA1*"}, {every_contact}};
    for (Keyword& k : keywords) {
        const std::string out = query_output(folder, "calls '" + k.text + "'");
        const auto lines = static_cast<long>(std::count(out.begin(), out.end(), '\n'));
        k.hits = std::max(0L, lines - 1); // the header
    }
    return keywords;
}

struct WindowRun {
    double first_paint = 0;
    double first_answer = 0;
    double return_no_match = 0;
    double return_everything = 0;
    std::vector<double> returns; // one a keyword, in the order given
};

class Bench {
public:
    Bench(const Options& o, const XServer& x)
        : m_o(o), m_x(x), m_screen(x.display(), o.trace), m_runtime(o.work + "/runtime") {
        QDir().mkpath(QString::fromStdString(m_runtime));
        QFile::setPermissions(QString::fromStdString(m_runtime),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::vector<std::string> environment() const {
        return {"DISPLAY=" + m_x.display(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + m_runtime};
    }

    // Starts the window program, waits for its first paint, types the keyword and Enter at
    // once, then measures Enter alone for the two keywords and for those given.
    WindowRun run_window(const std::string& program, const std::string& title,
                         const std::string& folder, const std::vector<Keyword>& keywords = {}) {
        WindowRun r;
        m_screen.watch(title);
        const auto exec = Clock::now();
        const pid_t pid = start_process({program}, folder, environment(), m_o.work + "/log.txt");
        program_pid = pid;
        const auto painted = [&] { return m_screen.found() && !m_screen.damages().empty(); };
        if (!m_screen.run_until(exec + std::chrono::seconds(120), painted))
            fail(program + " showed no window");
        r.first_paint = ms_between(exec, m_screen.damages().front().at);
        const auto typed = m_screen.type(no_match + "\r", false);
        r.first_answer = settled_ms(exec, typed, program);
        r.return_no_match = return_ms(no_match, program);
        r.return_everything = return_ms(every_contact, program);
        // A search with two hits or more leaves the focus in the list (the last was "*").
        long previous_hits = 2;
        for (const Keyword& k : keywords) {
            if (previous_hits > 1)
                m_screen.back_tab();
            r.returns.push_back(return_ms(k.text, program));
            previous_hits = k.hits;
        }
        stop_process(pid);
        return r;
    }

    double query_load(const std::string& folder) {
        const auto exec = Clock::now();
        const pid_t pid =
            start_process({RUSKEL_QUERY_PATH, "load"}, folder, environment(), "/dev/null");
        int status = 0;
        waitpid(pid, &status, 0);
        const auto end = Clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail("ruskel-query load failed in " + folder);
        return ms_between(exec, end);
    }

    void breakdown(const std::string& folder) {
        const pid_t pid = start_process({STARTUP_STEPS_BENCH_PATH}, folder, environment(), "");
        int status = 0;
        waitpid(pid, &status, 0);
    }

private:
    double settled_ms(Clock::time_point from, Clock::time_point keys, const std::string& what) {
        const std::optional<Clock::time_point> at =
            m_screen.settle(keys, std::chrono::milliseconds(400), std::chrono::seconds(60));
        if (!at)
            fail(what + " painted no answer");
        return ms_between(from, *at);
    }

    // The text box gets the keyword and is left to settle; then Enter alone.
    double return_ms(const std::string& keyword, const std::string& what) {
        const auto typed = m_screen.type(keyword, true);
        (void)m_screen.settle(typed, std::chrono::milliseconds(300), std::chrono::seconds(10));
        const auto enter = m_screen.type("\r", false);
        return settled_ms(enter, enter, what);
    }

    const Options& m_o;
    const XServer& m_x;
    Screen m_screen;
    std::string m_runtime;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figures {
    std::vector<double> bare_paint, program_paint, query, bare_answer, program_answer;
    std::vector<double> bare_return, program_return_none, program_return_all;
    std::vector<double> baseline_paint, baseline_return_none, baseline_return_all;
    std::vector<std::vector<double>> program_returns, baseline_returns; // by keyword
};

void add_returns(std::vector<std::vector<double>>& to, const std::vector<double>& returns) {
    to.resize(returns.size());
    for (size_t k = 0; k < returns.size(); ++k)
        to[k].push_back(returns[k]);
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    QDir().mkpath(QString::fromStdString(o.work));
    std::vector<std::string> folders;
    std::vector<std::vector<Keyword>> keywords;
    for (int n : o.sizes) {
        folders.push_back(prepare_folder(o, n));
        keywords.push_back(keywords_of(folders.back()));
    }
    const XServer x;
    Bench bench(o, x);
    const std::string callsign_title = "コールサイン検索";
    const std::string bare_title = "bare Qt window";

    std::vector<Figures> figures(o.sizes.size());
    for (int round = 0; round < o.rounds; ++round) {
        for (size_t s = 0; s < o.sizes.size(); ++s) {
            Figures& f = figures[s];
            const int runs = o.baseline.empty() ? 3 : 4;
            for (int step = 0; step < runs; ++step) {
                switch ((step + round) % runs) {
                case 0: {
                    const WindowRun r =
                        bench.run_window(BARE_QT_WINDOW_PATH, bare_title, folders[s]);
                    f.bare_paint.push_back(r.first_paint);
                    f.bare_answer.push_back(r.first_answer);
                    f.bare_return.push_back(r.return_no_match);
                    break;
                }
                case 1: {
                    const WindowRun r =
                        bench.run_window(RUSKEL_PATH, callsign_title, folders[s], keywords[s]);
                    add_returns(f.program_returns, r.returns);
                    f.program_paint.push_back(r.first_paint);
                    f.program_answer.push_back(r.first_answer);
                    f.program_return_none.push_back(r.return_no_match);
                    f.program_return_all.push_back(r.return_everything);
                    break;
                }
                case 2:
                    f.query.push_back(bench.query_load(folders[s]));
                    break;
                default: {
                    const WindowRun r =
                        bench.run_window(o.baseline, callsign_title, folders[s], keywords[s]);
                    add_returns(f.baseline_returns, r.returns);
                    f.baseline_paint.push_back(r.first_paint);
                    f.baseline_return_none.push_back(r.return_no_match);
                    f.baseline_return_all.push_back(r.return_everything);
                }
                }
            }
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, o.rounds);
    }

    std::printf("medians of %d interleaved rounds (ms)\n", o.rounds);
    std::printf("%8s | %7s %7s %7s | %6s %9s | %7s %7s %6s | %6s %8s %8s\n", "contacts", "bare",
                "ruskel", "q.load", "/bare", "/bare+q.l", "bare.ans", "ruskel", "/bare", "bare.rt",
                "rt.none", "rt.all");
    for (size_t s = 0; s < o.sizes.size(); ++s) {
        const Figures& f = figures[s];
        const double bare = median(f.bare_paint);
        const double program = median(f.program_paint);
        const double query = median(f.query);
        const double bare_answer = median(f.bare_answer);
        const double answer = median(f.program_answer);
        std::printf("%8d | %7.1f %7.1f %7.1f | %6.2f %9.2f | %7.1f %7.1f %6.2f | %6.1f %8.1f "
                    "%8.1f\n",
                    o.sizes[s], bare, program, query, program / bare, program / (bare + query),
                    bare_answer, answer, answer / bare_answer, median(f.bare_return),
                    median(f.program_return_none), median(f.program_return_all));
    }
    std::printf("\nReturn -> painted list by keyword (medians, ms)\n");
    std::printf("%8s | %-10s %7s %8s %8s\n", "contacts", "keyword", "hits", "ruskel",
                o.baseline.empty() ? "" : "baseline");
    for (size_t s = 0; s < o.sizes.size(); ++s)
        for (size_t k = 0; k < keywords[s].size(); ++k) {
            const Figures& f = figures[s];
            std::printf("%8d | %-10s %7ld %8.1f", o.sizes[s], keywords[s][k].text.c_str(),
                        keywords[s][k].hits, median(f.program_returns[k]));
            if (!o.baseline.empty())
                std::printf(" %8.1f", median(f.baseline_returns[k]));
            std::printf("\n");
        }
    if (!o.baseline.empty()) {
        std::printf("\nagainst the baseline %s (medians, ms; ratio this build / baseline)\n",
                    o.baseline.c_str());
        std::printf("%8s | %7s %7s %6s | %8s %8s %6s | %8s %8s %6s\n", "contacts", "base", "ruskel",
                    "ratio", "base.rt0", "rt.none", "ratio", "base.rt*", "rt.all", "ratio");
        for (size_t s = 0; s < o.sizes.size(); ++s) {
            const Figures& f = figures[s];
            const double paint = median(f.program_paint);
            const double base = median(f.baseline_paint);
            const double none = median(f.program_return_none);
            const double base_none = median(f.baseline_return_none);
            const double all = median(f.program_return_all);
            const double base_all = median(f.baseline_return_all);
            std::printf("%8d | %7.1f %7.1f %6.2f | %8.1f %8.1f %6.2f | %8.1f %8.1f %6.2f\n",
                        o.sizes[s], base, paint, paint / base, base_none, none, none / base_none,
                        base_all, all, all / base_all);
        }
    }
    if (o.breakdown)
        for (size_t s = 0; s < o.sizes.size(); ++s) {
            std::printf("\nstart-up steps at %d contacts\n", o.sizes[s]);
            std::fflush(stdout);
            bench.breakdown(folders[s]);
        }
    return 0;
}
