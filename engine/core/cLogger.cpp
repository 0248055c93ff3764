#include "engine/core/cLogger.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "platform/crt.h"

namespace {
// Copies at most size-1 characters and always terminates.
void CopyCut(wchar_t* dest, int size, const wchar_t* src) {
    int i = 0;
    for (; src[i] && i < size - 1; ++i) dest[i] = src[i];
    dest[i] = 0;
}

// Appends src to the buffer, cutting what does not fit.
void AppendCut(wchar_t* dest, int size, const wchar_t* src) {
    int used = (int)wcslen(dest);
    if (used < size - 1) CopyCut(dest + used, size - used, src);
}
}

// The error reports of a run by module and line, in the order they first came, and the lines
// written once.
struct cLogger::sRun {
    struct sReport {
        std::string module;
        int line;
        long long count;
    };
    std::vector<sReport> reports;
    std::unordered_map<std::string, size_t> index;  // "<line>:<module>" -> place in reports
    std::unordered_set<std::wstring> onceLines;
};

cLogger::~cLogger() { EndRun(); }

cLogger* cLogger::Instance() { return &g_logger; }

void cLogger::SetPath(const wchar_t* path) {
    if (!path) return;
    EndRun();
    CopyCut(m_path, PATH_SIZE, path);
}

cLogger::sRun& cLogger::Run() {
    if (!m_run) m_run = new sRun();
    return *m_run;
}

long long cLogger::CountReport(const char* module, int line) {
    sRun& run = Run();
    const std::string name = module ? module : "";
    auto [found, added] = run.index.try_emplace(std::to_string(line) + ":" + name, run.reports.size());
    if (added) run.reports.push_back({name, line, 0});
    return ++run.reports[found->second].count;
}

void cLogger::EndRun() {
    if (sRun* run = m_run) {
        // Taken first: the lines below count nothing, and a logger being destroyed keeps no memory.
        m_run = nullptr;
        for (const sRun::sReport& r : run->reports) {
            if (r.count <= REPORTS_IN_FULL) continue;
            const std::wstring module = platform::Utf8ToWide(r.module);
            Log(FormatToWString(L"Repeated error in file: %ls, on line:%i, %lli more times", module.c_str(), r.line,
                                r.count - REPORTS_IN_FULL)
                    .c_str());
        }
        delete run;
    }
    Close();
}

void cLogger::Close() {
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
}

// The file stays open for the run; one that cannot be opened is tried again at the next line.
bool cLogger::Open() {
    if (!m_file) m_file = _wfopen(m_path, L"ab");
    return m_file != nullptr;
}

// The file holds the narrow code page (UTF-8 here) with the text-mode line end CR LF.
void cLogger::Write(const wchar_t* text) {
    std::string narrow = platform::WideToUtf8(text);
    std::string out;
    out.reserve(narrow.size() + 8);
    for (char c : narrow) {
        if (c == '\n') out += '\r';
        out += c;
    }
    out += "\r\n";
    fwrite(out.data(), 1, out.size(), m_file);
    // Handed to the system at once: a crash loses no complete line.
    fflush(m_file);
}

void cLogger::Log(const wchar_t* text) {
    if (!Open()) return;
    CopyCut(m_buffer, BUFFER_SIZE, text ? text : L"");
    Write(m_buffer);
}

void cLogger::LogInt(const wchar_t* name, int value) {
    if (!Open()) return;
    wchar_t number[INT_BUFFER_SIZE];
    FormatW(number, INT_BUFFER_SIZE, L"%i", value);
    CopyCut(m_buffer, BUFFER_SIZE, name ? name : L"");
    AppendCut(m_buffer, BUFFER_SIZE, L"=");
    AppendCut(m_buffer, BUFFER_SIZE, number);
    Write(m_buffer);
}

void cLogger::LogString(const wchar_t* name, const wchar_t* text) {
    if (!Open()) return;
    CopyCut(m_buffer, BUFFER_SIZE, name ? name : L"");
    AppendCut(m_buffer, BUFFER_SIZE, L"=");
    AppendCut(m_buffer, BUFFER_SIZE, text ? text : L"");
    Write(m_buffer);
}

void cLogger::LogStringOnce(const wchar_t* name, const wchar_t* text) {
    std::wstring line = name ? name : L"";
    line += L"=";
    line += text ? text : L"";
    if (Run().onceLines.insert(line).second) LogString(name, text);
}

namespace {
// Writes the report when it is among the first of its module and line in the run; gives how many
// the run has had.
long long WriteReport(const char* module, int line) {
    const long long count = g_logger.CountReport(module, line);
    if (count > cLogger::REPORTS_IN_FULL) return count;
    constexpr size_t kLineSize = 256;
    std::wstring wideModule = platform::Utf8ToWide(module ? module : "");
    std::wstring text = FormatToWString(L"--->Error in file: %ls, on line:%i", wideModule.c_str(), line);
    if (text.size() > kLineSize - 1) text.resize(kLineSize - 1);
    g_logger.Log(text.c_str());
    return count;
}
}  // namespace

void LogError(const char* module, int line) { WriteReport(module, line); }

void LogErrorWithEvents(const char* module, int line) {
    // The same spot failing again mostly does so in the same frames: its first events tell it all.
    if (WriteReport(module, line) == 1) g_eventQueue.DumpLastFrame();
}

namespace {
// Names from archives and decoders' words are outside input: a control character in them must not
// break the line or hide what follows, so it is written as its code ("\x0A").
std::wstring Printable(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        const uint32_t code = (uint32_t)c;
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
        if (control) out += FormatToWString(code < 0x100 ? L"\\x%02X" : L"\\u%04X", code);
        else out += c;
    }
    return out;
}
}  // namespace

void LogUnreadableData(const wchar_t* what, const wchar_t* archive, const wchar_t* path, const char* reason) {
    std::wstring line = archive ? std::wstring(archive) + L": " : std::wstring();
    line += path ? path : L"";
    line += L" (" + platform::Utf8ToWide(reason ? reason : "") + L")";
    g_logger.LogStringOnce(what, Printable(line).c_str());
}
