// Movies for tests, made with the THP writer: frame k is a flat grey of level kFrameGrey(k), so
// the picture on display tells which frame it is; the sound is a steady tone.
#pragma once
#include <math.h>

#include "qtools/thp_writer.h"

constexpr unsigned kMovieWidth = 64;
constexpr unsigned kMovieHeight = 48;

inline int kFrameGrey(int k) { return 30 + (k * 17) % 200; }

inline qtools::Image greyPicture(int level, unsigned w = kMovieWidth, unsigned h = kMovieHeight) {
    qtools::Image image(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = (uint8_t)level;
        image.pixels[i + 3] = 255;
    }
    return image;
}

// Left a sine of the given amplitude, right its negation, at 32 kHz.
inline qtools::Pcm16 toneTrack(double seconds, int amplitude = 8000, double hz = 500) {
    qtools::Pcm16 sound;
    sound.channels = 2;
    sound.rate = 32000;
    size_t n = (size_t)(seconds * sound.rate);
    for (size_t i = 0; i < n; ++i) {
        int16_t v = (int16_t)lround(amplitude * sin(2 * M_PI * hz * (double)i / sound.rate));
        sound.samples.push_back(v);
        sound.samples.push_back((int16_t)-v);
    }
    return sound;
}

struct MovieSpec {
    int frames = 10;
    float rate = 29.97f;
    bool sound = false;
    int tracks = 1;
    bool offsets = true;
};

inline qtools::ThpMovie testMovie(const MovieSpec& desc) {
    qtools::ThpMovie movie;
    for (int k = 0; k < desc.frames; ++k) movie.frames.push_back(greyPicture(kFrameGrey(k)));
    movie.frameRate = desc.rate;
    movie.offsetTable = desc.offsets;
    for (int t = 0; desc.sound && t < desc.tracks; ++t) {
        movie.tracks.push_back(toneTrack(desc.frames / desc.rate, 8000 / (t + 1)));
    }
    return movie;
}

inline qtools::Bytes testMovieFile(const MovieSpec& desc) { return qtools::writeThp(testMovie(desc)); }
