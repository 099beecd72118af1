// The debug log: printf-style lines, optionally tagged with a channel, handed line by line to
// a chain of hooks. With no hook every line goes to the console's debug output.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lLogManager;

class lLogHook {
public:
    lLogHook() = default;
    lLogHook(const lLogHook&) = delete;
    lLogHook& operator=(const lLogHook&) = delete;
    virtual ~lLogHook();
    virtual void Reset() = 0;
    virtual int Message(long time, int level, int indent, const char* channel, const char* text, bool newLine) = 0;
    virtual void Print(const char* text) = 0;

    // Builds one output line into out (at most size bytes with the NUL). Answers false when the
    // hook's warning level drops the message.
    bool FormatLogMessage(long time, int level, int indent, const char* channel, const char* text, char* out,
                          int size, bool newLine);

    lLogHook* m_nextHook = nullptr;
    lLogManager* m_owner = nullptr;
    int m_warningLevel = -1;  // -1: every level passes
    u32 m_fmtFlags = 0;       // bit 0: timestamp, bit 1: level
    bool m_bNewLine = true;
};

class lLogHookPrinter : public lLogHook {
public:
    int Message(long time, int level, int indent, const char* channel, const char* text, bool newLine) override;
};

// Prints to the console's debug output.
class lLogHookDebug : public lLogHookPrinter {
public:
    void Reset() override {}
    void Print(const char* text) override;
};

// Writes to a file through the disc file layer and/or echoes to standard output. The disc
// cannot be written, so here it only echoes.
class lLogHookPosix : public lLogHookPrinter {
public:
    lLogHookPosix(const char* fileName, bool echo);
    void Reset() override;
    void Print(const char* text) override;

    char m_fileName[255] = {};
    bool m_echo = false;
};

class lLogManager {
public:
    // Forwards each line to a plain function.
    class CLogHookPrinter : public lLogHookPrinter {
    public:
        explicit CLogHookPrinter(void (*printer)(const char*) = nullptr) : m_logPrinter(printer) {}
        void Reset() override {}
        void Print(const char* text) override;

        CLogHookPrinter* m_nextCHook = nullptr;
        void (*m_logPrinter)(const char*) = nullptr;
    };

    constexpr lLogManager() = default;
    ~lLogManager();
    lLogManager(const lLogManager&) = delete;
    lLogManager& operator=(const lLogManager&) = delete;

    void Fmt(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Sys(const char* channel, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Output(long time, int level, int indent, const char* channel, char* text);

    // Puts a hook at the end of the chain; a hook already in a chain leaves that chain first.
    void Hook(lLogHook* hook);
    void Unhook(lLogHook* hook);
    // Adds a printer function as a hook of its own; answers the hook (owned by the manager,
    // released with RemovePrinter or at exit).
    CLogHookPrinter* AddPrinter(void (*printer)(const char*));
    void RemovePrinter(void (*printer)(const char*));

    void SetIndent(int level) { m_indentLevel = level < 0 ? 0 : level; }

    lLogHook* m_logHookChain = nullptr;
    int m_indentLevel = 0;
    CLogHookPrinter* m_ClogHookPrinterChain = nullptr;
};

extern lLogManager* lLog;

} // namespace Tarko_lib

void lLogFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
void lLogSys(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void lLogBreak();
