// The fuzz builds' error log: the readers report every bad input, and fuzzing feeds them little else,
// so the reports are dropped instead of being appended to a file a million times. The real log takes
// nothing from the input (only the source module and line), so nothing the fuzzers look for is lost.
#include "engine/core/cLogger.h"

void LogError(const char*, int) {}

void LogErrorWithEvents(const char*, int) {}
