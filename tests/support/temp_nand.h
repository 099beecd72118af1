// An internal-storage folder made fresh under the temporary directory for one test, installed as
// the storage (sdkhost::config().storageDir) while it is in scope, with no error script and no
// quota, and removed afterwards.
#pragma once
#include <stdio.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "sdk/host.h"
#include "sdk/nand.h"
#include "temp_dir.h"

class TempNand {
public:
    TempNand() : m_dir("quorlin-nand") {
        snprintf(m_previous, sizeof m_previous, "%s", sdkhost::config().storageDir);
        snprintf(sdkhost::config().storageDir, sizeof sdkhost::config().storageDir, "%s", m_dir.path().c_str());
        sdkhost::setNandErrors(nullptr);
        sdkhost::setNandQuota(-1, -1);
    }
    ~TempNand() {
        sdkhost::setNandErrors(nullptr);
        sdkhost::setNandQuota(-1, -1);
        snprintf(sdkhost::config().storageDir, sizeof sdkhost::config().storageDir, "%s", m_previous);
    }
    TempNand(const TempNand&) = delete;
    TempNand& operator=(const TempNand&) = delete;

    bool ok() const { return m_dir.ok(); }
    const std::string& root() const { return m_dir.path(); }
    // The host path of a storage path ("/title/quorlin/data/save.dat").
    std::string host(const std::string& nandPath) const { return m_dir.path() + nandPath; }
    // The host path of a file in the home directory.
    std::string home(const std::string& name) const { return host(std::string(NAND_HOME_DIR) + "/" + name); }

    // The bytes of a host file; empty when it cannot be read.
    static std::vector<unsigned char> read(const std::string& hostPath) { return TempDir::readAll(hostPath); }
    static bool exists(const std::string& hostPath) {
        struct stat st;
        return stat(hostPath.c_str(), &st) == 0;
    }
    // Writes a host file whole (its folder must exist).
    static bool write(const std::string& hostPath, const std::vector<unsigned char>& bytes) {
        FILE* f = fopen(hostPath.c_str(), "wb");
        if (!f) return false;
        bool good = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return fclose(f) == 0 && good;
    }

private:
    TempDir m_dir;
    char m_previous[1024] = {};
};
