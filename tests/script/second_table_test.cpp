// A second program's verbs (a deep explorer's, say) as a table of its own
// beside the session's verbs: decimals of any length and file names as
// arguments, parsed, formatted and played by the rows' own handlers, with
// the classic program's table untouched.
#include "script/command.h"
#include "script/picture_verbs.h"
#include "script/player.h"
#include "script/session_verbs.h"

#include "hosts/screenless/screenless.h"
#include "winapi/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The rest of a host, for the layer the session's verbs post through:
// nothing comes from outside, so a loop that would wait ends instead.
void host_wait_input(int, uint64_t) {
    PostQuitMessage(0);
}
int WINAPI MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    return IDOK;
}
void WINAPI Sleep(DWORD) {}

static std::vector<std::string> played;

static int play_zoom(ScriptPlayer *, const ScriptCommand &command, std::string *) {
    played.push_back("zoom to " + command.arguments[0].text);
    return 0;
}

static int play_goto(ScriptPlayer *, const ScriptCommand &command, std::string *) {
    played.push_back("go to " + command.arguments[0].text + " " + command.arguments[1].text);
    return 0;
}

static int play_save(ScriptPlayer *, const ScriptCommand &command, std::string *what) {
    if (command.arguments[0].text == "/full/disk.png") {
        *what = "save: cannot write";
        return -1;
    }
    played.push_back("save " + command.arguments[0].text);
    return 0;
}

using Kind = ScriptArgumentKind;
static const ScriptParameter decimal = {"Z", Kind::decimal, 0, 0, 0, 0};
static const ScriptVerb zoom_verb = {"zoom", NULL, 1, {decimal}, play_zoom};
static const ScriptVerb goto_verb = {
    "goto",
    NULL,
    2,
    {{"RE", Kind::decimal, 0, 0, 0, 0}, {"IM", Kind::decimal, 0, 0, 0, 0}},
    play_goto};
static const ScriptVerb save_verb = {
    "save", NULL, 1, {{"FILE", Kind::text, 0, 0, 0, 0}}, play_save};

static ScriptTable deep_table() {
    ScriptTable table;
    add_session_verbs(&table);
    for (const ScriptVerb *verb : {&zoom_verb, &goto_verb, &save_verb}) {
        table.push_back(verb);
    }
    return table;
}

static int play_nothing(ScriptPlayer *, const ScriptCommand &, std::string *) {
    return 0;
}

static const ScriptTable deep = deep_table();
static const PictureVerbs pictures = picture_verbs(
    PictureHandlers{play_nothing, play_nothing, play_nothing, play_nothing, play_nothing}, 16384);
static const ScriptTable classic = session_and_picture_verbs(pictures);

static int parse(const ScriptTable &table, const std::string &line, ScriptCommand *command,
                 std::string *what) {
    return parse_script_line(table, line, command, what);
}

TEST(SecondTable, ItsLinesFormatAsTheyAreWritten) {
    const char *lines[] = {
        "zoom 1e157",
        "zoom 2.5E-3",
        "goto -1.7499999999999999999999999999999999999999999999999999999999 "
        "+0.0000000000000000000000000000000000000000000000000000000000001",
        "goto 0 .5",
        "save /tmp/deep.png",
        "key Space",
        "timer 3",
    };
    for (const char *line : lines) {
        ScriptCommand command{};
        std::string what;
        ASSERT_EQ(parse(deep, line, &command, &what), 1) << line << ": " << what;
        EXPECT_EQ(format_script_command(command), line);
    }
}

TEST(SecondTable, MalformedArgumentsAreRefusedWithTheirParameter) {
    const struct {
        const char *line;
        const char *what;
    } cases[] = {
        {"zoom big", "zoom: Z must be a decimal number, not \"big\""},
        {"zoom 1e", "zoom: Z must be a decimal number, not \"1e\""},
        {"zoom -", "zoom: Z must be a decimal number, not \"-\""},
        {"zoom 1.2.3", "zoom: Z must be a decimal number, not \"1.2.3\""},
        {"goto 1", "missing argument: \"goto RE IM\""},
        {"save a b", "extra argument \"b\": \"save FILE\""},
        {"poster 1 1 p.ppm", "unknown command \"poster\""},
    };
    for (const auto &c : cases) {
        ScriptCommand command{};
        std::string what;
        EXPECT_EQ(parse(deep, c.line, &command, &what), -1) << c.line;
        EXPECT_EQ(what, c.what) << c.line;
    }
}

