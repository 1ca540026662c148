#pragma once

// What the library uses of C++20 that the libc++ of Debian's emscripten
// (3.1.6) has not yet: std::bit_cast and std::jthread. Included before every
// source of the WebAssembly build, and only there; each piece stands back
// where the standard library has it.

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

#if !defined(__cpp_lib_jthread)
#include <thread>
#include <utility>
namespace std {
// A thread joined when it goes out of scope; no stop token, which the library does not use.
class jthread {
public:
    jthread() noexcept = default;
    template <class Function, class... Arguments>
    explicit jthread(Function&& function, Arguments&&... arguments)
        : thread_(std::forward<Function>(function), std::forward<Arguments>(arguments)...)
    {
    }
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept
    {
        if (thread_.joinable())
            thread_.join();
        thread_ = std::move(other.thread_);
        return *this;
    }
    ~jthread()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool joinable() const noexcept { return thread_.joinable(); }
    void join() { thread_.join(); }

private:
    thread thread_;
};
} // namespace std
#endif
