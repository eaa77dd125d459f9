#pragma once
// The coroutine library types as ff::co::: <coroutine> where the standard library has it, else the
// Coroutines TS header that an older libc++ (the browser build's) still ships for the same compiler support.

#if __has_include(<coroutine>)
#include <coroutine>
namespace ff::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace ff::co
#else
#include <experimental/coroutine>
namespace ff::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ff::co
#endif
