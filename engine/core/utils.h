#pragma once
// Small pure helpers shared by the whole game: time splitting and formatting, file names out of
// paths, case folding, number lists, colour packing and random floats.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/wintypes.h"

// hours and minutes truncated; the rest in seconds. All three as floats.
void SplitSeconds(float seconds, float& hours, float& minutes, float& restSeconds);

// "MM:SS " (minutes include the hours, so they pass 59 on long times; each part at least two
// digits; one trailing blank). Negative times give "00:00 ". The text is cut to the buffer.
void FormatTimeMMSS(wchar_t* buffer, size_t bufferSize, float seconds);
std::wstring FormatTimeMMSS(float seconds);

// The characters after the last '\' or '/': the whole path without one, empty when it ends in
// one. A null path is reported and leaves the output unchanged (false). The buffer form cuts the
// name to fit.
bool SplitPath(const wchar_t* path, std::wstring& name);
bool SplitPath(const wchar_t* path, wchar_t* name, size_t nameSize);

// The text with ASCII capitals made small, the same folding as _wcsicmp/_stricmp: the key of a
// hashed look-up that must match as those compares do.
std::wstring FoldCaseAscii(const wchar_t* text);
std::string FoldCaseAscii(const char* text);

// Appends the value of every run of digits 0-9 that is followed by another character; a run at
// the very end is not taken. No signs. Runs too large for an int give the largest int.
void ParseNumberList(const wchar_t* text, std::vector<int>& list);

DWORD PackColorARGB(BYTE a, BYTE r, BYTE g, BYTE b);
// Each channel is value x 255 truncated, of which only the low 8 bits count.
DWORD PackColorARGBFloat(float a, float r, float g, float b);

// min + (rand() % 32767) x (max - min) / 32767; max itself when max == min.
float RandomFloat(float min, float max);
