#include "engine/core/cLogger.h"

#include <string>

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

cLogger::~cLogger() { Close(); }

cLogger* cLogger::Instance() { return &g_logger; }

void cLogger::SetPath(const wchar_t* path) {
    if (!path) return;
    CopyCut(m_path, PATH_SIZE, path);
}

void cLogger::Close() {
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
}

bool cLogger::OpenForAppend() {
    Close();
    m_file = _wfopen(m_path, L"ab");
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
}

void cLogger::Log(const wchar_t* text) {
    if (!OpenForAppend()) return;
    CopyCut(m_buffer, BUFFER_SIZE, text ? text : L"");
    Write(m_buffer);
    Close();
}

void cLogger::LogInt(const wchar_t* name, int value) {
    if (!OpenForAppend()) return;
    wchar_t number[INT_BUFFER_SIZE];
    FormatW(number, INT_BUFFER_SIZE, L"%i", value);
    CopyCut(m_buffer, BUFFER_SIZE, name ? name : L"");
    AppendCut(m_buffer, BUFFER_SIZE, L"=");
    AppendCut(m_buffer, BUFFER_SIZE, number);
    Write(m_buffer);
    Close();
}

void cLogger::LogString(const wchar_t* name, const wchar_t* text) {
    if (!OpenForAppend()) return;
    CopyCut(m_buffer, BUFFER_SIZE, name ? name : L"");
    AppendCut(m_buffer, BUFFER_SIZE, L"=");
    AppendCut(m_buffer, BUFFER_SIZE, text ? text : L"");
    Write(m_buffer);
    Close();
}

void LogError(const char* module, int line) {
    constexpr size_t kLineSize = 256;
    std::wstring wideModule = platform::Utf8ToWide(module ? module : "");
    std::wstring text = FormatToWString(L"--->Error in file: %ls, on line:%i", wideModule.c_str(), line);
    if (text.size() > kLineSize - 1) text.resize(kLineSize - 1);
    g_logger.Log(text.c_str());
}

void LogErrorWithEvents(const char* module, int line) {
    LogError(module, line);
    g_eventQueue.DumpLastFrame();
}
