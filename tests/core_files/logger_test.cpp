#include <string>
#include <vector>

#include "CoreFilesTest.h"
#include "engine/framework/cEventQueue.h"

namespace {
class LoggerTest : public CoreFilesTest {};
}

TEST_F(LoggerTest, InstanceIsTheGlobalLogger) { EXPECT_EQ(cLogger::Instance(), &g_logger); }

TEST_F(LoggerTest, LinesAreExactWithCrLf) {
    LogError("framework", 780);
    g_logger.LogInt(L"Width", 256);
    g_logger.LogInt(L"Neg", -7);
    g_logger.LogString(L"Adapter", L"Dummy adapter");
    g_logger.Log(L"Entering game loop...");
    g_logger.Log(L"two\nlines");
    g_logger.Log(L"caf\u00e9");
    EXPECT_EQ(ReadLog(),
              "--->Error in file: framework, on line:780\r\n"
              "Width=256\r\n"
              "Neg=-7\r\n"
              "Adapter=Dummy adapter\r\n"
              "Entering game loop...\r\n"
              "two\r\nlines\r\n"
              "caf\xc3\xa9\r\n");
}

TEST_F(LoggerTest, ReportsFromSourceFilesNameTheFileAndLine) {
    const int line = __LINE__ + 1;
    LOG_ERROR();
    const std::string expected = std::string("--->Error in file: ") + __FILE__ + ", on line:" + std::to_string(line);
    EXPECT_EQ(LogLines(), std::vector<std::string>{expected});
}

TEST_F(LoggerTest, ErrorWithEventsDumpsTheFrame) {
    g_eventQueue.ClearFrameEvents();
    int data = 5;
    g_eventQueue.PostEvent(1000, nullptr, -1);
    g_eventQueue.PostEvent(104194, &data, 3);
    LogErrorWithEvents("cGUIManager", 412);
    EXPECT_EQ(ReadLog(),
              "--->Error in file: cGUIManager, on line:412\r\n"
              "Last frame event log:\r\n"
              "Event id:=1000\r\n"
              "Event extra desc:=-1\r\n"
              "Event extra data:=NULL\r\n"
              "Event id:=104194\r\n"
              "Event extra desc:=3\r\n"
              "Event extra data:=Not NULL\r\n"
              "End event log\r\n");
}

TEST_F(LoggerTest, OverlongTextsAreCutToTheBuffers) {
    const std::string module(400, 'm');
    LogError(module.c_str(), 1);
    g_logger.Log(std::wstring(700, L'x').c_str());
    g_logger.LogString(std::wstring(300, L'n').c_str(), std::wstring(300, L'v').c_str());
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 255u);
    EXPECT_EQ(lines[0].rfind("--->Error in file: mmm", 0), 0u);
    EXPECT_EQ(lines[1], std::string(511, 'x'));
    EXPECT_EQ(lines[2], std::string(300, 'n') + "=" + std::string(210, 'v'));
}

TEST_F(LoggerTest, UnopenableLogDropsLinesQuietly) {
    // A folder where the file should be: no one can open it for appending, not even root.
    std::filesystem::create_directory(Path("blocked"));
    g_logger.SetPath(WPath("blocked").c_str());
    g_logger.Log(L"lost");
    g_logger.LogInt(L"lost", 1);
    LogError("x", 1);
    LogErrorWithEvents("x", 2);
    EXPECT_TRUE(std::filesystem::is_directory(Path("blocked")));
    EXPECT_TRUE(std::filesystem::is_empty(Path("blocked")));
}

// A log file that exists and that no one may write, root included (a kernel setting that is
// read-only): every kind of line is dropped, the file keeps what it held, and the logger writes
// again once its path is writable.
TEST_F(LoggerTest, ReadOnlyLogIsLeftAlone) {
    const std::string readOnly = "/proc/sys/kernel/ostype";
    const std::string held = twtest::ReadWholeFile(readOnly);
    ASSERT_FALSE(held.empty()) << readOnly;
    g_logger.Log(L"before");
    g_logger.SetPath(platform::Utf8ToWide(readOnly).c_str());
    g_logger.Log(L"after");
    g_logger.LogInt(L"after", 1);
    g_logger.LogString(L"after", L"x");
    LogError("x", 1);
    EXPECT_EQ(twtest::ReadWholeFile(readOnly), held);
    g_logger.SetPath(platform::Utf8ToWide(m_logPath).c_str());
    g_logger.Log(L"again");
    EXPECT_EQ(ReadLog(), "before\r\nagain\r\n");
}

TEST_F(LoggerTest, SetPathIgnoresNullAndAppends) {
    g_logger.SetPath(nullptr);
    EXPECT_EQ(platform::WideToUtf8(g_logger.GetPath()), m_logPath);
    ASSERT_TRUE(twtools::WriteBytes(m_logPath, {'o', 'l', 'd', '\r', '\n'}));
    g_logger.Log(L"new");
    EXPECT_EQ(ReadLog(), "old\r\nnew\r\n");
}

