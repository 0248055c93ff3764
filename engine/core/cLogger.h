#pragma once
// The game's plain text log. The file is opened at the first line after the path is set and kept
// open for the run, each line handed to the system as it is written, so the log survives a crash up
// to its last complete line. Lines hold the narrow code page with CR LF ends.
//
// An error report of one module and line is written only the first few times in a run (the frame's
// events with the first of them only); later ones are counted, and the end of the run writes one
// line per such report with its count.
#include <cstdio>
#include <cwchar>

#include "engine/core/cException.h"

class cLogger {
public:
    static constexpr int PATH_SIZE = 512;
    static constexpr int BUFFER_SIZE = 512;
    static constexpr int INT_BUFFER_SIZE = 32;
    // Reports of one module and line written in a run; only the first writes the frame's events.
    static constexpr int REPORTS_IN_FULL = 3;

    // Constant-initialised so that logging works from any other global's constructor.
    constexpr cLogger() : m_file(nullptr), m_path{}, m_buffer{}, m_run(nullptr) {
        const wchar_t* name = L"WENDLOW-log.txt";
        for (int i = 0; name[i] && i < PATH_SIZE - 1; ++i) m_path[i] = name[i];
    }
    // Ends the run (EndRun).
    ~cLogger();
    cLogger(const cLogger&) = delete;
    cLogger& operator=(const cLogger&) = delete;

    static cLogger* Instance();

    // Ends the run of the previous file (EndRun), then copies the path (cut to 511 characters); null
    // is ignored.
    void SetPath(const wchar_t* path);
    const wchar_t* GetPath() const { return m_path; }

    // Appends the text and a line end.
    void Log(const wchar_t* text);
    // Appends "name=value" with the value formatted "%i".
    void LogInt(const wchar_t* name, int value);
    // Appends "name=text".
    void LogString(const wchar_t* name, const wchar_t* text);
    // As LogString, unless the run has that line already: for a fault met again each time the same
    // thing is asked for (a damaged file loaded by every visit to a scene).
    void LogStringOnce(const wchar_t* name, const wchar_t* text);

    // Counts a report of the module and line; gives how many the run has had, this one included.
    long long CountReport(const char* module, int line);
    // The end of a run: for each report that was only counted, "Repeated error in file: <module>,
    // on line:<line>, <n> more times"; then the file is closed, and the counts and the lines written
    // once start again.
    void EndRun();

private:
    struct sRun;
    sRun& Run();

    bool Open();
    void Write(const wchar_t* text);
    void Close();

    FILE* m_file;
    wchar_t m_path[PATH_SIZE];
    wchar_t m_buffer[BUFFER_SIZE];
    sRun* m_run;  // what the run has counted and written once; made when first needed
};

extern cLogger g_logger;

// Error reports: the module is the calling source's path (__FILE__) or a short module name, the line
// is the report's line. The failing operation then returns false, 0 or null and the game goes on.
void LogError(const char* module, int line);
// As LogError, then the events posted in the current frame (for failures inside event handling),
// with the first report of the module and line in the run only.
void LogErrorWithEvents(const char* module, int line);

// Data that is damaged or missing where it must be (a picture or sound that cannot be used, or is
// used in part, an archive that is refused, the font file that cannot be registered):
// "<what>=<archive>: <file> (<reason>)", or "<what>=<file> (<reason>)" for a
// file on disk; once a run for each such line, so a file asked for again and again is named once. The
// reason is UTF-8, as the platform layer gives it. Control characters are written as their codes.
void LogUnreadableData(const wchar_t* what, const wchar_t* archive, const wchar_t* path, const char* reason);

// The usual report from the failing spot.
#define LOG_ERROR() LogError(__FILE__, __LINE__)
#define LOG_ERROR_WITH_EVENTS() LogErrorWithEvents(__FILE__, __LINE__)
