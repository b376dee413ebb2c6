// Reads every value of arbitrary text from an exactly sized copy, so any read past the given
// length is caught; each value must be a piece of the input.
#include "foundation/UriParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> text(new char[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(text.get(), data, size);
    UriParser parser(text.get(), static_cast<unsigned>(size));
    // Every call consumes at least one byte, so size + 2 calls reach past the end.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < size + 2; ++i) {
            std::string out = "\x01unchanged";
            parser.GetValueSequentially(out);
            if (out != "\x01unchanged" && out.size() > size)
                std::abort();
        }
        parser.Reset();
    }
    return 0;
}
