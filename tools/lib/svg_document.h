// Drawing SVG documents with cairo, for the writers that compose pictures (movies): a document
// is read once and drawn as often as wanted, under any transformation.
#pragma once
#include <cairo.h>

#include <string>

#include "qtools/image.h"

typedef struct _RsvgHandle RsvgHandle;

namespace qtools {

// A cairo image surface (premultiplied ARGB words) as straight RGBA.
Image imageFromCairo(cairo_surface_t* surface, unsigned width, unsigned height);

class SvgDocument {
public:
    // Throws std::runtime_error naming the file when it cannot be read as SVG.
    explicit SvgDocument(const std::string& path);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // Draws the document fitted to the box (0, 0, width, height) of the context's current
    // transformation. Throws std::runtime_error when it cannot.
    void draw(cairo_t* cr, double width, double height) const;

private:
    RsvgHandle* m_handle = nullptr;
    std::string m_path;
};

} // namespace qtools
