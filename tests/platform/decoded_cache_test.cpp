// The keeper of decoded pictures and sounds: found only by the very same bytes, only while on, and
// within its size, the oldest going first.
#include <gtest/gtest.h>

#include <string>

#include "platform/decoded_cache.h"

namespace {

using Cache = platform::DecodedCache<std::string>;

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Found(Cache& cache, const std::string& key) {
    std::string value = "none";
    cache.Find(Bytes(key), key.size(), [&](const std::string& v) { value = v; });
    return value;
}

TEST(DecodedCache, FindsOnlyTheVeryBytesKeptAndOnlyWhileOn) {
    Cache cache(1000);
    cache.Keep(Bytes("abc"), 3, "off", 10);
    EXPECT_EQ(Found(cache, "abc"), "none");
    cache.Enable(true);
    cache.Keep(Bytes("abc"), 3, "first", 10);
    cache.Keep(Bytes("abc"), 3, "second", 10);
    EXPECT_EQ(Found(cache, "abc"), "first");
    EXPECT_EQ(Found(cache, "abd"), "none");
    EXPECT_EQ(Found(cache, "ab"), "none");
    EXPECT_EQ(Found(cache, std::string("abc\0", 4)), "none");
    cache.Enable(false);
    EXPECT_EQ(Found(cache, "abc"), "none");
    cache.Enable(true);
    EXPECT_EQ(Found(cache, "abc"), "first");
    EXPECT_FALSE(cache.Find(nullptr, 0, [](const std::string&) { ADD_FAILURE(); }));
}

TEST(DecodedCache, KeepsWithinItsSizeTheOldestGoingFirst) {
    Cache cache(100);
    cache.Enable(true);
    cache.Keep(Bytes("a"), 1, "A", 40);
    cache.Keep(Bytes("b"), 1, "B", 40);
    cache.Keep(Bytes("c"), 1, "C", 40);  // a goes
    EXPECT_EQ(Found(cache, "a"), "none");
    EXPECT_EQ(Found(cache, "b"), "B");
    EXPECT_EQ(Found(cache, "c"), "C");
    cache.Keep(Bytes("d"), 1, "D", 101);  // larger than the whole: not kept, nothing goes
    EXPECT_EQ(Found(cache, "d"), "none");
    EXPECT_EQ(Found(cache, "b"), "B");
    cache.Keep(Bytes("e"), 1, "E", 100);  // takes it all
    EXPECT_EQ(Found(cache, "b"), "none");
    EXPECT_EQ(Found(cache, "c"), "none");
    EXPECT_EQ(Found(cache, "e"), "E");
}

}  // namespace
