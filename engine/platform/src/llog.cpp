// The debug log manager and its hooks.
#include "tarko/platform/llog.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {
// Constant-initialised, so lines logged by static initialisers before main are delivered.
constinit lLogManager s_logManager;
} // namespace

// Set from an address constant, so static initialisers already find the pointer valid.
lLogManager* lLog = &s_logManager;

// Leaves the owner's chain on destruction, so the manager never walks to a destroyed hook.
lLogHook::~lLogHook() {
    if (m_owner) m_owner->Unhook(this);
}

// Builds one piece of a line in out and answers whether there is anything to print. m_bNewLine
// carries over between calls: it tells whether the last formatted piece ended its line.
bool lLogHook::FormatLogMessage(long time, int level, int indent, const char* channel, const char* text, char* out,
                                int size, bool newLine) {
    // A level of -1 lets everything through. A filtered message returns before m_bNewLine changes,
    // so it does not disturb a line left open.
    if (m_warningLevel != -1 && level > m_warningLevel) return false;
    if (size <= 0) return false;

    if (!m_bNewLine && !channel) {
        // The text continues the line the previous message left open: no prefixes.
        int n = 0;
        // Two bytes stay reserved for the newline and the terminator: with a size of 1024, at most
        // 1022 characters of text are copied.
        while (n < size - 2 && text[n]) {
            out[n] = text[n];
            ++n;
        }
        if (newLine) out[n++] = '\n';
        out[n] = '\0';
        m_bNewLine = newLine;
        return true;
    }

    // Exactly fits "2001-02-03 04:05:06: ", which is 21 characters and the terminator.
    char stamp[22] = "";
    char levelText[8] = "";
    if (m_fmtFlags & 1) {
        time_t t = (time_t)time;
        struct tm local;
        localtime_r(&t, &local);
        lPlatform_snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d: ", local.tm_year + 1900,
                           local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    }
    if (m_fmtFlags & 2) lPlatform_snprintf(levelText, sizeof levelText, "%02d : ", level);

    // Without a newline, %c writes a zero byte, which simply ends the string there.
    char end = newLine ? '\n' : '\0';
    if (channel) {
        // The channel is padded to 8 columns, and the empty string printed at width indent * 2
        // makes the indentation: an indent of 3 gives six spaces.
        lPlatform_snprintf(out, (size_t)size, "%s%s%-8s: %*s%s%c", stamp, levelText, channel, indent * 2, "", text,
                           end);
    } else {
        lPlatform_snprintf(out, (size_t)size, "%s%s%*s%s%c", stamp, levelText, indent * 2, "", text, end);
    }
    m_bNewLine = newLine;
    return true;
}

int lLogHookPrinter::Message(long time, int level, int indent, const char* channel, const char* text, bool newLine) {
    char line[1024];
    if (!FormatLogMessage(time, level, indent, channel, text, line, sizeof line, newLine)) return 0;
    Print(line);
    return 1;
}

void lLogHookDebug::Print(const char* text) { lPlatform_DebugStreamPrint(text); }

void lLogManager::CLogHookPrinter::Print(const char* text) {
    if (m_logPrinter) m_logPrinter(text);
}

// Unhooking first clears each hook's m_owner, so hooks that outlive the manager do not call back
// into it, and the printers deleted afterwards have nothing left to unhook.
lLogManager::~lLogManager() {
    while (m_logHookChain) Unhook(m_logHookChain);
    while (m_ClogHookPrinterChain) {
        CLogHookPrinter* hook = m_ClogHookPrinterChain;
        m_ClogHookPrinterChain = hook->m_nextCHook;
        delete hook;
    }
}

void lLogManager::Fmt(const char* format, ...) {
    static char buffer[1024];
    if (!format) return;
    long now = (long)::time(nullptr);
    va_list ap;
    va_start(ap, format);
    lPlatform_vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    Output(now, 0, m_indentLevel, nullptr, buffer);
}

// Unlike Fmt, always passes a channel, so its first piece gets prefixes even when a line is still
// open.
void lLogManager::Sys(const char* channel, const char* format, ...) {
    if (!channel || !format) return;
    char buffer[1024];
    long now = (long)::time(nullptr);
    va_list ap;
    va_start(ap, format);
    lPlatform_vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    Output(now, 0, m_indentLevel, channel, buffer);
}

