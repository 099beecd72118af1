// Whole files as bytes, for the command-line tools.
#pragma once
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "qtools/byte_order.h"

namespace qtools {

// Appends the file's bytes to out; false when it cannot be read.
inline bool readFileBytes(const std::string& path, Bytes& out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// Writes bytes as the whole file; false when it cannot be written.
inline bool writeFileBytes(const std::string& path, const Bytes& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// Writes bytes as the whole file by way of a new file beside it, renamed over the old one once
// every byte is down: a failed or broken-off write leaves the old file as it was, never cut
// short. The file keeps its permissions (a new one gets the usual ones). False when it cannot be
// written.
inline bool replaceFileBytes(const std::string& path, const Bytes& bytes) {
    std::string aside = path + ".XXXXXX";
    const int fd = mkstemp(aside.data());
    if (fd < 0) return false;
    struct stat old;
    mode_t mode;
    if (stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0;
    for (size_t at = 0; ok && at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) at += (size_t)n;
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok && rename(aside.c_str(), path.c_str()) == 0) return true;
    unlink(aside.c_str());
    return false;
}

} // namespace qtools
