// The resource manager: a weak cache of sprite banks, and the default font.
#include "qlresourcemanager.h"

#include <string.h>
#include <strings.h>

#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

constexpr const char* kChannel = "QLResourceManager";
constexpr const char* kSpritePrefix = "wii_";

// The entries are weak, so this list keeps no bank alive. A bank goes with its last strong holder,
// and its dead entry stays until a GetSpriteBank scan reaches it.
lArray<lWeakPtr<lSpriteBank>> s_spriteBankList;
bool s_bDefaultFontLoaded = false;
// Held for the whole run and never released, not even by the static destructors: a font that
// died then would free its bank's textures after the renderer has stopped.
lSharedPtr<lFont>* s_font = nullptr;

// Only ASCII letters change: names are plain ASCII file names.
lString LowerCase(const char* name) {
    lString key(name);
    for (int i = 0; i < key.Size(); ++i) {
        char* c = key(i);
        if (*c >= 'A' && *c <= 'Z') *c = (char)(*c - 'A' + 'a');
    }
    return key;
}

// A weak entry can still have its handle after the bank has gone, so the strong count decides.
bool IsAlive(const lWeakPtr<lSpriteBank>& entry) {
    return entry.m_pRefHandle && entry.m_pRefHandle->m_strongRefCount > 0;
}

lSharedPtr<lFont> MakeFont(const char* bankName, const char* fontName) {
    return lSharedPtr<lFont>(new lFont(QLResourceManager::GetSpriteBank(bankName), fontName));
}

} // namespace

void QLResourceManager::Init() { lLogSys(kChannel, "Init\n"); }

void QLResourceManager::Deinit() { lLogSys(kChannel, "Deinit"); }

lSharedPtr<lSpriteBank> QLResourceManager::GetSpriteBank(const char* bankName) {
    if (!bankName || !bankName[0]) return lSharedPtr<lSpriteBank>();
    const lString key = LowerCase(bankName);

    // The index moves on only past an entry that stays: Remove shifts the later ones down, so the
    // same index must be looked at again.
    for (int i = 0; i < s_spriteBankList.Size();) {
        if (!IsAlive(s_spriteBankList(i))) {
            s_spriteBankList.Remove(i, 1);
            continue;
        }
        lSharedPtr<lSpriteBank> bank = s_spriteBankList(i).Lock();
        if (strcasecmp(bank->m_name.CStr(), key.CStr()) == 0) return bank;
        ++i;
    }

    // A request for "Menu" and one for "MENU" both load wii/menu.LSB.
    const lString path = lString("wii/") + key + lString(".LSB");
    lSpriteBank* loaded = new lSpriteBank(path.CStr(), false);
    if (!loaded) return lSharedPtr<lSpriteBank>();
    // The scan above compares m_name with the lowered request, so the bank has to carry the cache
    // key to be found again.
    loaded->m_name = key;
    lSharedPtr<lSpriteBank> bank(loaded);
    // The list gets a weak pointer and the caller the strong one. If the caller drops it, the next
    // request loads the bank anew.
    s_spriteBankList.Push(lWeakPtr<lSpriteBank>(bank));
    return bank;
}

lSharedPtr<lSprite> QLResourceManager::GetSprite(const char* bankName, const char* spriteName) {
    lSharedPtr<lSpriteBank> bank = GetSpriteBank(bankName);
    const char* name = spriteName ? spriteName : "";
    // A name without the prefix tries the prefixed sprite first: "button" looks for "wii_button",
    // then falls back to plain "button". A null name counts as empty.
    if (bank.Get() && strncmp(name, kSpritePrefix, 4) != 0) {
        const lString prefixed = lString(kSpritePrefix) + lString(name);
        if (bank->FindSprite(prefixed.CStr())) return lSharedPtr<lSprite>(lSprite::Create(bank, prefixed.CStr()));
    }
    lSprite* sprite = lSprite::Create(bank, name);
    return sprite ? lSharedPtr<lSprite>(sprite) : lSharedPtr<lSprite>();
}

lSharedPtr<lFont> QLResourceManager::GetFont(const char* bankName, const char* fontName) {
    lSharedPtr<lFont> font = MakeFont(bankName, fontName);
    lFont::SetAutoShadow(true);
    return font;
}

lSharedPtr<lFont> QLResourceManager::GetDefaultFont() {
    // The font is made on the first call; later calls copy the same shared pointer.
    if (!s_bDefaultFontLoaded) {
        s_font = new lSharedPtr<lFont>(MakeFont(kDefaultFontBank, kDefaultFontName));
        s_bDefaultFontLoaded = true;
    }
    return *s_font;
}

// Dead entries that no scan has removed yet are counted too.
int QLResourceManager::GetCachedBankCount() { return s_spriteBankList.Size(); }

} // namespace Tarko_lib
