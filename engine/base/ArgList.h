#pragma once
// Collects the non-null pointers of a variadic create(...) call, so that lists may end with a
// null terminator or not.

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {
namespace detail {

template <typename T>
void collectArgs(std::vector<T*>&) {}

template <typename T, typename A, typename... Rest>
void collectArgs(std::vector<T*>& out, A first, Rest... rest) {
    if constexpr (std::is_pointer_v<A>) {
        if (first) out.push_back(first);
    } else {
        static_assert(std::is_same_v<A, std::nullptr_t> || std::is_integral_v<A>,
                      "only pointers and a null terminator");
    }
    collectArgs(out, rest...);
}

}  // namespace detail
}  // namespace engine
