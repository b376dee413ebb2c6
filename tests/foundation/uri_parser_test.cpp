/*
 * Checks a parser that walks "key=value" segments split by '&' and hands out one value per call,
 * in text order. A table runs most inputs through one helper that records what each call did. The
 * remaining tests cover starting over and staying inside the given length.
 */
#include "foundation/UriParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tells a call that wrote an empty value, as for "b=", from one that wrote nothing.
const char* const kUnchanged = "<unchanged>";

// Reads `calls` values; a call that leaves the output alone shows as kUnchanged.
std::vector<std::string> ReadAll(const std::string& text, int calls)
{
    UriParser parser(text.data(), static_cast<unsigned>(text.size()));
    std::vector<std::string> values;
    for (int i = 0; i < calls; ++i) {
        // Set afresh for each call, or a value left from the call before would pass for a new
        // read.
        std::string out = kUnchanged;
        parser.GetValueSequentially(out);
        values.push_back(out);
    }
    return values;
}

TEST(UriParser, ReadsValuesInOrder)
{
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // A segment without '=' still uses up a call: in "a=1&flag&b=2" the second call writes nothing
    // and the third gives 2. The zero-byte text passes its length, 9, because a plain literal
    // would end at the zero.
    const std::vector<Case> cases = {
        {"a=1&b=2", {"1", "2", kUnchanged, kUnchanged}},
        {"a=1&b=", {"1", "", kUnchanged}},
        {"k=x=y", {"y", kUnchanged}},  // the last '=' of the segment counts
        {"=v", {"v", kUnchanged}},
        {"a=1&flag&b=2", {"1", kUnchanged, "2", kUnchanged}},
        {"", {kUnchanged, kUnchanged}},
        {"&&a=%41+b", {kUnchanged, kUnchanged, "%41+b"}},  // no decoding
        {"a=1&", {"1", kUnchanged, kUnchanged}},
        {std::string("a=x\0y&b=2", 9), {std::string("x\0y", 3), "2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(c.text, static_cast<int>(c.expected.size())), c.expected) << c.text;
}

TEST(UriParser, ResetReadsFromTheFirstValueAgain)
{
    const std::string text = "status=0&host=127.0.0.1&port=7000";
    UriParser parser(text.data(), static_cast<unsigned>(text.size()));
    std::string a, b, c;
    parser.GetValueSequentially(a);
    parser.GetValueSequentially(b);
    parser.Reset();
    parser.GetValueSequentially(c);
    EXPECT_EQ(a, "0");
    EXPECT_EQ(b, "127.0.0.1");
    EXPECT_EQ(c, "0");
}

TEST(UriParser, ReadsOnlyWithinTheGivenLength)
{
    // An exactly sized heap block without a terminator: reading past it would trip the
    // address sanitizer.
    const std::string text = "a=12&b=345";
    std::unique_ptr<char[]> block(new char[text.size()]);
    text.copy(block.get(), text.size());
    UriParser parser(block.get(), static_cast<unsigned>(text.size()));
    std::string out;
    parser.GetValueSequentially(out);
    EXPECT_EQ(out, "12");
    parser.GetValueSequentially(out);
    EXPECT_EQ(out, "345");
    // Calls past the end must keep the last value, not clear it.
    for (int i = 0; i < 3; ++i)
        parser.GetValueSequentially(out);
    EXPECT_EQ(out, "345");

    // A shorter length cuts the text there.
    UriParser cut(block.get(), 3);
    // The first three bytes are "a=1", so 12 is cut to 1.
    std::string v;
    cut.GetValueSequentially(v);
    EXPECT_EQ(v, "1");

    UriParser none(nullptr, 10);  // no text at all
    std::string w = "keep";
    none.GetValueSequentially(w);
    EXPECT_EQ(w, "keep");
}

}  // namespace
