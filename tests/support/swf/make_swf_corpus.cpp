// Writes the seed corpus of the SWF fuzz target: swf_make_corpus <directory>.
#include <cstdio>
#include <string>

#include "support/swf/SwfCorpus.h"
#include "assets/SwfWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  for (const swftest::CorpusFile& f : swftest::CorpusFiles()) {
    std::string path = std::string(argv[1]) + "/" + f.name;
    if (!swftest::WriteFile(path, f.bytes)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
