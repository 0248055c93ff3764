#pragma once
// What many test programs set up the same way: a folder of the test's own with the log redirected
// into it, the log read back as lines, the error reports counted, and a recorder of every event the
// queue delivers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "platform/crt.h"
#include "support/TestHome.h"

namespace twtest {

// "<suite><separator><test>" with any '/' of a parameterised name turned into '_'; "none" outside
// a test.
inline std::string CurrentTestName(const char* separator = "_") {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + separator + info->name() : "none";
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// Names each case of a parameterised test after the `name` field of its parameter.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return std::string(info.param.name);
    }
};

// <the process's test home>/<area>/<suite>_<test>, emptied and made again.
inline std::filesystem::path FreshTestFolder(const std::string& area) {
    std::filesystem::path dir = TestHome() / area / CurrentTestName();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A new empty folder with a short path, for files whose registered paths have a length limit (the
// sound engine keeps 128 characters): the test folder's path grows with the test's name.
inline std::filesystem::path FreshShortFolder() {
    static int count = 0;
    std::filesystem::path dir = TestHome() / "s" / std::to_string(++count);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Sends the log to the file; gives the path back.
inline std::string RedirectLog(const std::filesystem::path& path) {
    g_logger.SetPath(platform::Utf8ToWide(path.string()).c_str());
    return path.string();
}

// The file's bytes ("" when it is missing).
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of the text without their CR LF ends.
inline std::vector<std::string> SplitCrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The log's lines as they stand at the end of a run: the logger first writes the counts of the
// reports it did not write in full (and counts afresh from there), so the counters below see every
// report the game made.
inline std::vector<std::string> ReadLogLines(const std::filesystem::path& path) {
    g_logger.EndRun();
    return SplitCrLfLines(ReadWholeFile(path));
}

// The reports a line stands for: 1 for "--->Error in file: <module>, on line:<n>", n for the count a
// run's end gives a report written in full only its first times ("Repeated error in file: <module>,
// on line:<n>, <k> more times"), 0 for any other line. `report` gets the report's own line.
inline int ReportsOfLine(const std::string& line, std::string* report) {
    static const std::string kReport = "--->Error in file: ", kRepeated = "Repeated error in file: ";
    if (line.rfind(kReport, 0) == 0) {
        *report = line;
        return 1;
    }
    const size_t comma = line.rfind(", ");
    if (line.rfind(kRepeated, 0) != 0 || comma == std::string::npos || comma < kRepeated.size()) return 0;
    *report = kReport + line.substr(kRepeated.size(), comma - kRepeated.size());
    return std::atoi(line.c_str() + comma + 2);
}

// How many error reports ("--->Error in file: ...") name this source module; an empty module counts
// them all.
inline int CountErrorReports(const std::vector<std::string>& lines, const std::string& module = "") {
    int count = 0;
    std::string report;
    for (const std::string& line : lines) {
        const int reports = ReportsOfLine(line, &report);
        if (reports > 0 && report.find(module) != std::string::npos) count += reports;
    }
    return count;
}

// How many error reports name exactly this module (not one whose name merely ends with it).
inline int CountModuleErrorReports(const std::vector<std::string>& lines, const std::string& module) {
    return CountErrorReports(lines, ": " + module + ", on line:");
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

// How many "--->Error in file: module, on line:line" reports the lines hold.
inline int CountErrorReportsAt(const std::vector<std::string>& lines, const std::string& module, int line) {
    const std::string wanted = "--->Error in file: " + module + ", on line:" + std::to_string(line);
    int count = 0;
    std::string report;
    for (const std::string& l : lines) {
        const int reports = ReportsOfLine(l, &report);
        if (report == wanted) count += reports;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Every event the queue delivered, and an optional hook that runs inside each delivery. The process
// reset clears both (and the queue's listeners); a fixture then adds RecordingListener in its set-up.
struct RecordedEvent {
    int id;
    void* data;
    int param;
    bool operator==(const RecordedEvent& o) const { return id == o.id && data == o.data && param == o.param; }
};

inline void PrintTo(const RecordedEvent& e, std::ostream* os) {
    *os << "{" << e.id << ", " << e.data << ", " << e.param << "}";
}

inline std::vector<RecordedEvent> g_recorded;
inline std::function<void(int, void*, int)> g_onEvent;

inline void RecordingListener(int id, void* data, int param) {
    g_recorded.push_back(RecordedEvent{id, data, param});
    if (g_onEvent) g_onEvent(id, data, param);
}

inline void ClearRecordedEvents() {
    g_recorded.clear();
    g_onEvent = nullptr;
}

inline std::vector<int> RecordedIds() {
    std::vector<int> ids;
    for (const RecordedEvent& e : g_recorded) ids.push_back(e.id);
    return ids;
}

inline int RecordedCount(int id) {
    int n = 0;
    for (const RecordedEvent& e : g_recorded) n += e.id == id;
    return n;
}

inline int RecordedCountWithParam(int id, int param) {
    int n = 0;
    for (const RecordedEvent& e : g_recorded) n += e.id == id && e.param == param;
    return n;
}

// Index of the first recorded event with the id at or after index from, or -1.
inline int RecordedIndexOf(int id, int from = 0) {
    for (size_t i = from < 0 ? 0 : (size_t)from; i < g_recorded.size(); ++i)
        if (g_recorded[i].id == id) return (int)i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Sets (or, with null, removes) an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
        else unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// ---------------------------------------------------------------------------------------------
// A numeric locale whose decimal separator is a comma (and whose thousands separator is a dot):
// an installed one, else one compiled into the scratch folder by the C library's localedef (every
// Debian has it) from a source of our own, so the check never skips for want of the locales
// package. Gives the locale's name, "" when none could be set.
inline std::string SetCommaNumericLocale(const std::filesystem::path& scratch) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (setlocale(LC_NUMERIC, name)) return name;
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "comma.src") << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                            "grouping 3;3\nEND LC_NUMERIC\n";
    std::ofstream charmap(scratch / "ascii.map");
    charmap << "<code_set_name> TW_ASCII\n<comment_char> %\n<escape_char> /\n<mb_cur_min> 1\n<mb_cur_max> 1\nCHARMAP\n";
    for (int c = 0; c < 128; ++c) {
        char line[32];
        snprintf(line, sizeof line, "<U%04X> /x%02x\n", c, c);
        charmap << line;
    }
    charmap << "END CHARMAP\n";
    charmap.close();
    // Warnings about the categories left out are expected; -c writes the locale anyway.
    const std::string command = "localedef -c -i '" + (scratch / "comma.src").string() + "' -f '" +
                                (scratch / "ascii.map").string() + "' '" + (scratch / "twcomma").string() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1) return "";
    setenv("LOCPATH", scratch.c_str(), 1);
    return setlocale(LC_NUMERIC, "twcomma") ? "twcomma" : "";
}

}  // namespace twtest
