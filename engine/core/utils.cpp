/*
 * Time, path, text, number, colour and random helpers. FormatTimeMMSS splits the seconds with
 * SplitSeconds, picks one of four zero-padded formats and cuts the text to fit the caller's
 * buffer. SplitPath keeps the text after the last slash or backslash, ParseNumberList collects
 * runs of decimal digits, and the colour packers put alpha in the top byte.
 */
#include "engine/core/utils.h"

#include <climits>
#include <cmath>
#include <cwchar>

#include "engine/core/cLogger.h"
#include "platform/crt.h"

namespace {
// Longest time the formatter shows; keeps the minute count inside an int for any input.
constexpr float MAX_FORMATTED_SECONDS = 1.0e9f;

// Float to int as the x86 conversion does it: values an int cannot hold (and NaN) give INT_MIN.
int TruncateToInt(float value) {
    // The negated test is also true for NaN, which fails every comparison.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return INT_MIN;
    return (int)value;
}
}

void SplitSeconds(float seconds, float& hours, float& minutes, float& restSeconds) {
    // Example: 3725 s gives hours 1, minutes 2 and rest 5.
    hours = std::trunc(seconds * (1.0f / 3600.0f));
    minutes = std::trunc((seconds - hours * 3600.0f) * (1.0f / 60.0f));
    restSeconds = seconds - hours * 3600.0f - minutes * 60.0f;
}

void FormatTimeMMSS(wchar_t* buffer, size_t bufferSize, float seconds) {
    if (!buffer || bufferSize == 0) return;
    int totalMinutes = 0;
    int wholeSeconds = 0;
    // NaN fails this test too and shows zeros.
    if (seconds >= 0.0f) {
        if (seconds > MAX_FORMATTED_SECONDS) seconds = MAX_FORMATTED_SECONDS;
        float hours, minutes, rest;
        SplitSeconds(seconds, hours, minutes, rest);
        // The 1e9 cap keeps this near 16.7 million minutes, well inside an int. Example: 125.4 s
        // gives 2 minutes and 5 seconds, shown as "02:05 " with its trailing space.
        totalMinutes = (int)hours * 60 + (int)minutes;
        wholeSeconds = (int)rest;
        // Float rounding in the subtractions can leave rest slightly below zero.
        if (wholeSeconds < 0) wholeSeconds = 0;
    }
    const wchar_t* format = totalMinutes < 10 ? (wholeSeconds < 10 ? L"0%i:0%i " : L"0%i:%i ")
                                              : (wholeSeconds < 10 ? L"%i:0%i " : L"%i:%i ");
    // Formatted whole first, then cut to the caller's buffer.
    wchar_t text[32];
    FormatW(text, 32, format, totalMinutes, wholeSeconds);
    size_t length = wcslen(text);
    // Room is kept for the terminator, so a 4-character buffer receives "02:".
    if (length > bufferSize - 1) length = bufferSize - 1;
    wmemcpy(buffer, text, length);
    buffer[length] = 0;
}

std::wstring FormatTimeMMSS(float seconds) {
    wchar_t buffer[32];
    FormatTimeMMSS(buffer, 32, seconds);
    return buffer;
}

bool SplitPath(const wchar_t* path, std::wstring& name) {
    if (!path) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    const wchar_t* start = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') start = p + 1;
    name = start;
    return true;
}

bool SplitPath(const wchar_t* path, wchar_t* name, size_t nameSize) {
    if (!path) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    if (!name || nameSize == 0) return false;
    std::wstring result;
    SplitPath(path, result);
    // At most nameSize - 1 characters are copied, so the terminator always fits.
    size_t count = result.size() < nameSize - 1 ? result.size() : nameSize - 1;
    result.copy(name, count);
    name[count] = 0;
    return true;
}

std::wstring FoldCaseAscii(const wchar_t* text) {
    std::wstring folded(text);
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z') c = (wchar_t)(c - L'A' + L'a');
    return folded;
}

std::string FoldCaseAscii(const char* text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return folded;
}

void ParseNumberList(const wchar_t* text, std::vector<int>& list) {
    if (!text) {
        LogError(__FILE__, __LINE__);
        return;
    }
    bool inRun = false;
    long long value = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p >= L'0' && *p <= L'9') {
            // Saturate instead of overflowing on runs an int cannot hold.
            if (value <= INT_MAX) value = value * 10 + (*p - L'0');
            inRun = true;
        } else if (inRun) {
            // Example: "12, 7;" gives 12 and 7, each appended when the non-digit after it is read.
            list.push_back(value > INT_MAX ? INT_MAX : (int)value);
            inRun = false;
            value = 0;
        }
    }
}

DWORD PackColorARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return ((DWORD)a << 24) + ((DWORD)r << 16) + ((DWORD)g << 8) + (DWORD)b;
}

DWORD PackColorARGBFloat(float a, float r, float g, float b) {
    // Example: 1.0 gives 255 and 0.5 gives 127. Values an int cannot hold become INT_MIN, whose
    // low byte is 0.
    auto channel = [](float value) { return (DWORD)TruncateToInt(value * 255.0f) & 0xFFu; };
    return (channel(a) << 24) + (channel(r) << 16) + (channel(g) << 8) + channel(b);
}

float RandomFloat(float min, float max) {
    float d = max - min;
    if (d == 0.0f) return max;
    // rand() % 32767 lies in 0..32766, so the result runs from min up to just below max, and equal
    // bounds return max.
    return min + (float)(rand() % 32767) * d / 32767.0f;
}
