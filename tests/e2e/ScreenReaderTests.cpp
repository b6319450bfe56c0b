// ScreenReaderTests.cpp: the main screen read, the count started, followed and
// stopped by a reader's actions and events; the menu, the Presets table, the delete
// question and Exit, all through the reader.
#include "tests/e2e/ScreenReaderFixture.h"
#include "tests/program/ProgramFixture.h"

namespace bt::test {
namespace {

TEST_F(ScreenReader, ReadsTheMainScreenAndFollowsTheCountStartedAndStoppedByAction)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string t = tree();
    SCOPED_TRACE(t);
    EXPECT_TRUE(hasLine(t, "frame | 'Brewtick' | showing,active"));
    EXPECT_TRUE(hasLine(t, "label | 'Type:'"));
    EXPECT_TRUE(hasLine(t, "combo box | 'Black'"));
    EXPECT_TRUE(hasLine(t, "label | 'Minutes'"));
    EXPECT_TRUE(hasLine(t, "slider | '4' |")) << "the minutes bar reads its value";
    EXPECT_TRUE(hasLine(t, "push button | 'Menu'"));
    // Where the left key is drawn: the bottom 26 pixels of the left half, at scale 2.
    const auto [x, y] = windowOrigin();
    std::ostringstream start;
    start << "push button | 'Start' | showing,enabled | " << x << "," << y + 294 * kScale << "," << 120 * kScale << ","
          << 26 * kScale << " | press[F1]";
    EXPECT_TRUE(hasLine(t, start.str())) << start.str();
    // What is under a point of the desktop, down to the thing drawn there.
    EXPECT_EQ("push button | 'Menu'\n", at(x + 180 * kScale, y + 307 * kScale));
    EXPECT_EQ("label | 'Minutes'\n", at(x + 100 * kScale, y + (26 + 40) * kScale));

    const auto events = testDataDir() / "events.txt";
    auto listener = listen(events, 4, {"object:text-changed:insert", "object:property-change:accessible-name",
                                       "object:property-change:accessible-description"});
    EXPECT_EQ("done\n", act("push button", "Start"));
    EXPECT_TRUE(appears("push button", "Stop"));
    EXPECT_TRUE(appears("label", "3:58", 5)) << "the count goes on";
    // The focus, the view, is labelled by the count and told of it as it starts.
    const std::string counting = tree();
    EXPECT_TRUE(hasLine(counting, "panel | '' | showing,focused,enabled | ")) << counting;
    EXPECT_NE(std::string::npos, counting.find(" | labelled by label '3:5")) << counting;
    listener->waitFor(10s);
    const std::string heard = readTextFile(events);
    EXPECT_NE(std::string::npos, heard.find("object:text-changed:insert | label | '3:59'")) << heard;
    EXPECT_NE(std::string::npos, heard.find("object:property-change:accessible-name | label | '3:58'")) << heard;
    EXPECT_NE(std::string::npos, heard.find("object:property-change:accessible-name | push button | 'Stop'")) << heard;
    EXPECT_NE(std::string::npos, heard.find("object:property-change:accessible-description | panel | '' | 0 | '4:00'"))
        << heard;
    EXPECT_EQ(std::string::npos, heard.find("accessible-description | panel | '' | 0 | '3:59'")) << heard;

    EXPECT_EQ("done\n", act("push button", "Stop"));
    EXPECT_TRUE(appears("push button", "Start"));
}

TEST_F(ScreenReader, OpensTheMenuAndPresetsReadsItsTableAnswersTheQuestionAndExits)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ("done\n", act("push button", "Menu"));
    ASSERT_TRUE(appears("menu item", "Presets..."));
    std::string t = tree();
    EXPECT_TRUE(hasLine(t, "popup menu")) << t;
    EXPECT_TRUE(hasLine(t, "menu item | 'Exit'")) << t;
    EXPECT_EQ("done\n", act("menu item", "Presets..."));
    ASSERT_TRUE(appears("table row", "Black"));
    t = tree();
    SCOPED_TRACE(t);
    EXPECT_TRUE(hasLine(t, "dialog | 'Presets' | showing,active"));
    EXPECT_TRUE(hasLine(t, "push button | 'ok'")) << "the title bar's OK";
    EXPECT_NE(std::string::npos, t.find("table 1x2"));
    EXPECT_TRUE(hasLine(t, "table column header | 'Name'"));
    EXPECT_TRUE(hasLine(t, "table cell | '4'"));

    // Delete asks first: an alert whose No keeps the preset.
    EXPECT_EQ("done\n", act("table row", "Black"));
    EXPECT_EQ("Black\n", selected("table", "")) << "the row's action selects it";
    EXPECT_EQ("done\n", act("push button", "Menu"));
    EXPECT_EQ("done\n", act("menu item", "Delete"));
    ASSERT_TRUE(appears("push button", "No"));
    EXPECT_TRUE(hasLine(tree(), "alert")) << tree();
    EXPECT_EQ("done\n", act("push button", "No"));
    EXPECT_TRUE(appears("table row", "Black"));

    EXPECT_EQ("done\n", act("push button", "ok"));
    ASSERT_TRUE(appears("push button", "Start"));
    EXPECT_EQ("done\n", act("push button", "Menu"));
    EXPECT_EQ("done\n", act("menu item", "Exit"));
    EXPECT_EQ(std::optional<int>(0), m_program->waitFor(10s)) << readTextFile(m_stderrPath);
}