// Ten reports of one module and line, two of another, five of a third: the first three of each are
// written (the frame's events with the first only), the rest only counted; the run's end, here the
// move to another file, writes one line with the count for each report that was counted.
TEST_F(LoggerTest, RepeatedReportsAreWrittenThreeTimesWithTheEventsOnceThenCounted) {
    g_eventQueue.ClearFrameEvents();
    g_eventQueue.PostEvent(1000, nullptr, -1);
    for (int i = 0; i < 10; ++i) LogErrorWithEvents("cChapter1Game2", 1475);
    for (int i = 0; i < 2; ++i) LogError("cRoute", 88);
    for (int i = 0; i < 5; ++i) LogError("cChapter1Game2", 1476);
    std::vector<std::string> lines = twtest::SplitCrLfLines(ReadLog());
    EXPECT_EQ(twtest::CountErrorReportsAt(lines, "cChapter1Game2", 1475), 3);
    EXPECT_EQ(twtest::CountErrorReportsAt(lines, "cRoute", 88), 2);
    EXPECT_EQ(twtest::CountErrorReportsAt(lines, "cChapter1Game2", 1476), 3);
    int dumps = 0;
    for (const std::string& line : lines) dumps += line == "Last frame event log:";
    EXPECT_EQ(dumps, 1);
    EXPECT_EQ(lines.size(), 3u + 5 + 2 + 3);

    g_logger.SetPath(WPath("next.txt").c_str());
    lines = twtest::SplitCrLfLines(ReadLog());
    ASSERT_EQ(lines.size(), 3u + 5 + 2 + 3 + 2);
    EXPECT_EQ(lines[lines.size() - 2], "Repeated error in file: cChapter1Game2, on line:1475, 7 more times");
    EXPECT_EQ(lines[lines.size() - 1], "Repeated error in file: cChapter1Game2, on line:1476, 2 more times");
}

// A new path starts a new run: the counts start again, and nothing is owed to the new file.
TEST_F(LoggerTest, ANewPathStartsTheCountsAgain) {
    for (int i = 0; i < 4; ++i) LogError("framework", 780);
    g_logger.SetPath(WPath("second.txt").c_str());
    for (int i = 0; i < 3; ++i) LogError("framework", 780);
    g_logger.SetPath(WPath("third.txt").c_str());
    const std::vector<std::string> second = twtest::ReadLogLines(Path("second.txt"));
    EXPECT_EQ(second, std::vector<std::string>(3, "--->Error in file: framework, on line:780"));
    EXPECT_EQ(twtest::SplitCrLfLines(ReadLog()).back(), "Repeated error in file: framework, on line:780, 1 more times");
}

// The file stays open between lines, and each line is in it as soon as it is written.
TEST_F(LoggerTest, TheFileStaysOpenAndHoldsEachLineAtOnce) {
    auto openHandles = [&] {
        int count = 0;
        std::error_code ignored;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ignored))
            count += std::filesystem::read_symlink(fd.path(), ignored) == std::filesystem::weakly_canonical(m_logPath);
        return count;
    };
    g_logger.Log(L"first");
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(ReadLog(), "first\r\n");
    LogError("framework", 1);
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(ReadLog(), "first\r\n--->Error in file: framework, on line:1\r\n");
    g_logger.SetPath(WPath("other.txt").c_str());
    EXPECT_EQ(openHandles(), 0);
}

// A line asked for again in the same run is not written again; a new run writes it once more.
TEST_F(LoggerTest, LinesWrittenOnceARun) {
    for (int i = 0; i < 3; ++i) {
        g_logger.LogStringOnce(L"Picture unreadable", L"a.pak: data/a.png (bad)");
        g_logger.LogStringOnce(L"Picture unreadable", L"a.pak: data/b.png (bad)");
    }
    EXPECT_EQ(twtest::SplitCrLfLines(ReadLog()), (std::vector<std::string>{"Picture unreadable=a.pak: data/a.png (bad)",
                                                    "Picture unreadable=a.pak: data/b.png (bad)"}));
    g_logger.SetPath(WPath("next.txt").c_str());
    g_logger.LogStringOnce(L"Picture unreadable", L"a.pak: data/a.png (bad)");
    EXPECT_EQ(twtest::ReadLogLines(Path("next.txt")),
              std::vector<std::string>{"Picture unreadable=a.pak: data/a.png (bad)"});
}

// Names of damaged data come from outside: whatever line breaks they hold, each stays one line, with
// the breaking characters written as their codes and the rest as it was.
TEST_F(LoggerTest, DamagedDataIsNamedOnOneLine) {
    LogUnreadableData(L"Sound damaged", L"a.pak", L"data/\n\u0085x\u2028y\tz.ogg", "cut\r\nshort");
    LogUnreadableData(L"Picture damaged", nullptr, L"data/\u00e9t\u00e9.png", "bad");
    EXPECT_EQ(twtest::SplitCrLfLines(ReadLog()),
              (std::vector<std::string>{"Sound damaged=a.pak: data/\\x0A\\x85x\\u2028y\\x09z.ogg (cut\\x0D\\x0Ashort)",
                                        "Picture damaged=data/\u00e9t\u00e9.png (bad)"}));
}

TEST(Logger, DefaultPathIsTheBareFileName) {
    cLogger logger;
    EXPECT_STREQ(logger.GetPath(), L"WENDLOW-log.txt");
}

TEST(Exception, CarriesItsMessageOrTheDefault) {
    EXPECT_STREQ(cException(nullptr).GetMessageText(), L"Unknown exception. Closing Application");
    EXPECT_STREQ(cException(L"No device").GetMessageText(), L"No device");
    const std::wstring longMessage(600, L'e');
    EXPECT_EQ(std::wstring(cException(longMessage.c_str()).GetMessageText()), std::wstring(511, L'e'));
}
