// The save banner's pictures as the game disc holds them: "save/save_banner.tpl.bin" (192 x 64)
// and "save/save_icon_01.tpl.bin" to "save/save_icon_08.tpl.bin" (48 x 48, the frames of the
// icon's animation). Each is the bare RGB5A3 texels in tiles (qtools/texture_tiles.h), with no
// header: exactly 24576 and 4608 bytes, the sizes the game checks before it copies them into the
// banner file of its save.
#pragma once
#include <cstddef>

#include "qtools/image.h"

namespace qtools {

constexpr unsigned kSaveBannerWidth = 192;
constexpr unsigned kSaveBannerHeight = 64;
constexpr unsigned kSaveIconSide = 48;
constexpr std::size_t kSaveBannerBytes = 24576;
constexpr std::size_t kSaveIconBytes = 4608;
constexpr unsigned kSaveIconCount = 8;

// The disc file of a picture of exactly that size (load it with loadPicture(path, width,
// height), which renders an SVG at that size). Another size throws std::invalid_argument.
Bytes writeSaveBanner(const Image& picture);
Bytes writeSaveIcon(const Image& picture);

} // namespace qtools
