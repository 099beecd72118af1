// The platform layer: start-up and frame, memory, assertions and debug output, timer and disc
// files. Plain C-linkage functions, callable from anywhere, before main included.
#pragma once
#include <stdarg.h>

#include "tarko/platform/ltypes.h"

// Memory categories: the first argument of every engine allocation. Accepted and ignored
// here; they say what a block is for.
enum lMemCategory : u32 {
    L_MEM_GENERAL = 0,
    L_MEM_STRING = 1,  // strings and disc file handles
    L_MEM_AUDIO = 2,
    L_MEM_IMAGE = 6,
    L_MEM_COMPRESSION = 8,
    L_MEM_OBJECT = 13,
    L_MEM_RENDER = 16,
};

// Disc files.
enum L_IO_ACCESS { L_IO_ACCESS_READ = 1, L_IO_ACCESS_WRITE = 2, L_IO_ACCESS_READWRITE = 3 };
enum L_IO_OPEN {
    L_IO_OPEN_DEFAULT = 0,
    L_IO_OPEN_CREATE_NEW = 1,
    L_IO_OPEN_CREATE_ALWAYS = 2,
    L_IO_OPEN_EXISTING = 3,
    L_IO_OPEN_ALWAYS = 4,
};
enum L_IO_SEEK { L_IO_SEEK_SET = 0, L_IO_SEEK_CUR = 1, L_IO_SEEK_END = 2 };

extern "C" {

// Start-up and frame.
void lPlatform_Init(void);
// Per-frame platform service. Answers 1 to keep running, 0 when the host asks the program to
// end (its window was closed or its frame budget is spent).
int lPlatform_Process(void);

// The tracked allocator over the first heap: 32-byte aligned payloads behind a 32-byte header.
void* lPlatform_ReleaseAlloc(u32 category, u32 size);
void* lPlatform_ReleaseRealloc(u32 category, void* old, u32 size);
void lPlatform_ReleaseFree(void* payload);
void* lPlatform_DebugAlloc(const char* file, const char* function, u32 line, u32 category, u32 size);
void* lPlatform_DebugRealloc(const char* file, const char* function, u32 line, u32 category, void* old,
                             u32 size);

// Assertions: prints the report and halts.
[[noreturn]] void lPlatform_FailAssert(const char* function, const char* file, int line, const char* expression);

int lPlatform_snprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int lPlatform_vsnprintf(char* buffer, size_t size, const char* format, va_list args);
void lPlatform_DebugStreamPrint(const char* text);

// Timer.
float lPlatform_GetSeconds(void);
u32 lPlatform_TickCount(void);

// Disc files: read whole at open, then served from memory. Handles are opaque.
void lPlatformWii_Temp_SetIOCallback(void (*callback)(bool error));
// The disc-error callback installed, or null; other disc readers (the movie player) report to it.
void (*lPlatformWii_Temp_GetIOCallback(void))(bool error);
void* lPlatform_FileOpen(const char* path, L_IO_ACCESS access, L_IO_OPEN openMode);
void lPlatform_FileClose(void* handle);
u32 lPlatform_FileRead(void* handle, void* dest, u32 count);
u32 lPlatform_FileWrite(void* handle, const void* src, u32 count);
int lPlatform_FileSeek(void* handle, int offset, L_IO_SEEK origin);
int lPlatform_FileTell(void* handle);
u32 lPlatform_FileLength(void* handle);
L_IO_ACCESS lPlatform_FileGetAccessMode(void* handle);

} // extern "C"

// Asserts with an explicit report: the engine's headers name the class, operation and
// complaint in the expression text.
#define lAssertReport(cond, function, file, line, text)                   \
    do {                                                                  \
        if (!(cond)) lPlatform_FailAssert((function), (file), (line), (text)); \
    } while (0)

#define lAssert(cond) lAssertReport(cond, __func__, __FILE__, __LINE__, #cond)
