#pragma once
// The game's plain text log. Every line is appended by opening, writing and closing the file, so the
// log survives a crash up to its last complete line. Lines hold the narrow code page with CR LF ends.
#include <cstdio>
#include <cwchar>

#include "engine/core/cException.h"

class cLogger {
public:
    static constexpr int PATH_SIZE = 512;
    static constexpr int BUFFER_SIZE = 512;
    static constexpr int INT_BUFFER_SIZE = 32;

    // Constant-initialised so that logging works from any other global's constructor.
    constexpr cLogger() : m_file(nullptr), m_path{}, m_buffer{} {
        const wchar_t* name = L"WENDLOW-log.txt";
        for (int i = 0; name[i] && i < PATH_SIZE - 1; ++i) m_path[i] = name[i];
    }
    ~cLogger();
    cLogger(const cLogger&) = delete;
    cLogger& operator=(const cLogger&) = delete;

    static cLogger* Instance();

    // Copies the path (cut to 511 characters); null is ignored.
    void SetPath(const wchar_t* path);
    const wchar_t* GetPath() const { return m_path; }

    // Appends the text and a line end.
    void Log(const wchar_t* text);
    // Appends "name=value" with the value formatted "%i".
    void LogInt(const wchar_t* name, int value);
    // Appends "name=text".
    void LogString(const wchar_t* name, const wchar_t* text);

private:
    bool OpenForAppend();
    void Write(const wchar_t* text);
    void Close();

    FILE* m_file;
    wchar_t m_path[PATH_SIZE];
    wchar_t m_buffer[BUFFER_SIZE];
};

extern cLogger g_logger;

// Error reports: the module is the calling source's path (__FILE__) or a short module name, the line
// is the report's line. The failing operation then returns false, 0 or null and the game goes on.
void LogError(const char* module, int line);
// As LogError, then the events posted in the current frame (for failures inside event handling).
void LogErrorWithEvents(const char* module, int line);

// The usual report from the failing spot.
#define LOG_ERROR() LogError(__FILE__, __LINE__)
#define LOG_ERROR_WITH_EVENTS() LogErrorWithEvents(__FILE__, __LINE__)