// A client that floods the program with requests and then never reads their
// answers: the program counts, presents and answers the stylus meanwhile, and its
// memory does not follow the answers piling up on the bus.
TEST_F(ScreenReader, AClientThatFloodsAndStopsReadingNeverStallsTheDevice)
{
    // The address checker keeps what is freed aside (256 MiB by default), which would
    // stand for memory the program keeps.
    const char* inherited = std::getenv("ASAN_OPTIONS");
    ASSERT_NO_FATAL_FAILURE(start({"ASAN_OPTIONS=" + std::string(inherited ? inherited : "") + " quarantine_size_mb=1"}));
    const auto residentKiB = [&] {
        std::istringstream status(readTextFile("/proc/" + std::to_string(m_program->pid()) + "/status"));
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) {
                return std::stol(line.substr(6));
            }
        }
        return 0L;
    };
    const long before = residentKiB();
    const auto events = testDataDir() / "flood-events.txt";
    auto listener = listen(events, 30, {"object:property-change:accessible-name"});
    const auto floodLog = testDataDir() / "flood.txt";
    ChildProcess flood({kPython, ATSPI_FLOOD, "Brewtick", "100000", "20"},
                       {"DISPLAY=" + m_display->display(), "XDG_RUNTIME_DIR=" + testDataDir().string()}, {},
                       floodLog.string(), floodLog.string());
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (readTextFile(floodLog).find("flooded") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_NE(std::string::npos, readTextFile(floodLog).find("flooded")) << readTextFile(floodLog);

    // The stylus starts the count, which goes on second by second on the screen.
    const auto timeLabel = [&] {
        const auto image = capture();
        std::vector<uint32_t> pixels;
        for (int y = 26 + 90; image && y < 26 + 90 + 30; ++y) {
            for (int x = 85; x < 85 + 141; ++x) {
                pixels.push_back(image->at(x * kScale, y * kScale));
            }
        }
        return pixels;
    };
    const auto changedFrom = [&](const std::vector<uint32_t>& was) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        for (auto now = timeLabel(); std::chrono::steady_clock::now() < until; now = timeLabel()) {
            if (!now.empty() && now != was) {
                return now;
            }
            std::this_thread::sleep_for(100ms);
        }
        return was;
    };
    const auto idle = timeLabel();
    ASSERT_FALSE(idle.empty());
    click(60, 307);
    const auto started = changedFrom(idle);
    EXPECT_NE(started, idle) << "the tap started no count";
    const auto ticked = changedFrom(started);
    EXPECT_NE(ticked, started) << "the count stood still";
    EXPECT_NE(changedFrom(ticked), ticked) << "the count stood still";

    const long after = residentKiB();
    EXPECT_LT(after - before, 16 * 1024) << "resident " << before << " kB before the flood, " << after << " kB after";
    flood.kill();
    // And a reader is served again once the flood is gone.
    EXPECT_EQ("done\n", act("push button", "Stop"));
    EXPECT_TRUE(appears("push button", "Start"));
}

// The minutes chosen by Value start the count; a name set by EditableText in the
// Presets dialog is in the store after OK, and the caret follows typing.
TEST_F(ScreenReader, ChoosesTheMinutesByValueAndNamesAPresetByEditableText)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ("4 1 7 1\n", value("slider", "4"));
    EXPECT_EQ("set\n", value("slider", "4", "9"));
    EXPECT_TRUE(appears("slider", "7")) << "past the last whole cell: the last";
    EXPECT_EQ("set\n", value("slider", "7", "6"));
    ASSERT_TRUE(appears("slider", "6"));
    EXPECT_EQ("done\n", act("push button", "Start"));
    EXPECT_TRUE(appears("label", "5:59")) << "the count starts from the chosen minutes";
    EXPECT_EQ("done\n", act("push button", "Stop"));

    EXPECT_EQ("done\n", act("push button", "Menu"));
    EXPECT_EQ("done\n", act("menu item", "Presets..."));
    ASSERT_TRUE(appears("table row", "Black"));
    EXPECT_EQ("done\n", act("push button", "New"));
    ASSERT_TRUE(appears("text", ""));
    const auto events = testDataDir() / "events.txt";
    auto listener = listen(events, 20, {"object:text-caret-moved", "object:text-changed", "object:text-selection-changed"});
    EXPECT_EQ("done\n", setText("text", "", "Sencha"));
    std::string heardNow = heard(events, {"object:text-caret-moved | text | '' | 6"});
    EXPECT_NE(std::string::npos, heardNow.find("object:text-changed:insert | text | '' | 0 | 'Sencha'")) << heardNow;
    EXPECT_EQ("'Sencha' caret 6\n", text("text", ""));
    m_display->activate(m_window);
    m_display->run("xdotool key Left Left BackSpace");
    heardNow = heard(events, {"object:text-caret-moved | text | '' | 3"});
    EXPECT_NE(std::string::npos, heardNow.find("object:text-changed:delete | text | '' | 3 | 'c'")) << heardNow;
    EXPECT_EQ("'Senha' caret 3\n", text("text", ""));
    EXPECT_EQ(std::string::npos, heardNow.find("text-selection-changed")) << "the caret moved, nothing was selected";
    EXPECT_EQ("done\n", select("text", "", 1, 3));
    heardNow = heard(events, {"object:text-selection-changed | text"});
    EXPECT_NE(std::string::npos, heardNow.find("object:text-selection-changed | text")) << heardNow;
    EXPECT_EQ("'Senha' caret 3 1-3\n", text("text", ""));

    EXPECT_EQ("done\n", act("push button", "ok"));
    ASSERT_TRUE(appears("push button", "Start"));
    const std::vector<StoredPreset> presets = readStore().presets;
    EXPECT_TRUE(std::any_of(presets.begin(), presets.end(), [](const StoredPreset& p) { return p.name == u"Senha"; }))
        << testing::PrintToString(presets);
    EXPECT_EQ(std::optional<int>(0), closeWindow()) << readTextFile(m_stderrPath);
}

}  // namespace
}  // namespace bt::test
