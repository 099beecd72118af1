// The game's sprite banks, sprites and fonts, asked for by bare name.
//
// A bank name N is the disc file "wii/" + lower-case N + ".LSB". Each bank is read once while
// anyone holds it: the manager keeps only weak references, so a bank is freed with its last
// holder and read again at the next request (a dead entry is dropped when a look-up meets it).
// Names compare without regard to letter case. A sprite of name N is the bank's "wii_" + N when
// it has one, else N. Sprites and fonts are made new for every request, except the default font,
// made once and kept for the whole run.
#pragma once
#include "framework/lfont.h"
#include "framework/lsprite.h"
#include "framework/lspritebank.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

class QLResourceManager {
public:
    // Where the default font lies.
    static constexpr const char* kDefaultFontBank = "font14";
    static constexpr const char* kDefaultFontName = "quorlin14";

    // Only log: the cache fills and empties itself, and the default font lives to the end.
    static void Init();
    static void Deinit();

    // Empty for a null or empty name. A bank whose file is missing or refused is cached like any
    // other: it is an empty bank.
    static lSharedPtr<lSpriteBank> GetSpriteBank(const char* bankName);
    // A new sprite; the handle holds no sprite when neither name is in the bank.
    static lSharedPtr<lSprite> GetSprite(const char* bankName, const char* spriteName);
    // A new font over the shared bank; switches the framework's automatic text shadows on.
    static lSharedPtr<lFont> GetFont(const char* bankName, const char* fontName);
    // The one default font ("quorlin14" of "font14"), made at the first call.
    static lSharedPtr<lFont> GetDefaultFont();

    // Entries of the bank cache, live or not yet purged (for tests).
    static int GetCachedBankCount();
};

} // namespace Tarko_lib
