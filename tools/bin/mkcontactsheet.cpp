// mkcontactsheet: mock-ups of the game's screens from the built disc, side by side in one PNG.
#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "framework/lfont.h"
#include "framework/lsprite.h"
#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "gx_internal.h"
#include "qtools/contact_sheet.h"
#include "qtools/text_wrap.h"
#include "sdk/gx.h"
#include "sdk/host.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"

namespace {

using namespace Tarko_lib;

// Parses a sheet description, starts the game's platform and renderer without a window, and draws
// each screen into the emulated frame buffer, whose pixels are copied into an RGB band and
// streamed to libpng. Screens turns one sheet item at a time into renderer calls, sharing loaded
// banks and fonts between items and collecting what it could not find. Order matters: the disc
// folder is configured before the platform starts, the texts are loaded before drawing, and the
// banks and fonts are gone before the renderer is shut down.
const char kHelp[] =
    "usage: mkcontactsheet [--language NAME] DISC SHEET OUTPUT.png\n"
    "\n"
    "Draws the screens that SHEET describes with the sprites, fonts and texts of the disc folder\n"
    "DISC, through the game's own sprite renderer and fonts, and writes them side by side to\n"
    "OUTPUT.png. SHEET is a text of statements, one a line (\"#\" starts a comment, quotes hold\n"
    "blanks; for NAME... in VALUE... / end repeats lines):\n"
    "\n"
    "  language NAME           the text table of @N texts, wii/NAME.txz (default us_english)\n"
    "  columns N               screens side by side (default 2)\n"
    "  screen [TITLE]          starts the next 640 x 480 screen\n"
    "  backdrop RRGGBB RRGGBB  the background's two colours, top left to bottom right\n"
    "  rect X Y W H AARRGGBB   a filled rectangle\n"
    "  sprite BANK NAME X Y [colour AARRGGBB] [size W H] [turn DEGREES] [opaque]\n"
    "  text BANK FONT X Y AARRGGBB TEXT [centre] [wrap W]\n"
    "                          TEXT is UTF-8, or @N for text N of the table\n"
    "\n"
    "  --language NAME   the text table, whatever the sheet says\n"
    "  --verbose         show what the game's code logs while it draws\n"
    "  --help            this text\n";

// Size of one screen and of the strip between neighbours, in pixels; the drawing, the copy out of
// the frame buffer and the PNG's dimensions all rest on these.
constexpr int kWidth = 640, kHeight = 480, kGap = 8;

// Lives for the whole sheet, so a bank or font used on several screens is loaded once. The fonts
// are raw pointers owned by the map; callers must not delete them.
struct Screens {
    std::map<std::string, lSharedPtr<lSpriteBank>> banks;
    std::map<std::string, lFont*> fonts;
    std::vector<std::string> problems;

    ~Screens() {
        // The destructor's body runs before the members are destroyed, so every font goes while
        // the banks map still holds its bank.
        for (auto& f : fonts) delete f.second;
    }
    lSharedPtr<lSpriteBank> bank(const std::string& name) {
        auto it = banks.find(name);
        if (it != banks.end()) return it->second;
        const std::string path = "wii/" + name + ".LSB";
        lSharedPtr<lSpriteBank> b(new lSpriteBank(path.c_str()));
        return banks[name] = b;
    }
    lFont* font(const std::string& bankName, const std::string& name) {
        // The bank's name is part of the key, since two banks may each hold a font of the same
        // name.
        const std::string key = bankName + "/" + name;
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        return fonts[key] = new lFont(bank(bankName), name.c_str());
    }

    void backdrop(u32 c1, u32 c2) {
        // Bands along the diagonal, blended from the first colour to the second.
        constexpr int kBands = 96;
        // With 480 rows and 96 bands, each band is 5 rows high across the full width: band 0
        // covers rows 0 to 4, band 95 rows 475 to 479.
        for (int i = 0; i < kBands; ++i) {
            // Sampled at the band's middle, so neither end colour is reached exactly: for a
            // channel going from 0 to 255, band 0 gets 1 and band 95 gets 254.
            const float t = (i + 0.5f) / kBands;
            u32 c = 0xFF000000;
            // Blends the three low bytes one by one; the top byte stays 0xFF, so the backdrop is
            // opaque whatever alpha its colours carry.
            for (int shift = 0; shift < 24; shift += 8) {
                const float a = (float)((c1 >> shift) & 0xFF), b = (float)((c2 >> shift) & 0xFF);
                c |= (u32)(a + (b - a) * t + 0.5f) << shift;
            }
            // Rows of the band; each row is cut into two pieces so the bands run diagonally.
            const int y0 = i * kHeight / kBands, y1 = (i + 1) * kHeight / kBands;
            lSpriteManager::DrawRect2(0, (unsigned)y0, kWidth, (unsigned)(y1 - y0), c);
        }
    }

