#pragma once
// The coroutine library under one name. Older libc++ (the browser toolchain's) ships it only as
// <experimental/coroutine>; there the few names the engine uses are brought into std, where
// the standard header puts them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
