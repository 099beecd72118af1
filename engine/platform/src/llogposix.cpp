// The log hook that writes to a file through the disc file layer and echoes to standard
// output. The disc cannot be written, so on this platform it only echoes.
#include <stdio.h>
#include <string.h>

#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

lLogHookPosix::lLogHookPosix(const char* fileName, bool echo) : m_echo(echo) {
    if (fileName) snprintf(m_fileName, sizeof m_fileName, "%s", fileName);
}

void lLogHookPosix::Reset() {
    if (!m_fileName[0]) return;
    void* f = lPlatform_FileOpen(m_fileName, L_IO_ACCESS_WRITE, L_IO_OPEN_CREATE_NEW);
    if (f) lPlatform_FileClose(f);
}

void lLogHookPosix::Print(const char* text) {
    if (m_fileName[0]) {
        void* f = lPlatform_FileOpen(m_fileName, L_IO_ACCESS_WRITE, L_IO_OPEN_ALWAYS);
        if (f) {
            lPlatform_FileWrite(f, text, (u32)strlen(text));
            lPlatform_FileClose(f);
        }
    }
    if (m_echo) printf("%s", text);
}

} // namespace Tarko_lib