// Each table knows only its own verbs, the session's being shared.
TEST(SecondTable, TheClassicTableKnowsNoneOfItsVerbs) {
    for (const char *line : {"zoom 2", "goto 0 0", "save x.png"}) {
        ScriptCommand command{};
        std::string what;
        EXPECT_EQ(parse(classic, line, &command, &what), -1) << line;
        EXPECT_EQ(what.find("unknown command"), 0u) << what;
    }
    ScriptCommand command{};
    std::string what;
    ASSERT_EQ(parse(classic, "key Space", &command, &what), 1);
    ScriptCommand same{};
    ASSERT_EQ(parse(deep, "key Space", &same, &what), 1);
    EXPECT_EQ(command, same);
}

TEST(SecondTable, PlayingRunsTheRowsHandlers) {
    played.clear();
    ScriptPlayer player = script_player(ScriptStage{main_window, 1, NULL});
    std::vector<ScriptCommand> commands;
    ScriptError error{};
    ASSERT_EQ(parse_script_text(deep, "zoom 1e157\ngoto -2 0.25\nsave d.png\nsave /full/disk.png\n",
                                &commands, &error),
              1)
        << error.what;
    std::string what;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(play_script_command(&player, commands[i], &what), 0);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"zoom to 1e157", "go to -2 0.25", "save d.png"}));
    EXPECT_EQ(play_script_command(&player, commands[3], &what), -1);
    EXPECT_EQ(what, "save: cannot write");
}

// The session's verbs play on the stage they are given: its window, its
// timer and its way of sizing the window, whatever program stands behind it.
static std::vector<MSG> delivered;

static LRESULT CALLBACK keep_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wparam;
    msg.lParam = lparam;
    delivered.push_back(msg);
    return DefWindowProcA(window, message, wparam, lparam);
}

static void size_screenless(int width, int height) {
    screenless_width = width;
    screenless_height = height;
}

static int next_of(void *context, ScriptCommand *command) {
    std::vector<ScriptCommand> *commands = static_cast<std::vector<ScriptCommand> *>(context);
    if (commands->empty()) {
        return 0;
    }
    *command = commands->front();
    commands->erase(commands->begin());
    return 1;
}

TEST(SecondTable, TheSessionsVerbsPlayOnTheStageGiven) {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = keep_message;
    window_class.lpszClassName = "stage";
    RegisterClassA(&window_class);
    const HWND window = CreateWindowExA(0, "stage", "stage", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80,
                                        NULL, NULL, NULL, NULL);
    ASSERT_NE(window, nullptr);
    constexpr UINT_PTR timer = 7;
    ASSERT_EQ(SetTimer(window, timer, 1000, NULL), timer);
    ScriptPlayer player = script_player(ScriptStage{main_window, timer, size_screenless});
    std::vector<ScriptCommand> commands;
    ScriptError error{};
    ASSERT_EQ(parse_script_text(deep, "zoom 2\ntimer 2\nsize 64 48\nkey Q\n", &commands, &error),
              1);
    std::string what;
    delivered.clear();
    int posted = 0;
    while (play_until_message(&player, next_of, &commands, &what) > 0) {
        ++posted;
        MSG msg;
        if (GetMessageA(&msg, NULL, 0, 0) != 0) {
            DispatchMessageA(&msg);
        }
    }
    // The size is sent at once; the rest are posted, one message a turn.
    EXPECT_EQ(posted, 4);
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered[0].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(delivered[0].wParam, timer);
    EXPECT_EQ(delivered[1].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(delivered[2].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(delivered[2].lParam, MAKELPARAM(64, 48));
    EXPECT_EQ(delivered[3].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(delivered[3].wParam, static_cast<WPARAM>('Q'));
    EXPECT_EQ(played.back(), "zoom to 2");
    DestroyWindow(window);
}
