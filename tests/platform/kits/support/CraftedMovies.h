#pragma once
// Movie files as another user of the chat could craft them, written byte by byte: QuickTime files
// whose pictures are PNG ('png ') and whose sound is raw 16-bit PCM ('sowt') at any rate, and PNG
// pictures of any size that weigh almost nothing (one bit a pixel, every pixel black).

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

namespace crafted {

inline void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}
inline void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xff);
    out += static_cast<char>(v & 0xff);
}
inline std::string atom(const char* type, const std::string& body) {
    std::string out;
    put32(out, static_cast<std::uint32_t>(8 + body.size()));
    out += std::string(type, 4);
    return out + body;
}
inline std::string zeros(std::size_t n) { return std::string(n, '\0'); }
inline std::string matrix() {
    std::string out;
    for (std::uint32_t v : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) put32(out, v);
    return out;
}

// A PNG chunk: its length, type, body and CRC.
inline std::string pngChunk(const char* type, const std::string& body) {
    std::string out;
    put32(out, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
    return out;
}

// A one-bit grey PNG of that size whose pixel rows, each after its filter byte, are deflated in `data`.
inline std::string greyPng(std::uint32_t width, std::uint32_t height, const std::string& data) {
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data) + pngChunk("IEND", "");
}

}  // namespace crafted

// A black PNG of width x height, one bit a pixel: 16000 x 16000 weighs some 31 KB.
inline std::string blackPng(std::uint32_t width, std::uint32_t height) {
    // Row by row through one deflate stream: the whole picture is never held.
    const std::vector<Bytef> row(1 + (width + 7) / 8, 0);  // filter byte "none", then the pixels
    std::string data;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<Bytef> out(1 << 16);
    for (std::uint32_t y = 0; y < height; ++y) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        const bool last = y + 1 == height;
        int r = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            r = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (last ? r == Z_OK : z.avail_out == 0);
    }
    deflateEnd(&z);
    return crafted::greyPng(width, height, data);
}

// A 16 x 16 PNG whose top row shows the number in bits, most significant first (white is 1).
inline std::string numberedPng(std::uint16_t number) {
    std::string rows(16 * 3, '\0');  // each row: the filter byte "none", then 16 pixels in 2 bytes
    rows[1] = static_cast<char>(number >> 8);
    rows[2] = static_cast<char>(number & 0xff);
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    return crafted::greyPng(16, 16, std::string(reinterpret_cast<const char*>(packed.data()), size));
}

// One track of a crafted QuickTime movie: its samples lie one after another in one chunk.
struct CraftedTrack {
    enum class Kind { pngPictures, pcmSound };
    Kind kind = Kind::pngPictures;
    // Pictures: the size the file states, each sample a PNG shown for `pictureTicks` of the track's
    // `timescale` ticks a second (0: every picture at the same time).
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::string> pictures;
    std::uint32_t timescale = 1;
    std::uint32_t pictureTicks = 1;
    // Sound: mono 16-bit samples at the rate the file states (1 Hz and up).
    std::uint32_t rate = 8000;
    std::uint32_t soundSamples = 0;
};

