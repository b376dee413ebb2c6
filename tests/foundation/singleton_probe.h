#pragma once

#include "foundation/Singleton.h"

// Types reached through CSingleton from two source files of the suite.
struct LoadProbe {
    LoadProbe() { ++constructions; }
    static int constructions;
};

// Records the order in which the nested pair below completes construction and destruction.
struct NestedLog {
    static int sequence;
    static bool printDestruction;
};

struct InnerSingleton {
    InnerSingleton();
    ~InnerSingleton();
    int builtAt = 0;
};

struct OuterSingleton {
    OuterSingleton();
    ~OuterSingleton();
    int builtAt = 0;
    InnerSingleton* inner = nullptr;
};

// Defined in the peer source file.
LoadProbe* PeerGetLoadProbe();
