// Forced into every file of the game core by the build. The core reaches the
// system only through platform/platform.h; a call of the C library that goes
// around it stops the compiler with the service to use instead. The C headers
// come first, so that their own declarations are not touched; so does <atomic>,
// whose waiting (libc++'s, in the browser build) calls nanosleep inline.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#define FROSTO_PAST_THE_SEAM(call, service) call##_reaches_past_the_seam_use_##service

// Environment variables.
#undef getenv
#define getenv(...) FROSTO_PAST_THE_SEAM(getenv, platform_environmentVariable)
#undef secure_getenv
#define secure_getenv(...) FROSTO_PAST_THE_SEAM(secure_getenv, platform_environmentVariable)
#undef setenv
#define setenv(...) FROSTO_PAST_THE_SEAM(setenv, platform_environmentVariable)
#undef unsetenv
#define unsetenv(...) FROSTO_PAST_THE_SEAM(unsetenv, platform_environmentVariable)
#undef putenv
#define putenv(...) FROSTO_PAST_THE_SEAM(putenv, platform_environmentVariable)

// Programs and the end of this one.
#undef system
#define system(...) FROSTO_PAST_THE_SEAM(system, platform_openWebPage)
#undef popen
#define popen(...) FROSTO_PAST_THE_SEAM(popen, platform_openWebPage)
#undef exit
#define exit(...) FROSTO_PAST_THE_SEAM(exit, platform_postQuit)
#undef quick_exit
#define quick_exit(...) FROSTO_PAST_THE_SEAM(quick_exit, platform_postQuit)
#undef _Exit
#define _Exit(...) FROSTO_PAST_THE_SEAM(_Exit, platform_postQuit)
#undef atexit
#define atexit(...) FROSTO_PAST_THE_SEAM(atexit, platform_postQuit)

// Files. (remove() is left alone: std::remove is also the algorithm.)
#undef fopen
#define fopen(...) FROSTO_PAST_THE_SEAM(fopen, platform_readFile)
#undef freopen
#define freopen(...) FROSTO_PAST_THE_SEAM(freopen, platform_readFile)
#undef tmpfile
#define tmpfile(...) FROSTO_PAST_THE_SEAM(tmpfile, platform_readFile)
#undef tmpnam
#define tmpnam(...) FROSTO_PAST_THE_SEAM(tmpnam, platform_readFile)
#undef rename
#define rename(...) FROSTO_PAST_THE_SEAM(rename, platform_readFile)

// The console: standard output and error belong to the backends.
#undef printf
#define printf(...) FROSTO_PAST_THE_SEAM(printf, platform_debugText)
#undef vprintf
#define vprintf(...) FROSTO_PAST_THE_SEAM(vprintf, platform_debugText)
#undef fprintf
#define fprintf(...) FROSTO_PAST_THE_SEAM(fprintf, platform_debugText)
#undef vfprintf
#define vfprintf(...) FROSTO_PAST_THE_SEAM(vfprintf, platform_debugText)
#undef puts
#define puts(...) FROSTO_PAST_THE_SEAM(puts, platform_debugText)
#undef fputs
#define fputs(...) FROSTO_PAST_THE_SEAM(fputs, platform_debugText)
#undef putchar
#define putchar(...) FROSTO_PAST_THE_SEAM(putchar, platform_debugText)
#undef perror
#define perror(...) FROSTO_PAST_THE_SEAM(perror, platform_debugText)
#undef scanf
#define scanf(...) FROSTO_PAST_THE_SEAM(scanf, platform_readFile)
#undef getchar
#define getchar(...) FROSTO_PAST_THE_SEAM(getchar, platform_readFile)

// Clocks and waiting.
#undef time
#define time(...) FROSTO_PAST_THE_SEAM(time, platform_calendarSeconds)
#undef clock
#define clock(...) FROSTO_PAST_THE_SEAM(clock, platform_milliseconds)
#undef timespec_get
#define timespec_get(...) FROSTO_PAST_THE_SEAM(timespec_get, platform_milliseconds)
#undef clock_gettime
#define clock_gettime(...) FROSTO_PAST_THE_SEAM(clock_gettime, platform_milliseconds)
#undef nanosleep
#define nanosleep(...) FROSTO_PAST_THE_SEAM(nanosleep, platform_sleepMilliseconds)
