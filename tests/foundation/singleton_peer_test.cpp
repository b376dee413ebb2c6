// A second source file that uses the same singletons as singleton_test.cpp.
#include <cstdio>

#include <gtest/gtest.h>

#include "singleton_probe.h"

// These constants are in place before any constructor run at load, so no increment can be
// overwritten.
int LoadProbe::constructions = 0;
int NestedLog::sequence = 0;
bool NestedLog::printDestruction = false;

InnerSingleton::InnerSingleton() { builtAt = ++NestedLog::sequence; }
InnerSingleton::~InnerSingleton() {
    if (NestedLog::printDestruction) std::fprintf(stderr, "[inner gone]");
}

// Get() runs before the body below, so the inner instance is complete, and has the smaller stamp,
// before this one takes its own.
OuterSingleton::OuterSingleton() : inner(CSingleton<InnerSingleton>::Get()) {
    builtAt = ++NestedLog::sequence;
}
OuterSingleton::~OuterSingleton() {
    if (NestedLog::printDestruction) std::fprintf(stderr, "[outer gone]");
}

LoadProbe* PeerGetLoadProbe() { return CSingleton<LoadProbe>::Get(); }
