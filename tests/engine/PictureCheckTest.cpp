// The picture check and the decoder on the committed picture corpus: the
// tree's own pictures (shrunk) decode at their size, damaged ones and JPEGs
// whose Huffman table declares more codes than a table holds are refused
// with a reason, and what is refused keeps the size its header claims.
// A marker segment too short to count its own length is stepped over, as the
// decoder does; a table that short is refused by both.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/Pictures.h"

namespace {

std::string corpusFile(const std::string& name) {
    std::ifstream in(std::string(ROTORFALL_TEST_DATA) + "/../../fuzz/corpus/picture/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureCheck, DecodesWholePicturesAndRefusesDamagedOnesWithTheirClaimedSize) {
    struct Case {
        const char* file;
        bool whole;
        int width, height;    // claimed by the header
        const char* whyStart; // for a refused one
    };
    const Case cases[] = {
        {"tree-bg3-small.jpg", true, 32, 16, ""},
        {"tree-bg4-progressive.jpg", true, 24, 12, ""},
        {"tree-bg4-gray.jpg", true, 16, 16, ""},
        // Found by fuzzing: an APP0 segment whose length is 0, which the
        // decoder steps over.
        {"app0-length-0.jpg", true, 16, 16, ""},
        {"tree-ic_gold.png", true, 0, 0, ""}, // size checked against the decoder below
        {"dht-272-codes.jpg", false, 8, 8, "damaged ("},
        {"dht-counts-past-table.jpg", false, 8, 8, "damaged ("},
        {"cut-bg3-small.jpg", false, 32, 16, "cut short"},
        {"cut-bullet_gray_1.png", false, 0, 0, "cut short"},
        {"flipped-bullet_gray_1.png", false, 0, 0, "damaged (a chunk's CRC"},
    };
    for (const Case& c : cases) {
        const std::string bytes = corpusFile(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        const engine::PictureFacts facts = engine::inspectPicture(bytes);
        engine::DecodedPicture picture;
        const bool decoded = engine::decodePicture(bytes, picture);
        EXPECT_EQ(facts.whole, c.whole) << c.file << ": " << facts.why;
        EXPECT_EQ(decoded, c.whole) << c.file << ": " << picture.why;
        EXPECT_TRUE(facts.header) << c.file;
        if (c.width) {
            EXPECT_EQ(facts.width, c.width) << c.file;
            EXPECT_EQ(facts.height, c.height) << c.file;
        }
        if (c.whole) {
            EXPECT_EQ(picture.width, facts.width) << c.file;
            EXPECT_EQ(picture.height, facts.height) << c.file;
            EXPECT_EQ(picture.rgba.size(), static_cast<size_t>(picture.width) * picture.height * 4) << c.file;
        } else {
            EXPECT_EQ(facts.why.rfind(c.whyStart, 0), 0u) << c.file << ": " << facts.why;
            EXPECT_FALSE(picture.why.empty()) << c.file;
            EXPECT_TRUE(picture.rgba.empty()) << c.file;
        }
    }
}

TEST(PictureCheck, RefusesWhatIsNoPictureOrTooLarge) {
    // The tree's icon with an IHDR claiming 9000 x 9000, its CRC made to match.
    std::string huge = corpusFile("tree-ic_gold.png");
    for (int at : {16, 20}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = static_cast<char>(9000 >> 8);
        huge[at + 3] = static_cast<char>(9000 & 0xFF);
    }
    const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17));
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    // Its quantisation table (bytes 6-9: FF DB 00 43) said to be 0 bytes long.
    std::string shortTable = corpusFile("app0-length-0.jpg");
    ASSERT_EQ(shortTable.substr(6, 4), std::string("\xFF\xDB\x00\x43", 4));
    shortTable[8] = shortTable[9] = 0;
    const struct {
        std::string bytes;
        const char* whyStart;
    } cases[] = {
        {"", "not a picture"},
        {"GIF89a\x01\x00\x01\x00", "not a picture"},
        {std::string("\xFF\xD8\xFF\xD9", 4), "not a picture"},
        {huge, "too large (9000 x 9000)"},
        {shortTable, "not a picture"},
    };
    for (const auto& c : cases) {
        engine::DecodedPicture picture;
        EXPECT_FALSE(engine::decodePicture(c.bytes, picture));
        const engine::PictureFacts facts = engine::inspectPicture(c.bytes);
        EXPECT_FALSE(facts.whole);
        EXPECT_EQ(facts.why.rfind(c.whyStart, 0), 0u) << facts.why;
    }
}

} // namespace
