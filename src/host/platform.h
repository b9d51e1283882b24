// Feature-test macros for the POSIX interfaces the host layer uses. Every
// host source file includes this header first, before any system header, so
// that all of them see the same declarations.
#pragma once

#ifndef _POSIX_C_SOURCE
#define _POSIX_C_SOURCE 200809L
#endif
#if defined(__APPLE__) && !defined(_DARWIN_C_SOURCE)
#define _DARWIN_C_SOURCE 1
#endif
