// Archive and text-table speed.
// 1. A 64 MiB archive of 3,000 entries, built in a temporary folder: opening it, loading the whole data
//    region and extracting every entry, against a plain read of the same file into memory. Prints MB/s
//    of both and their ratio (target: the archive path at most 1.2 times the plain read; both paths
//    read into a fresh buffer of the data's size and free it outside the timing).
//    Extracting every entry one by one from the file, without a whole load, is printed for comparison.
// 2. A text table of 10,000 keys loaded from a key=value file, then a million look-ups with the keys
//    in another case. Prints the load time and the time per look-up.
// Usage: bench_pakBench [repetitions, default 7]. Exits 1 when a step fails or the ratio is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFile.h"
#include "engine/core/cStringTable.h"
#include "platform/crt.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

constexpr size_t kArchiveBytes = 64u << 20;
constexpr int kEntries = 3000;
constexpr double kTargetRatio = 1.2;
constexpr int kTableKeys = 10000;
constexpr int kFinds = 1000000;

typedef std::chrono::steady_clock Clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double MegabytesPerSecond(uint64_t bytes, double seconds) { return bytes / (1024.0 * 1024.0) / seconds; }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Entry sizes that vary from a few hundred bytes to about 45 KiB and add up to the archive's data size.
std::vector<uint32_t> EntrySizes(uint32_t& seed) {
    const size_t dataBytes = kArchiveBytes - 32 - (size_t)kEntries * 44;
    std::vector<uint32_t> sizes(kEntries);
    uint64_t sum = 0;
    for (uint32_t& size : sizes) {
        seed = seed * 1664525u + 1013904223u;
        size = 256 + (seed >> 8) % 44000;
        sum += size;
    }
    // Scale to the target, then put the rounding rest on the last entry.
    uint64_t scaled = 0;
    for (uint32_t& size : sizes) {
        size = (uint32_t)((double)size * dataBytes / sum);
        scaled += size;
    }
    sizes.back() += (uint32_t)(dataBytes - scaled);
    return sizes;
}

bool BuildArchive(const std::string& path, std::vector<std::wstring>& names) {
    uint32_t seed = 12345;
    twtools::PakBuilder builder(1, 0x5B);
    for (uint32_t size : EntrySizes(seed)) {
        std::vector<uint8_t> data(size);
        for (uint8_t& b : data) {
            seed = seed * 1664525u + 1013904223u;
            b = (uint8_t)(seed >> 24);
        }
        char name[32];
        std::snprintf(name, sizeof(name), "Entry%04d.dat", (int)names.size());
        if (!builder.Add(name, data)) return false;
        names.push_back(platform::Utf8ToWide(name));
    }
    return twtools::WriteBytes(path, builder.Build());
}

// What any loader of a whole file does: size it, allocate, read it in one go. The buffer is handed
// back, so that the caller frees it outside the timed part, as it does the archive's.
uint64_t PlainRead(const std::string& path, uint32_t& check, std::unique_ptr<uint8_t[]>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // The same allocation as the archive's whole load: a fresh buffer of the file's size.
    bytes.reset(new (std::nothrow) uint8_t[(size_t)length]);
    const size_t read = bytes ? std::fread(bytes.get(), 1, (size_t)length, file) : 0;
    std::fclose(file);
    if (read != (size_t)length) return 0;
    check += bytes[(size_t)length / 2];
    return (uint64_t)length;
}

// The game's way: open, load the whole region, take every entry from it by name. The caller's archive
// keeps the region until after the timed part.
bool ArchiveWhole(const std::wstring& path, const std::vector<std::wstring>& names, uint32_t& check,
                  cPAKFile& archive) {
    if (!archive.Open(path.c_str()) || archive.LoadWhole() == 0) return false;
    for (const std::wstring& name : names) {
        const uint32_t size = archive.ExtractFile(name.c_str());
        if (size == 0) return false;
        check += archive.GetFileData()[size - 1];
    }
    return true;
}

// Every entry read from the file on its own (no whole load).
bool ArchiveOneByOne(const std::wstring& path, const std::vector<std::wstring>& names, uint32_t& check) {
    cPAKFile archive;
    if (!archive.Open(path.c_str())) return false;
    for (const std::wstring& name : names) {
        const uint32_t size = archive.ExtractFile(name.c_str());
        if (size == 0) return false;
        check += archive.GetFileData()[size - 1];
    }
    return true;
}

