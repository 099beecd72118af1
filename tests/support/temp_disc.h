// A disc folder made fresh under the temporary directory for one test, installed as the disc
// (sdkhost::config().discDir) while it is in scope and removed afterwards.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sdk/host.h"
#include "temp_dir.h"

class TempDisc {
public:
    TempDisc() : m_dir("quorlin-disc"), m_root(m_dir.path()) {
        snprintf(m_previous, sizeof m_previous, "%s", sdkhost::config().discDir);
        snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", m_root.c_str());
    }
    ~TempDisc() { snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", m_previous); }
    TempDisc(const TempDisc&) = delete;
    TempDisc& operator=(const TempDisc&) = delete;

    const std::string& root() const { return m_root; }
    bool ok() const { return m_dir.ok(); }

    // Writes a file at a path relative to the disc's root, making its folders.
    bool write(const std::string& path, const void* data, size_t size) const {
        std::string full = m_root + "/" + path;
        for (size_t i = m_root.size() + 1; i < full.size(); ++i) {
            if (full[i] == '/') mkdir(full.substr(0, i).c_str(), 0755);
        }
        FILE* f = fopen(full.c_str(), "wb");
        if (!f) return false;
        bool good = size == 0 || fwrite(data, 1, size, f) == size;
        return fclose(f) == 0 && good;
    }
    bool write(const std::string& path, const std::vector<unsigned char>& bytes) const {
        return write(path, bytes.data(), bytes.size());
    }
    bool write(const std::string& path, const std::string& text) const {
        return write(path, text.data(), text.size());
    }

private:
    TempDir m_dir;
    std::string m_root;
    char m_previous[1024] = {};
};
