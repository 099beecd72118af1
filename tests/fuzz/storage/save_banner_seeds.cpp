// Seeds of save_banner_fuzz: the banner and its eight icon frames made from pictures by the
// writers, the set without its fourth frame, and the set with a banner of the wrong size.
#include <string>
#include <vector>

#include "qtools/save_banner.h"
#include "seed_writer.h"

namespace {

using Bytes = std::vector<unsigned char>;

qtools::Image picture(unsigned w, unsigned h, unsigned char shade) {
    qtools::Image image(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = shade;
        image.pixels[i + 1] = (unsigned char)(i / 4);
        image.pixels[i + 2] = (unsigned char)(255 - shade);
        image.pixels[i + 3] = (unsigned char)(i % 7 ? 255 : 96);
    }
    return image;
}

void record(Bytes& out, int which, const Bytes& file) {
    out.push_back((unsigned char)which);
    out.push_back((unsigned char)file.size());
    out.push_back((unsigned char)(file.size() >> 8));
    out.insert(out.end(), file.begin(), file.end());
}

Bytes set(int skipIcon, size_t bannerCut) {
    Bytes out;
    Bytes banner = qtools::writeSaveBanner(picture(192, 64, 40));
    banner.resize(banner.size() - bannerCut);
    record(out, 0, banner);
    for (int n = 1; n <= 8; ++n) {
        if (n != skipIcon) record(out, n, qtools::writeSaveIcon(picture(48, 48, (unsigned char)(n * 30))));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    bool ok = true;
    ok &= quorlinfuzz::writeSeed(argv[1], "complete", set(0, 0));
    ok &= quorlinfuzz::writeSeed(argv[1], "no_icon_4", set(4, 0));
    ok &= quorlinfuzz::writeSeed(argv[1], "short_banner", set(0, 32));
    ok &= quorlinfuzz::writeSeed(argv[1], "nothing", Bytes());
    return ok ? 0 : 1;
}
