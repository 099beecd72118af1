/*
 * Packs RGBA pixels into an RGB PNG through libpng, one row at a time and without the alpha; once
 * the file is open, success and failure both run through the same cleanup at the end.
 */
#include "png_writer.h"

#include <png.h>
#include <stdio.h>
#include <stdlib.h>

namespace sdkhost::internal {

bool writePng(const char* path, const u8* rgba, int width, int height) {
    FILE* f = fopen(path, "wbe");
    if (!f) {
        perror(path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    u8* row = (u8*)malloc((size_t)width * 3);
    bool ok = png && info && row;
    // libpng reports an error by jumping back here with a nonzero value, which skips the encoding.
    // png, info and row are set before this point and not changed after it, so the cleanup can
    // still use them.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Frame dumps run a frame at a time: fast compression keeps a long run quick, at the cost
        // of somewhat larger files.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            // Widened before multiplying, so that a large picture does not overflow int. At width
            // 640, row 2 starts at byte 5120.
            const u8* src = rgba + (size_t)y * width * 4;
            for (int x = 0; x < width; ++x) {
                row[x * 3 + 0] = src[x * 4 + 0];
                row[x * 3 + 1] = src[x * 4 + 1];
                row[x * 3 + 2] = src[x * 4 + 2];
            }
            png_write_row(png, row);
        }
        png_write_end(png, nullptr);
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    free(row);
    // Buffered bytes may reach the disk only here, so a full disk can first show as a failed
    // close.
    if (fclose(f) != 0) ok = false;
    if (!ok) fprintf(stderr, "%s: could not write the PNG\n", path);
    return ok;
}

} // namespace sdkhost::internal
