// Reading the placeholder pictures' labels and marks from their pixels, as the tests that solve
// puzzles by looking do many times over.
// 1. A 1024x1024 background with its label at scale 4 and eight marks (two turned): the read, against
//    making the same picture (the generator's pass over every pixel) in the same run. Prints both times
//    and their ratio (target: the read in well under 50 ms).
// 2. An 800x600 frame of twenty buttons side by side: the whole frame read, and one button's area.
// Usage: bench_pictureText [repetitions, default 9]. Exits 1 when a read is wrong or the target is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/PictureText.h"
#include "tools/lib/SamplePicture.h"

namespace {

constexpr double kTargetMs = 50.0;

typedef std::chrono::steady_clock Clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

twtools::PictureExtras Marks() {
    twtools::PictureExtras extras;
    for (int i = 0; i < 8; ++i)
        extras.marks.push_back(twtools::SampleMark{40 + (i % 4) * 240, 60 + (i / 4) * 600, 180, 120,
                                                   "to Chapter 1, scene " + std::to_string(i), i % 3 == 2 ? 12.5 : 0.0});
    return extras;
}

twtools::SamplePixels Frame() {
    twtools::SamplePixels frame{800, 600, std::vector<uint32_t>(800 * 600, 0xFF203040u)};
    for (int i = 0; i < 20; ++i) {
        const twtools::SamplePixels button = twtools::MakeSamplePicture(
            "data/menu/button" + std::to_string(i) + ".png", 128, 64, twtools::ePictureStyle::ButtonNormal);
        const int left = 20 + (i % 5) * 150, top = 40 + (i / 5) * 130;
        for (int y = 0; y < button.height; ++y)
            std::copy_n(&button.argb[size_t(y * button.width)], button.width, &frame.argb[size_t((top + y) * 800 + left)]);
    }
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const twtools::PictureExtras extras = Marks();
    std::vector<double> make, read, frameRead, areaRead, ratio;
    twtools::SamplePixels big;
    twtest::PictureText text;
    const twtools::SamplePixels frame = Frame();
    twtest::PictureText frameText, areaText;
    for (int r = 0; r < repetitions; ++r) {
        Clock::time_point start = Clock::now();
        big = twtools::MakeSamplePicture("data/chapter1/game1/back0.png", 1024, 1024, twtools::ePictureStyle::Background,
                                         extras);
        make.push_back(MsSince(start));
        start = Clock::now();
        text = twtest::ReadPictureText(big);
        read.push_back(MsSince(start));
        ratio.push_back(read.back() / make.back());
        start = Clock::now();
        frameText = twtest::ReadPictureText(frame, twtest::PixelBox{0, 0, 800, 600}, true);
        frameRead.push_back(MsSince(start));
        start = Clock::now();
        areaText = twtest::ReadPictureText(frame, twtest::PixelBox{170, 40, 128, 64}, true);
        areaRead.push_back(MsSince(start));
    }
    bool ok = text.Find("back0") && text.marks.size() == extras.marks.size() && frameText.labels.size() == 20 &&
              areaText.Texts() == std::vector<std::string>{"button1"};
    for (const twtools::SampleMark& m : extras.marks) ok = ok && text.FindMark(m.label);
    if (!ok) std::printf("wrong reads:\n%s%s%s", text.Describe().c_str(), frameText.Describe().c_str(),
                         areaText.Describe().c_str());
    std::printf("1024x1024 picture, label and 8 marks: read %.2f ms, made %.2f ms, read/made %.2f (target: read < %.0f ms)\n",
                Median(read), Median(make), Median(ratio), kTargetMs);
    std::printf("800x600 frame of 20 buttons: whole %.2f ms, one button's area %.3f ms\n", Median(frameRead),
                Median(areaRead));
    if (Median(read) >= kTargetMs) ok = false;
    std::printf("%s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
