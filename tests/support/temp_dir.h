// A folder made fresh under the temporary directory for one test and removed, with all it
// holds, when the test is done.
#pragma once
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

class TempDir {
public:
    explicit TempDir(const char* prefix = "quorlin") {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) m_path = buf.data();
    }
    ~TempDir() {
        if (!m_path.empty()) removeAll(m_path);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }
    // A path inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // The bytes of a file; empty when it cannot be read.
    static std::vector<unsigned char> readAll(const std::string& path) {
        std::vector<unsigned char> bytes;
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) return bytes;
        unsigned char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        fclose(f);
        return bytes;
    }
    // A file's bytes as a string; empty when it cannot be read.
    static std::string readText(const std::string& path) {
        const std::vector<unsigned char> bytes = readAll(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // Removes a folder with all it holds.
    static void removeAll(const std::string& path) { nftw(path.c_str(), &TempDir::removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

private:
    static int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
        remove(path);
        return 0;
    }

    std::string m_path;
};
