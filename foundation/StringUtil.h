#pragma once
// String helpers of the foundation library: the comparisons scl::StrCmpCs (byte-wise, strcmp)
// and scl::StrCmpCi (ASCII case-insensitive, strcasecmp), defined with the string hashers.

#include "foundation/StringHash.h"