// Splits the text at newlines and gives each piece to every hook: "a\nb" arrives as "a" with
// newLine true, then "b" with newLine false. A final newline adds no empty piece, and empty text
// sends nothing.
void lLogManager::Output(long time, int level, int indent, const char* channel, char* text) {
    if (!text) return;
    char buffer[2048];
    // Works on a copy, cut at 2047 bytes, because the split overwrites each newline with a
    // terminator.
    size_t length = strnlen(text, sizeof buffer - 1);
    memcpy(buffer, text, length);
    buffer[length] = '\0';

    char* line = buffer;
    while (*line) {
        char* lineEnd = strchr(line, '\n');
        bool newLine = lineEnd != nullptr;
        if (lineEnd) *lineEnd = '\0';
        if (m_logHookChain) {
            // The next hook is read before the call: a hook may unhook itself in Message.
            for (lLogHook* hook = m_logHookChain; hook;) {
                lLogHook* next = hook->m_nextHook;
                hook->Message(time, level, indent, channel, line, newLine);
                hook = next;
            }
        } else {
            // Reached only while no hook is installed; hooking anything replaces the debug stream
            // output.
            lLogHookDebug fallback;
            fallback.Message(time, level, indent, channel, line, newLine);
        }
        if (!lineEnd) break;
        line = lineEnd + 1;
    }
}

// Appends at the tail, so hooks are called in the order they were hooked. A hook has one
// m_nextHook and so can be in one chain only: it leaves its present one first, and hooking it
// again moves it to the end.
void lLogManager::Hook(lLogHook* hook) {
    if (!hook) return;
    if (hook->m_owner) hook->m_owner->Unhook(hook);
    lLogHook** link = &m_logHookChain;
    while (*link) link = &(*link)->m_nextHook;
    *link = hook;
    hook->m_nextHook = nullptr;
    hook->m_owner = this;
}

// Does nothing for a hook this manager does not own.
void lLogManager::Unhook(lLogHook* hook) {
    if (!hook || hook->m_owner != this) return;
    for (lLogHook** link = &m_logHookChain; *link; link = &(*link)->m_nextHook) {
        if (*link == hook) {
            *link = hook->m_nextHook;
            break;
        }
    }
    hook->m_nextHook = nullptr;
    hook->m_owner = nullptr;
}

// The new hook joins two chains: the printer chain owns it and the hook chain delivers to it. The
// caller must not delete the returned hook; RemovePrinter or the manager's destructor does.
lLogManager::CLogHookPrinter* lLogManager::AddPrinter(void (*printer)(const char*)) {
    CLogHookPrinter* hook = new CLogHookPrinter(printer);
    hook->m_nextCHook = m_ClogHookPrinterChain;
    m_ClogHookPrinterChain = hook;
    Hook(hook);
    return hook;
}

// Removes every hook made for this function, not just the first. The link advances only past hooks
// that stay, since a removal already puts the next one in its place.
void lLogManager::RemovePrinter(void (*printer)(const char*)) {
    for (CLogHookPrinter** link = &m_ClogHookPrinterChain; *link;) {
        CLogHookPrinter* hook = *link;
        if (hook->m_logPrinter == printer) {
            *link = hook->m_nextCHook;
            delete hook;  // its destructor unhooks it
        } else {
            link = &hook->m_nextCHook;
        }
    }
}

} // namespace Tarko_lib

using Tarko_lib::lLog;

void lLogFmt(const char* format, ...) {
    static char buffer[1024];
    if (!format) return;
    va_list ap;
    va_start(ap, format);
    lPlatform_vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    // Passed through "%s" so that percent signs in the finished text are not read as formats
    // again.
    lLog->Fmt("%s", buffer);
}

// A null channel is left to Sys, which drops the message.
void lLogSys(const char* channel, const char* format, ...) {
    if (!format) return;
    char buffer[1024];
    va_list ap;
    va_start(ap, format);
    lPlatform_vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    lLog->Sys(channel, "%s", buffer);
}

void lLogBreak() {
    char line[80];
    // 78 dashes, the newline and the terminator fill the 80 bytes.
    memset(line, '-', 78);
    line[78] = '\n';
    line[79] = '\0';
    lLog->Output((long)time(nullptr), 0, 0, nullptr, line);
}
