/*
 * Loads, saves and renders pictures as 8-bit RGBA. PNG files go through libpng's simplified API;
 * SVG documents are drawn by librsvg on a cairo surface, whose pixels imageFromCairo converts.
 * One-off SVG renders share renderHandle, while SvgDocument keeps its handle so that a caller can
 * draw the same document repeatedly. Read, write and render failures are thrown as runtime errors
 * that start with the file's path or a source name.
 */
#include "qtools/image.h"

#include "svg_document.h"

#include <librsvg/rsvg.h>
#include <png.h>

#include <stdexcept>

namespace qtools {

namespace {

std::runtime_error failure(const std::string& what, const std::string& name) {
    return std::runtime_error(name + ": " + what);
}

std::string lowerExtension(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/pic" has no extension, while
    // "a/pic.SVG" gives "svg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return ext;
}

} // namespace

// Cairo's pixels are premultiplied 32-bit words in the host's order.
Image imageFromCairo(cairo_surface_t* surface, unsigned width, unsigned height) {
    // Cairo may hold back drawing, so the surface must be flushed before its memory is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    Image image(width, height);
    for (unsigned y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed width * 4, so each row is found from the byte
        // pointer.
        const std::uint32_t* row = (const std::uint32_t*)(data + (std::size_t)y * stride);
        for (unsigned x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            std::uint8_t* out = image.at(x, y);
            if (a) {
                // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64
                // gives (16320 + 64) / 128 = 128. Alpha 0 is skipped, since it would divide by
                // zero.
                out[0] = (std::uint8_t)((((p >> 16) & 0xFF) * 255 + a / 2) / a);
                out[1] = (std::uint8_t)((((p >> 8) & 0xFF) * 255 + a / 2) / a);
                out[2] = (std::uint8_t)(((p & 0xFF) * 255 + a / 2) / a);
            }
            out[3] = (std::uint8_t)a;
        }
    }
    return image;
}

namespace {

// Takes over both the handle and the error, and releases them on the way out. The error is set
// only when the handle is null, so it is still null when the render call below reuses it.
Image renderHandle(RsvgHandle* handle, GError* error, unsigned width, unsigned height, const std::string& name) {
    if (!handle) {
        std::string message = error ? error->message : "cannot read the SVG document";
        if (error) g_error_free(error);
        throw failure(message, name);
    }
    // Two zeros ask for the document's own size, rounded to whole pixels: 99.6 becomes 100. A
    // single zero falls through to the size check and is refused.
    if (width == 0 && height == 0) {
        double w = 0, h = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) {
            g_object_unref(handle);
            throw failure("the SVG document states no size in pixels: give one", name);
        }
        width = (unsigned)(w + 0.5);
        height = (unsigned)(h + 0.5);
    }
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        g_object_unref(handle);
        throw failure("bad picture size", name);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)width, (int)height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport = {0, 0, (double)width, (double)height};
    gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        cairo_surface_destroy(surface);
        std::string message = error ? error->message : "cannot render the SVG document";
        if (error) g_error_free(error);
        throw failure(message, name);
    }
    Image image = imageFromCairo(surface, width, height);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace

Image loadPng(const std::string& path) {
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) throw failure(png.message, path);
    // Set between the two read calls, this makes libpng convert the file's own pixel format to
    // RGBA; row stride 0 below means rows without gaps.
    png.format = PNG_FORMAT_RGBA;
    Image image(png.width, png.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        throw failure(png.message, path);
    }
    return image;
}

void savePng(const Image& image, const std::string& path) {
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr))
        throw failure(png.message, path);
}

SvgDocument::SvgDocument(const std::string& path) : m_path(path) {
    GError* error = nullptr;
    m_handle = rsvg_handle_new_from_file(path.c_str(), &error);
    // A throwing constructor never runs the destructor, so ~SvgDocument can release the handle
    // without a null test.
    if (!m_handle) {
        std::string message = error ? error->message : "cannot read the SVG document";
        if (error) g_error_free(error);
        throw failure(message, path);
    }
}

SvgDocument::~SvgDocument() { g_object_unref(m_handle); }

void SvgDocument::draw(cairo_t* cr, double width, double height) const {
    GError* error = nullptr;
    // The viewport starts at 0, 0 in the context's current transform, so a caller places, turns or
    // scales the document through cr.
    RsvgRectangle viewport = {0, 0, width, height};
    if (!rsvg_handle_render_document(m_handle, cr, &viewport, &error)) {
        std::string message = error ? error->message : "cannot render the SVG document";
        if (error) g_error_free(error);
        throw failure(message, m_path);
    }
}

Image renderSvg(const std::string& path, unsigned width, unsigned height) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    return renderHandle(handle, error, width, height, path);
}

Image renderSvgText(const std::string& svg, unsigned width, unsigned height) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data((const guint8*)svg.data(), svg.size(), &error);
    return renderHandle(handle, error, width, height, "SVG text");
}

Image loadPicture(const std::string& path, unsigned width, unsigned height) {
    if (lowerExtension(path) == "svg") return renderSvg(path, width, height);
    Image image = loadPng(path);
    // PNGs are not rescaled: a given size must match exactly, and 0 x 0 accepts any.
    if ((width || height) && (image.width != width || image.height != height))
        throw failure("the picture is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                          ", not the size given",
                      path);
    return image;
}

} // namespace qtools
