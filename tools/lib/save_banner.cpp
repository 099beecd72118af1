/*
 * Encodes a picture as the texture of a save banner or icon after checking that it has the exact
 * size; nothing is scaled or cropped.
 */
#include "qtools/save_banner.h"

#include <stdexcept>
#include <string>

#include "qtools/texture_tiles.h"

namespace qtools {

namespace {

// The word in what goes into the message, so a wrong size is reported as that of a banner or an
// icon.
Bytes write(const Image& picture, unsigned width, unsigned height, const char* what) {
    if (picture.width != width || picture.height != height) {
        throw std::invalid_argument(std::string("a save ") + what + " is " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels, not " + std::to_string(picture.width) +
                                    " x " + std::to_string(picture.height));
    }
    return tileRgb5a3(picture);
}

} // namespace

Bytes writeSaveBanner(const Image& picture) { return write(picture, kSaveBannerWidth, kSaveBannerHeight, "banner"); }

Bytes writeSaveIcon(const Image& picture) { return write(picture, kSaveIconSide, kSaveIconSide, "icon"); }

} // namespace qtools
