/*
 * Tests of cBinaryCipher on arrays of 16-bit units. Each cipher type is enciphered and deciphered
 * over a sample of text units, and the sample must come back intact. The XOR type must undo itself
 * over all 65536 values, and enciphering in two calls must match one call. Units 0 to 0xFF must
 * never encipher to a byte-order mark, and null arrays or counts of zero or less must change
 * nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cBinaryCipher.h"

namespace {
// Units a text file of the game holds: ASCII, Latin-1, line ends, and wider letters below 0x8000.
const std::vector<uint16_t> kPlain = {0x0000, 0x000A, 0x000D, 0x0041, 0x007A, 0x00E9, 0x00FF, 0x0100, 0x3042, 0x7FFF};

// One round-trip case: the name becomes the test's suffix, type is passed as the cipher id, and
// changesUnits says whether enciphering must alter the sample.
struct RoundTripCase {
    const char* name;
    int type;
    bool changesUnits;
};

class CipherRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};
}

TEST_P(CipherRoundTrip, DecipherRestoresEncipheredUnits) {
    const RoundTripCase c = GetParam();
    cBinaryCipher cipher;
    std::vector<uint16_t> units = kPlain;
    cipher.Encipher(units.data(), (int)units.size(), c.type);
    // The sample must differ after enciphering for a real cipher type, and stay as it is for
    // CIPHER_NONE and for the unknown type 7.
    EXPECT_EQ(units != kPlain, c.changesUnits);
    cipher.Decipher(units.data(), (int)units.size(), c.type);
    EXPECT_EQ(units, kPlain);
}

INSTANTIATE_TEST_SUITE_P(Types, CipherRoundTrip,
                         ::testing::Values(RoundTripCase{"None", CIPHER_NONE, false},
                                           RoundTripCase{"DoubleAdd", CIPHER_DOUBLE_ADD, true},
                                           RoundTripCase{"Add", CIPHER_ADD, true}, RoundTripCase{"Xor", CIPHER_XOR, true},
                                           RoundTripCase{"Unknown7", 7, false}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(Cipher, XorTwiceIsIdentityForEveryUnit) {
    cBinaryCipher cipher;
    std::vector<uint16_t> all(65536);
    // All 65536 values, so the identity is checked for every unit and not just the sample.
    for (int i = 0; i < 65536; ++i) all[i] = (uint16_t)i;
    std::vector<uint16_t> units = all;
    cipher.Encipher(units.data(), (int)units.size(), CIPHER_XOR);
    cipher.Encipher(units.data(), (int)units.size(), CIPHER_XOR);
    EXPECT_EQ(units, all);
}

TEST(Cipher, WorksInPiecesLikeAWhole) {
    cBinaryCipher cipher;
    for (int type : {CIPHER_DOUBLE_ADD, CIPHER_ADD, CIPHER_XOR}) {
        std::vector<uint16_t> whole = kPlain, pieces = kPlain;
        cipher.Encipher(whole.data(), (int)whole.size(), type);
        // Splitting after three units passes only if no unit's result depends on where its call
        // began.
        cipher.Encipher(pieces.data(), 3, type);
        cipher.Encipher(pieces.data() + 3, (int)pieces.size() - 3, type);
        EXPECT_EQ(whole, pieces) << "type " << type;
    }
}

// The reader turns a leading byte-order mark into a line feed before deciphering, so no plain first
// unit of a profile may encipher to one.
TEST(Cipher, NoLatin1UnitEnciphersToAByteOrderMark) {
    cBinaryCipher cipher;
    for (int type : {CIPHER_DOUBLE_ADD, CIPHER_ADD, CIPHER_XOR}) {
        // Only units 0 to 0xFF are tried, and both byte orders of the mark are rejected.
        for (int u = 0; u <= 0xFF; ++u) {
            uint16_t unit = (uint16_t)u;
            cipher.Encipher(&unit, 1, type);
            EXPECT_NE(unit, 0xFEFF) << "type " << type << " unit " << u;
            EXPECT_NE(unit, 0xFFFE) << "type " << type << " unit " << u;
        }
    }
}

TEST(Cipher, NullArrayAndEmptyCountsAreIgnored) {
    cBinaryCipher cipher;
    cipher.Encipher(nullptr, 5, CIPHER_XOR);
    cipher.Decipher(nullptr, 5, CIPHER_XOR);
    uint16_t unit = 0x41;
    cipher.Encipher(&unit, 0, CIPHER_XOR);
    // A negative count, under another type, must also leave the unit alone, as the zero count
    // before it must.
    cipher.Decipher(&unit, -3, CIPHER_ADD);
    EXPECT_EQ(unit, 0x41);
}
