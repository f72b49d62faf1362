/*
 * Checks the conversions between Windows-1252 bytes, UTF-8 and code points, and the upper and
 * lower casing and comparison of text in that code page. Two tests walk all 256 byte values, so
 * one wrong byte is enough to fail them; the others pin chosen characters, malformed input and
 * ordering. Text in the code page is mostly made by passing UTF-8 literals through Utf8ToAnsi, so
 * the casing and comparison tests also rely on that conversion.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Holds each byte value once, in ascending order. The zero byte comes first, so a conversion that
// stopped at a terminator would lose the whole string.
std::string AllBytes() {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

}  // namespace

TEST(TextTest, AllBytesSurviveARoundTrip) {
    const std::string bytes = AllBytes();
    bool ok = false;
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(bytes), &ok), bytes);
    EXPECT_TRUE(ok);
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(CodePointToAnsi(AnsiToCodePoint(static_cast<unsigned char>(c))), c) << c;
    }
}

TEST(TextTest, HighHalfMapsToTheWindows1252Characters) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    // Windows-1252 assigns no character to 0x81 and 0x9D; they are expected as the control code
    // points of the same value, which lets them round trip too.
    const Case cases[] = {
        {0x80, "€"}, {0x82, "‚"}, {0x83, "ƒ"}, {0x84, "„"},      {0x85, "…"},      {0x86, "†"},
        {0x87, "‡"}, {0x88, "ˆ"}, {0x89, "‰"}, {0x8A, "Š"},      {0x8B, "‹"},      {0x8C, "Œ"},
        {0x8E, "Ž"}, {0x91, "‘"}, {0x92, "’"}, {0x93, "“"},      {0x94, "”"},      {0x95, "•"},
        {0x96, "–"}, {0x97, "—"}, {0x98, "˜"}, {0x99, "™"},      {0x9A, "š"},      {0x9B, "›"},
        {0x9C, "œ"}, {0x9E, "ž"}, {0x9F, "Ÿ"}, {0xA0, "\u00A0"}, {0xC6, "Æ"},      {0xD8, "Ø"},
        {0xC5, "Å"}, {0xDF, "ß"}, {0xFF, "ÿ"}, {0x81, "\u0081"}, {0x9D, "\u009D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    }
}

TEST(TextTest, CharactersOutsideTheCodePageAndBadUtf8AreRefused) {
    bool ok = true;
    // A valid character that the code page lacks gives one '?', however many bytes it takes in
    // UTF-8.
    EXPECT_EQ(Utf8ToAnsi("Ǿ", &ok), "?");
    EXPECT_FALSE(ok);
    // Malformed input gives one '?' per byte: two for the cut-off E2 82, two for the overlong C0
    // AF, three for the surrogate ED A0 80.
    EXPECT_EQ(Utf8ToAnsi("a\xE2\x82", &ok), "a??");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Utf8ToAnsi("\xC0\xAF", &ok), "??");
    EXPECT_EQ(Utf8ToAnsi("\xED\xA0\x80", &ok), "???");
    EXPECT_EQ(Utf8ToAnsi("\xFF", &ok), "?");
    // Byte 0x80 is the euro sign, so U+0080 has no byte to go to, unlike U+0081.
    EXPECT_EQ(Utf8ToAnsi("\u0080", &ok), "?");
    EXPECT_EQ(Utf8ToAnsi("😀x", &ok), "?x");
    EXPECT_FALSE(ok);
    // ok is still false here, so this also shows that a full conversion sets it to true. The
    // expected literal is split because a hex escape takes in every hex digit that follows, and
    // "\x805" would be one escape.
    EXPECT_EQ(Utf8ToAnsi("Ærø €5", &ok),
              "\xC6r\xF8 \x80"
              "5");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Utf8ToAnsi("Ærø"), "\xC6r\xF8");  // ok pointer is optional
}

TEST(TextTest, AnsiUpperFollowsTheCodePage) {
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        unsigned char expected = b;
        if (c >= 'a' && c <= 'z') expected = static_cast<unsigned char>(c - 32);
        // These letters lie 32 above their capitals: 0xE6 (æ) - 32 = 0xC6 (Æ). 0xF7 is the
        // division sign and has no case.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) expected = static_cast<unsigned char>(c - 32);
        if (c == 0x9A) expected = 0x8A;
        if (c == 0x9C) expected = 0x8C;
        if (c == 0x9E) expected = 0x8E;
        // Subtracting 32 from ÿ would give 0xDF, which is ß; its capital is at 0x9F.
        if (c == 0xFF) expected = 0x9F;
        EXPECT_EQ(AnsiUpper(b), expected) << c;
        // Lower case is the inverse on every letter that has two cases.
        if (expected != b) {
            EXPECT_EQ(AnsiLower(expected), b) << c;
        }
    }
    EXPECT_EQ(AnsiUpper(0xDF), 0xDF);  // ß
    EXPECT_EQ(AnsiUpper(0xB5), 0xB5);  // µ
    EXPECT_EQ(AnsiUpper(0xF7), 0xF7);  // ÷
    EXPECT_EQ(AnsiLower(0xD7), 0xD7);  // ×
    EXPECT_EQ(AnsiUpperCase(Utf8ToAnsi("æbleskiver på ÿ")), Utf8ToAnsi("ÆBLESKIVER PÅ Ÿ"));
    EXPECT_EQ(AnsiLowerCase(Utf8ToAnsi("ÆØÅ ŠŒŽ")), Utf8ToAnsi("æøå šœž"));
}

TEST(TextTest, CompareTextIgnoresCase) {
    EXPECT_EQ(AnsiCompareText("Bmps", "BMPS"), 0);
    EXPECT_TRUE(AnsiSameText(Utf8ToAnsi("Ærø"), Utf8ToAnsi("ærØ")));
    EXPECT_FALSE(AnsiSameText("abc", "abcd"));
    // With case ignored the first text is a prefix of the second, and the shorter one sorts first.
    EXPECT_LT(AnsiCompareText("abc", "ABCD"), 0);
    EXPECT_GT(AnsiCompareText("abd", "ABC"), 0);
    EXPECT_LT(AnsiCompareText("", "a"), 0);
    // Bytes above 0x7F sort after ASCII, as unsigned bytes.
    EXPECT_GT(AnsiCompareText(Utf8ToAnsi("Å"), "Z"), 0);
}