bool BenchArchive(const std::filesystem::path& folder, int repetitions) {
    const std::string path = (folder / "bench.pak").string();
    const std::wstring widePath = platform::Utf8ToWide(path);
    std::vector<std::wstring> names;
    const auto buildStart = Clock::now();
    if (!BuildArchive(path, names)) {
        std::printf("could not build the archive\n");
        return false;
    }
    const uint64_t bytes = std::filesystem::file_size(path);
    std::printf("archive: %.1f MiB, %d entries, built in %.2f s\n", bytes / (1024.0 * 1024.0), (int)names.size(),
                SecondsSince(buildStart));

    // One untimed pass each, so both start from a warm file cache; then the passes take turns.
    uint32_t check = 0;
    std::unique_ptr<uint8_t[]> plainBytes;
    auto wholeArchive = std::make_unique<cPAKFile>();
    if (PlainRead(path, check, plainBytes) != bytes || !ArchiveWhole(widePath, names, check, *wholeArchive)) {
        std::printf("a read failed\n");
        return false;
    }
    std::vector<double> plain, whole, single;
    for (int i = 0; i < repetitions; ++i) {
        // Both paths pay the same: a fresh buffer of the data's size, faulted in by the read; neither
        // pays for giving it back.
        plainBytes.reset();
        wholeArchive = std::make_unique<cPAKFile>();
        auto start = Clock::now();
        if (PlainRead(path, check, plainBytes) != bytes) return false;
        plain.push_back(SecondsSince(start));
        plainBytes.reset();
        start = Clock::now();
        if (!ArchiveWhole(widePath, names, check, *wholeArchive)) return false;
        whole.push_back(SecondsSince(start));
        wholeArchive = std::make_unique<cPAKFile>();
        start = Clock::now();
        if (!ArchiveOneByOne(widePath, names, check)) return false;
        single.push_back(SecondsSince(start));
    }
    const double plainSeconds = Median(plain);
    const double wholeSeconds = Median(whole);
    const double ratio = wholeSeconds / plainSeconds;
    std::printf("plain read:                      %8.1f MB/s  (%.2f ms, median of %d)\n",
                MegabytesPerSecond(bytes, plainSeconds), plainSeconds * 1000, repetitions);
    std::printf("archive open+whole load+extract: %8.1f MB/s  (%.2f ms)\n", MegabytesPerSecond(bytes, wholeSeconds),
                wholeSeconds * 1000);
    std::printf("archive extract one by one:      %8.1f MB/s  (%.2f ms)\n",
                MegabytesPerSecond(bytes, Median(single)), Median(single) * 1000);
    std::printf("ratio archive/plain: %.2f (target at most %.1f) %s   [check %u]\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "ok" : "MISSED", check);
    return ratio <= kTargetRatio;
}

bool BenchTable(const std::filesystem::path& folder) {
    const std::string path = (folder / "table.txt").string();
    std::vector<twtools::KeyValue> lines;
    std::vector<std::wstring> queries;
    for (int i = 0; i < kTableKeys; ++i) {
        wchar_t key[64];
        FormatW(key, 64, L"ch%igame%itask%i", i % 6, (i / 6) % 8, i);
        lines.push_back({key, FormatToWString(L"Task text number %i^second line", i)});
        std::wstring upper = key;
        for (wchar_t& c : upper) c = (wchar_t)std::towupper(c);
        queries.push_back(upper);
    }
    if (!twtools::WriteKeyValueFile(path, lines)) {
        std::printf("could not write the table\n");
        return false;
    }
    cStringTable table;
    auto start = Clock::now();
    if (!table.LoadWithBreaks(platform::Utf8ToWide(path).c_str(), L'^') || table.GetCount() != kTableKeys) {
        std::printf("could not load the table\n");
        return false;
    }
    const double loadSeconds = SecondsSince(start);

    // The keys are visited in a scattered order, as the game's texts are.
    size_t found = 0;
    start = Clock::now();
    for (int i = 0; i < kFinds; ++i) {
        const wchar_t* text = table.Find(queries[((size_t)i * 7919u) % kTableKeys].c_str());
        if (text) found += (size_t)text[0];
    }
    const double findSeconds = SecondsSince(start);
    std::printf("text table: %d keys loaded in %.2f ms; %d case-insensitive finds: %.1f ns per find  [check %zu]\n",
                kTableKeys, loadSeconds * 1000, kFinds, findSeconds * 1e9 / kFinds, found);
    return found > 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "pakbench-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) {
        std::printf("no temporary folder\n");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    // Any error report lands in the temporary folder, not in the working folder.
    g_logger.SetPath(platform::Utf8ToWide((folder / "WENDLOW-log.txt").string()).c_str());

    const bool archiveOk = BenchArchive(folder, repetitions);
    const bool tableOk = BenchTable(folder);
    std::filesystem::remove_all(folder, error);
    return archiveOk && tableOk ? 0 : 1;
}
