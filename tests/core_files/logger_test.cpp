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
