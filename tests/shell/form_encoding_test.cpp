/*
 * Runs PercentEncode over a table and compares the results, covering reserved ASCII, UTF-8 and
 * control bytes.
 */
#include "shell/FormEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormEncodingTest, KeepsOnlyUnreservedCharactersAndEncodesEveryOtherByte) {
    // The last row passes its length, since construction from a plain literal would stop at the
    // NUL.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d%e+f", "a%20b%26c%3Dd%25e%2Bf"},
        {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
        {"张", "%E5%BC%A0"},
        {std::string("\n\r\0\x7f\xff", 5), "%0A%0D%00%7F%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

}  // namespace
