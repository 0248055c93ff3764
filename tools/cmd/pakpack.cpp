// pakpack: packs the files of a folder (and its sub-folders) into one PAK archive.
// Archives hold files by name alone, so two files of the same name (in any letter case) are an error.
//
//   pakpack [--mode M] [--key K] <folder> <archive.pak>
//
// M is the scramble mode byte (1 subtracts on reading, anything else adds), K the key (0-255).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/lib/PakBuilder.h"

namespace fs = std::filesystem;

namespace {
int Usage() {
    std::fprintf(stderr, "usage: pakpack [--mode M] [--key K] <folder> <archive.pak>\n");
    return 2;
}

bool ParseByte(const char* text, uint8_t& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 0);
    if (!end || *end || v < 0 || v > 255) return false;
    out = (uint8_t)v;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}
}

int main(int argc, char** argv) {
    uint8_t mode = 1;
    uint8_t key = 0xA7;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--mode" || a == "--key") && i + 1 < argc) {
            if (!ParseByte(argv[++i], a == "--mode" ? mode : key)) return Usage();
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) return Usage();
    const fs::path folder = args[0];
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "pakpack: %s is not a folder\n", folder.c_str());
        return 1;
    }

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            if (ec) break;
            continue;
        }
        // An archive written into the folder it packs must not end up inside the next one.
        std::error_code notThere;
        if (fs::equivalent(it->path(), args[1], notThere)) continue;
        files.push_back(it->path());
    }
    if (ec) {
        std::fprintf(stderr, "pakpack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    twtools::PakBuilder builder(mode, key);
    std::map<std::string, fs::path> seen;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        auto [at, fresh] = seen.emplace(Lower(name), file);
        if (!fresh) {
            std::fprintf(stderr, "pakpack: %s and %s have the same name inside an archive\n", at->second.c_str(),
                         file.c_str());
            return 1;
        }
        std::vector<uint8_t> data;
        if (!twtools::ReadBytes(file.string(), data)) {
            std::fprintf(stderr, "pakpack: cannot read %s\n", file.c_str());
            return 1;
        }
        if (!builder.Add(name, data)) {
            std::fprintf(stderr, "pakpack: %s: names are at most %d characters and archives at most 4 GiB\n",
                         file.c_str(), twtools::PakBuilder::MAX_NAME_LENGTH);
            return 1;
        }
    }
    if (!builder.WriteTo(args[1])) {
        std::fprintf(stderr, "pakpack: cannot write %s\n", args[1].c_str());
        return 1;
    }
    std::printf("pakpack: %d files into %s\n", builder.GetCount(), args[1].c_str());
    return 0;
}
