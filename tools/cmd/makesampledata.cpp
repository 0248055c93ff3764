// makesampledata: writes the sample data set that a manifest lists into a folder.
//
//   makesampledata <manifest file or folder of manifests> <out folder>
//
// Exit code 0 when every file was made, 1 with a message on a bad manifest or a file that could not
// be written, 2 on wrong arguments.
#include <cstdio>
#include <string>

#include "tools/lib/SampleDataSet.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makesampledata <manifest file or folder> <out folder>\n");
        return 2;
    }
    twtools::SampleManifest manifest;
    std::string error;
    if (!twtools::LoadSampleManifest(argv[1], manifest, error) || !twtools::WriteSampleDataSet(manifest, argv[2], error)) {
        std::fprintf(stderr, "makesampledata: %s\n", error.c_str());
        return 1;
    }
    std::printf("makesampledata: %zu files into %s\n", manifest.files.size(), argv[2]);
    return 0;
}
