// The coroutine library's types under one name for every toolchain. The browser build's
// standard library has them only as the older experimental header; both offer the same
// handle and the same two suspend points the routines use.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coroutines {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coroutines
#else
#include <experimental/coroutine>
namespace engine::coroutines {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coroutines
#endif
