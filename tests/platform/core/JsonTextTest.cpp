/*
 * Checks the limits around JSON parsing: how deep a text may nest, that parser failures arrive as
 * one short error type, and that shortened text stays valid UTF-8.
 */
#include "platform/core/JsonText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::HasSubstr;

namespace
{
// Nested(3) gives [[[]]], so the argument is the exact depth.
std::string Nested(std::size_t _Depth)
{
    return std::string(_Depth, '[') + std::string(_Depth, ']');
}
} // namespace

TEST(JsonTextTest, NestingIsBoundedOutsideStringsOnly)
{
    // The limit is inclusive: 4 levels pass with a limit of 4 and 5 do not.
    EXPECT_EQ(ParseJsonText(Nested(4), 4), nlohmann::json::parse(Nested(4)));
    EXPECT_THROW(ParseJsonText(Nested(5), 4), JsonTextError);
    EXPECT_NO_THROW(ParseJsonText(Nested(c_MaxJsonDepth)));
    try
    {
        (void)ParseJsonText(Nested(100000));
        FAIL() << "no error for a deep value";
    }
    catch (const JsonTextError& _Error)
    {
        EXPECT_THAT(_Error.what(), HasSubstr("nested deeper than 256 levels"));
    }
    // Brackets and escaped quotes inside strings are text, not nesting.
    const std::string text = R"({"a": "[[[[[[ \" {{{{{{", "b": [1]})";
    // The object and the array make 2 levels. Counting the brackets in the string, or ending it at
    // the escaped quote, would break the limit.
    EXPECT_EQ(ParseJsonText(text, 2)["b"][0], 1);
}

TEST(JsonTextTest, EveryLibraryErrorBecomesOneShortError)
{
    // The texts of a million digits check that a message does not quote its input in full.
    for (const std::string& text :
         {std::string("{\"x\": 1e400}"), std::string("-") + std::string(1 << 20, '9'),
          std::string("{\"x\": ") + std::string(1 << 20, '1') + ",}", std::string("[1,")})
    {
        SCOPED_TRACE(text.substr(0, 20));
        try
        {
            (void)ParseJsonText(text);
            FAIL() << "no error";
        }
        catch (const JsonTextError& _Error)
        {
            EXPECT_THAT(_Error.what(), HasSubstr("not valid JSON"));
            EXPECT_LT(std::string(_Error.what()).size(), 300u);
        }
    }
}

TEST(JsonTextTest, CutsNeverSplitACharacter)
{
    EXPECT_EQ(CutText("short", 10), "short");
    EXPECT_EQ(CutText("abcdef", 3), "abc...");
    // Three bytes would end between the two bytes of the é, so the cut moves back to 2.
    EXPECT_EQ(CutText("ab\xc3\xa9z", 3), "ab...") << "é is two bytes";
    // The opening quote counts towards the 10 bytes, leaving room for nine x.
    EXPECT_EQ(QuoteJson(nlohmann::json(std::string(100, 'x')), 10), "\"xxxxxxxxx...");
    // The invalid byte is replaced by U+FFFD, which takes three bytes in UTF-8.
    EXPECT_EQ(QuoteJson(nlohmann::json(std::string("\xff")), 10), "\"\xEF\xBF\xBD\"")
        << "no throw on bad UTF-8";
}
