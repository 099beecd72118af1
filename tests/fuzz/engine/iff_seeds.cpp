// Seeds of iff_fuzz: files from the IFF writer, with every group kind, nesting, odd and empty
// chunks, and several top-level groups.
#include <string.h>

#include "qtools/iff_writer.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    qtools::IffWriter bank;
    bank.beginGroup("FORM", "SPRB");
    bank.chunk("HEAD", "hello", 5);
    bank.beginGroup("LIST", "PAGS");
    for (const char* page : {"abc", "wxyz", ""}) {
        bank.beginGroup("FORM", "PAGE");
        bank.chunk("PDAT", page, strlen(page));
        bank.endGroup();
    }
    bank.endGroup();
    bank.beginGroup("PROP", "INFO");
    bank.chunk("NAME", "qq", 2);
    bank.endGroup();
    bank.endGroup();
    bank.beginGroup("CAT ", "ANY ");
    bank.beginGroup("FORM", "X   ");
    bank.chunk("ODD ", "1", 1);
    bank.endGroup();
    bank.endGroup();

    qtools::IffWriter deep;
    for (int i = 0; i < 12; ++i) deep.beginGroup(i % 2 ? "LIST" : "FORM", "NEST");
    deep.chunk("LEAF", "leaf", 4);
    for (int i = 0; i < 12; ++i) deep.endGroup();

    qtools::IffWriter empty;
    empty.beginGroup("FORM", "NONE");
    empty.endGroup();

    bool ok = quorlinfuzz::writeSeed(argv[1], "bank.iff", bank.bytes());
    ok &= quorlinfuzz::writeSeed(argv[1], "deep.iff", deep.bytes());
    ok &= quorlinfuzz::writeSeed(argv[1], "empty.iff", empty.bytes());
    return ok ? 0 : 1;
}
