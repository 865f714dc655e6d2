// Visibility of the platform stand-ins. Every target hides its symbols by default; the
// stand-ins form one shared library whose declarations are bracketed by these macros so
// that the plug-in, the hosts and the tests share one copy of its tables.
#pragma once

#define CG_PLATFORM_BEGIN _Pragma("GCC visibility push(default)")
#define CG_PLATFORM_END _Pragma("GCC visibility pop")
#define CG_EXPORT __attribute__((visibility("default")))
