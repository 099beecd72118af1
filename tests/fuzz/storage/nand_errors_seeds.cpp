// Seeds of nand_errors_fuzz: scripts a person would write, and a few the reader refuses.
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // &= does not short-circuit, so one failed write still lets the later seeds be written, and
    // the exit code becomes 1.
    bool ok = true;
    ok &= quorlinfuzz::writeSeed(argv[1], "empty", std::string());
    ok &= quorlinfuzz::writeSeed(argv[1], "first_boot_full", std::string("# no room\ncheck 4\n"));
    ok &= quorlinfuzz::writeSeed(argv[1], "quota", std::string("quota 1 6\n"));
    ok &= quorlinfuzz::writeSeed(argv[1], "every_kind",
                                 std::string("open ok 2\nopen corrupt\nread 10\nwrite -9 3\nclose not-started\n"
                                             "safe-open busy\nsafe-close fatal\nsafe-cancel access\ncreate exists\n"
                                             "delete no-exists\nhome-dir unknown\nchange-dir invalid\ncheck 12\n"));
    // Both counts fall short of what the target asks for: its first write is 256 bytes and its
    // second 100.
    ok &= quorlinfuzz::writeSeed(argv[1], "short_write", std::string("safe-open ok\nwrite 100\nwrite 0\n"));
    // An open answers OK or a negative code, so a positive number does not fit it.
    ok &= quorlinfuzz::writeSeed(argv[1], "refused", std::string("open 5\n"));
    ok &= quorlinfuzz::writeSeed(argv[1], "refused_quota", std::string("quota 1\n"));
    return ok ? 0 : 1;
}