    // A missing sprite or font is noted with its place in the sheet and the item skipped, so one
    // run reports them all and still draws the rest.
    void draw(const qtools::SheetItem& item) {
        using Kind = qtools::SheetItem::Kind;
        switch (item.kind) {
        case Kind::Backdrop: backdrop(item.colour, item.colour2); break;
        case Kind::Rect:
            // DrawRect2 takes unsigned values, and a negative position would wrap to a huge one;
            // such a rectangle is left out whole, not clipped.
            if (item.x >= 0 && item.y >= 0) lSpriteManager::DrawRect2((unsigned)item.x, (unsigned)item.y, (unsigned)item.w, (unsigned)item.h, item.colour);
            break;
        case Kind::Sprite: {
            lSharedPtr<lSpriteBank> b = bank(item.bank);
            if (!b->FindSprite(item.name.c_str())) {
                problems.push_back(item.where + ": no sprite '" + item.name + "' in " + item.bank);
                return;
            }
            lSprite* s = lSprite::Create(b, item.name.c_str());
            s->SetPosition((float)item.x, (float)item.y);
            // A width of 0 means no size was given, and the sprite keeps its own.
            if (item.w) {
                s->SetWidth((float)item.w);
                s->SetHeight((float)item.h);
            }
            s->SetColour(item.colour);
            // The colour is AARRGGBB, so its top byte is the alpha: 0x80FFFFFF gives 128.
            s->SetAlpha((int)(item.colour >> 24));
            s->SetRotation(item.turn);
            s->SetTransparent(!item.opaque);
            s->Render();
            delete s;
            break;
        }
        case Kind::Text: {
            lFont* f = font(item.bank, item.name);
            if (!f->HasSprite()) {
                problems.push_back(item.where + ": no font '" + item.name + "' in " + item.bank);
                return;
            }
            std::string text = item.text;
            // "@12" becomes text 12 of the loaded table; a lone "@" is too short to name one and
            // is printed as it stands.
            if (text.size() > 1 && text[0] == '@') text = lText::Text(atoi(text.c_str() + 1));
            // The font is shared between items, so its scale is set before anything is measured;
            // wrapping and centring depend on the widths it gives.
            f->SetScale(1.0f);
            if (item.wrap)
                text = qtools::wrapText(text, item.wrap, [f](const std::string& s) {
                    int w = 0, h = 0;
                    f->GetStringBound(w, h, s.c_str());
                    return w;
                });
            f->SetColour(item.colour);
            int x = item.x;
            // Measured after wrapping, on the text that will be printed. X is then the middle: a
            // text 200 wide at 320 starts at 220.
            if (item.centre) {
                int w = 0, h = 0;
                f->GetStringBound(w, h, text.c_str());
                x -= w / 2;
            }
            f->Print(x, item.y, text.c_str());
            break;
        }
        }
    }
};

// The old texts are dropped only once the new file has opened. False means that it could not be
// opened or that loading failed.
bool loadTexts(const std::string& language) {
    const std::string path = "wii/" + language + ".txz";
    lFileIOStream stream(path.c_str());
    if (!stream.IsValid()) return false;
    lText::Reset();
    bool ok = lText::Load(&stream);
    stream.Close();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string language;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--help")) {
            fputs(kHelp, stdout);
            return 0;
        } else if (!strcmp(argv[i], "--verbose")) {
            verbose = true;
        } else if (!strcmp(argv[i], "--language") && i + 1 < argc) {
            language = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1]) {
            fprintf(stderr, "mkcontactsheet: unknown option %s (see --help)\n", argv[i]);
            return 2;
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.size() != 3) {
        fputs(kHelp, stderr);
        return 2;
    }
    qtools::ContactSheet sheet;
    try {
        std::ifstream in(args[1], std::ios::binary);
        if (!in) throw std::runtime_error(args[1] + ": cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        sheet = qtools::parseContactSheet(text.str(), args[1]);
    } catch (const std::exception& e) {
        fprintf(stderr, "mkcontactsheet: %s\n", e.what());
        return 1;
    }
    // Applied after parsing, so the command line wins over the sheet's own language statement.
    if (!language.empty()) sheet.language = language;
    if (sheet.screens.empty()) {
        fprintf(stderr, "mkcontactsheet: %s: no screens\n", args[1].c_str());
        return 1;
    }

    // The host settings come before lPlatform_Init, so that the platform starts with them in
    // place.
    sdkhost::config().headless = true;
    if (!verbose) sdkhost::setReportSink([](const char*) {});
    snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", args[0].c_str());
    lPlatform_Init();
    lRender::Init();
    lRender::SurfaceCreate(lrSurfaceDesc());
    lRender::BufferClear(0x000000);
    lRender::BufferSwap();
    lFont::SetAutoShadow(true);
    if (!loadTexts(sheet.language)) {
        fprintf(stderr, "mkcontactsheet: %s: no text table wii/%s.txz\n", args[0].c_str(), sheet.language.c_str());
        return 1;
    }

    // The sheet is written a row of screens at a time: the whole of it would not fit the
    // console's first arena, which every allocation here comes from.
    const int columns = std::min<int>(sheet.columns, (int)sheet.screens.size());
    // Rounded up: 5 screens in 2 columns take 3 rows. That sheet is 2 * 640 + 8 = 1288 wide and 3
    // * 480 + 2 * 8 = 1456 high.
    const int rows = ((int)sheet.screens.size() + columns - 1) / columns;
    const int width = columns * kWidth + (columns - 1) * kGap;
    FILE* file = fopen(args[2].c_str(), "wb");
    png_structp png = file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A failed open or create leaves info null, and the test stops before png_jmpbuf is given a
    // null png. Later libpng errors jump back to this setjmp with a nonzero value and take the
    // same exit.
    if (!info || setjmp(png_jmpbuf(png))) {
        fprintf(stderr, "mkcontactsheet: %s: cannot be written\n", args[2].c_str());
        return 1;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)(rows * kHeight + (rows - 1) * kGap), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Holds one row of screens at 3 bytes a pixel; 0x30 in each byte is the dark grey seen between
    // them.
    std::vector<u8> band((size_t)width * 3 * kHeight, 0x30);
    int problems = 0;
    {
        // The inner scope destroys the banks and fonts before lRender::Deinit below; the problem
        // count is copied out first.
        Screens screens;
        for (int row = 0; row < rows; ++row) {
            // Without the refill, a last row with fewer screens would show the previous row's
            // pixels in its empty places.
            std::fill(band.begin(), band.end(), 0x30);
            for (int col = 0; col < columns; ++col) {
                const std::size_t n = (std::size_t)(row * columns + col);
                if (n >= sheet.screens.size()) break;
                for (const qtools::SheetItem& item : sheet.screens[n].items) screens.draw(item);
                lrDrawHelp::Flush();
                // Read after the flush and before BufferClear, which wipes the picture for the
                // next screen.
                const u8* efb = sdkhost::internal::gxEfbColor();
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        // The frame buffer's rows are GX_MAX_EFB_WIDTH pixels apart, not kWidth,
                        // with 4 bytes a pixel, of which the first three are kept.
                        const u8* p = efb + (size_t)y * GX_MAX_EFB_WIDTH * 4 + (size_t)x * 4;
                        // Each column starts 648 pixels after the one before, so the left edge of
                        // the second screen lands at x = 648.
                        u8* q = &band[((size_t)y * width + (size_t)(col * (kWidth + kGap) + x)) * 3];
                        q[0] = p[0];
                        q[1] = p[1];
                        q[2] = p[2];
                    }
                lRender::BufferClear(0x000000);
                lRender::BufferSwap();
            }
            for (int y = 0; y < kHeight; ++y) png_write_row(png, &band[(size_t)y * width * 3]);
            // Gap rows go between rows of screens only, matching the height announced in the
            // header; libpng needs exactly that many rows before png_write_end.
            if (row + 1 < rows) {
                std::vector<u8> gap((size_t)width * 3, 0x30);
                for (int y = 0; y < kGap; ++y) png_write_row(png, gap.data());
            }
        }
        for (const std::string& p : screens.problems) fprintf(stderr, "mkcontactsheet: %s\n", p.c_str());
        problems = (int)screens.problems.size();
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    lText::Reset();
    lRender::Deinit();
    printf("%s: %zu screens\n", args[2].c_str(), sheet.screens.size());
    // The PNG is complete even when items were skipped; status 1 tells a calling script that some
    // were.
    return problems ? 1 : 0;
}
