// The generated manifest of the click areas' fits as a run writes its section again: the blocks placed
// by hand in that section stay where they were, the run's lines they stand in for or leave out stay
// out, and the other sections and the opening comment are left as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/ClickAreas.h"
#include "support/TestSupport.h"

namespace {

// The file's parts that a run writing chapter 1 leaves as they are: the opening comment, the blocks
// placed by hand in chapter 1, and chapter 2.
const std::string kOpening = "# The fits; a run writes its own section.\n# == chapter 1\n";
const std::string kFitByHand =
    "# by hand: the b keeps off the c\n"
    "fit data/b.png 32 32 pad=1,0,0,0 # by hand\n";
const std::string kMarksByHand =
    "# placed by hand: the d's two marks name it as its spot,\n"
    "# on two lines\n"
    "mark data/d.png 10 10 20 20 The d # by hand\n"
    "mark data/d.png 40 10 5 5 The spot # by hand\n";
const std::string kNoHole =
    "# by hand: the e needs no hole (another manifest has it)\n"
    "# leaves out: clear data/e.png 0 0 3 3\n";
const std::string kPatchByHand = "patch data/h.png 0 0 4 4 data/b.png 0 0 4 4 # by hand\n";
const std::string kChapter2 =
    "# == chapter 2\n"
    "fit data/x.png 16 16 pad=0,0,0,0\n"
    "# by hand: the x's hole keeps its place\n";

const std::string kBefore = kOpening + "clear data/a.png 0 0 4 4\n" + kFitByHand + "fit data/c.png 32 32 pad=0,0,0,0\n" +
                            kMarksByHand + kNoHole + "mark data/g.png 0 0 8 8 click\n" + kPatchByHand + kChapter2;

// What the run writes for chapter 1: its own fit of the b, a mark on the d over a kept one's box and
// one clear of them, a patch on the h over the kept one, the hole in the e that a block leaves out
// and the patch painted from it, the rest as it finds them.
const char* const kRun =
    "clear data/a.png 0 0 5 5\n"
    "clear data/e.png 0 0 3 3\n"
    "fit data/b.png 64 32 pad=0,0,0,0\n"
    "fit data/c.png 64 32 pad=0,0,0,0\n"
    "mark data/d.png 12 12 20 20 click\n"
    "mark data/d.png 60 60 4 4 click\n"
    "mark data/g.png 0 0 8 8 click\n"
    "patch data/g.png 1 1 2 2 data/e.png 1 1 2 2\n"
    "patch data/h.png 2 2 4 4 data/c.png 0 0 4 4\n";

const std::string kAfter = kOpening + "clear data/a.png 0 0 5 5\n" + kFitByHand + "fit data/c.png 64 32 pad=0,0,0,0\n" +
                           kMarksByHand + "mark data/d.png 60 60 4 4 click\n" + kNoHole + "mark data/g.png 0 0 8 8 click\n" +
                           kPatchByHand + kChapter2;

TEST(ClickAreaFitsFile, ARunWritingItsSectionAgainKeepsTheBlocksPlacedByHand) {
    const std::string file = (twtest::FreshTestFolder("click_area_fits_file") / "clickareas.txt").string();
    std::ofstream(file) << kBefore;
    twtest::WriteManifestSection(file, "# == chapter 1", kRun);
    EXPECT_EQ(twtest::ReadWholeFile(file), kAfter);
    // Once more, on what the first run left: the same bytes.
    twtest::WriteManifestSection(file, "# == chapter 1", kRun);
    EXPECT_EQ(twtest::ReadWholeFile(file), kAfter);
}

// A section written anew keeps no block: there is none before it.
TEST(ClickAreaFitsFile, ANewSectionHoldsTheRunsLinesAlone) {
    const std::string file = (twtest::FreshTestFolder("click_area_fits_file") / "clickareas.txt").string();
    std::ofstream(file) << kBefore;
    twtest::WriteManifestSection(file, "# == chapter 3", "fit data/y.png 8 8 pad=0,0,0,0\n");
    EXPECT_EQ(twtest::ReadWholeFile(file), kBefore + "# == chapter 3\nfit data/y.png 8 8 pad=0,0,0,0\n");
}

}  // namespace