inline std::string craftedMovie(const std::vector<CraftedTrack>& tracks) {
    using namespace crafted;
    const std::string ftyp = atom("ftyp", std::string("qt  ") + zeros(4) + "qt  ");

    // The samples of every track, in order, in one mdat that follows ftyp; moov comes last.
    std::string media;
    std::vector<std::uint32_t> offsets;
    for (const auto& t : tracks) {
        offsets.push_back(static_cast<std::uint32_t>(ftyp.size() + 8 + media.size()));
        if (t.kind == CraftedTrack::Kind::pngPictures)
            for (const auto& p : t.pictures) media += p;
        else
            media += zeros(std::size_t(t.soundSamples) * 2);
    }

    std::string traks;
    std::uint32_t id = 1;
    for (std::size_t i = 0; i < tracks.size(); ++i, ++id) {
        const auto& t = tracks[i];
        const bool video = t.kind == CraftedTrack::Kind::pngPictures;
        const std::uint32_t timescale = video ? t.timescale : t.rate;
        const std::uint32_t samples = video ? static_cast<std::uint32_t>(t.pictures.size()) : t.soundSamples;
        const std::uint32_t ticks = samples * (video ? t.pictureTicks : 1);

        std::string tkhd = zeros(1);
        tkhd += std::string("\x00\x00\x03", 3);  // enabled, in the movie
        tkhd += zeros(8);
        put32(tkhd, id);
        tkhd += zeros(4);
        put32(tkhd, static_cast<std::uint32_t>(std::uint64_t(ticks) * 1000 / timescale));
        tkhd += zeros(8 + 2 + 2);
        put16(tkhd, video ? 0 : 0x0100);
        tkhd += zeros(2) + matrix();
        put32(tkhd, std::uint32_t(t.width) << 16);
        put32(tkhd, std::uint32_t(t.height) << 16);

        std::string mdhd = zeros(4 + 8);
        put32(mdhd, timescale);
        put32(mdhd, ticks);
        mdhd += zeros(4);
        std::string hdlr = zeros(4) + "mhlr" + (video ? "vide" : "soun") + zeros(12) + zeros(1);

        std::string entry;
        if (video) {
            entry = zeros(6);
            put16(entry, 1);
            entry += zeros(2 + 2 + 4 + 4 + 4);
            put16(entry, t.width);
            put16(entry, t.height);
            put32(entry, 72u << 16);
            put32(entry, 72u << 16);
            put32(entry, 0);
            put16(entry, 1);
            entry += zeros(32);
            put16(entry, 24);
            put16(entry, 0xffff);
            entry = atom("png ", entry);
        } else {
            entry = zeros(6);
            put16(entry, 1);
            entry += zeros(2 + 2 + 4);
            put16(entry, 1);   // channels
            put16(entry, 16);  // bits
            entry += zeros(4);
            put32(entry, t.rate << 16);
            entry = atom("sowt", entry);
        }
        std::string stsd = zeros(4);
        put32(stsd, 1);
        stsd += entry;
        std::string stts = zeros(4);
        put32(stts, 1);
        put32(stts, samples);
        put32(stts, video ? t.pictureTicks : 1);
        std::string stsc = zeros(4);
        put32(stsc, 1);
        put32(stsc, 1);
        put32(stsc, samples);
        put32(stsc, 1);
        std::string stsz = zeros(4);
        if (video) {
            put32(stsz, 0);
            put32(stsz, samples);
            for (const auto& p : t.pictures) put32(stsz, static_cast<std::uint32_t>(p.size()));
        } else {
            put32(stsz, 2);
            put32(stsz, samples);
        }
        std::string stco = zeros(4);
        put32(stco, 1);
        put32(stco, offsets[i]);
        const std::string stbl = atom("stbl", atom("stsd", stsd) + atom("stts", stts) + atom("stsc", stsc) +
                                                  atom("stsz", stsz) + atom("stco", stco));
        std::string dref = zeros(4);
        put32(dref, 1);
        dref += atom("url ", std::string("\x00\x00\x00\x01", 4));
        const std::string header = video ? atom("vmhd", std::string("\x00\x00\x00\x01", 4) + zeros(8))
                                         : atom("smhd", zeros(8));
        const std::string minf = atom("minf", header + atom("dinf", atom("dref", dref)) + stbl);
        traks += atom("trak", atom("tkhd", tkhd) + atom("mdia", atom("mdhd", mdhd) + atom("hdlr", hdlr) + minf));
    }

    std::string mvhd = zeros(4 + 8);
    put32(mvhd, 1000);
    put32(mvhd, 0);
    put32(mvhd, 0x10000);
    put16(mvhd, 0x0100);
    mvhd += zeros(10) + matrix() + zeros(24);
    put32(mvhd, id);
    return ftyp + atom("mdat", media) + atom("moov", atom("mvhd", mvhd) + traks);
}

}  // namespace testsupport
