// A PNG writer for screenshots: 8-bit RGB, each scan line behind the "Up"
// filter (most rows of a window repeat the row above), deflated by zlib at
// its best level. zlib's output depends only on its input, so the same
// window gives the same file, byte for byte.
#include "wintest.h"

#include <cstdio>

#include <zlib.h>

namespace wt {

namespace {
void Put32(std::vector<BYTE>& v, unsigned long x)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back((BYTE)(x >> s));
}

void Chunk(std::vector<BYTE>& out, const char* type, const std::vector<BYTE>& data)
{
    Put32(out, (unsigned long)data.size());
    size_t body = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, crc32(0, out.data() + body, (uInt)(out.size() - body)));
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const BYTE* bgra)
{
    const size_t stride = (size_t)width * 3;
    std::vector<BYTE> raw;  // scan lines, each behind its filter byte
    raw.reserve((size_t)height * (stride + 1));
    std::vector<BYTE> prev(stride, 0), row(stride);
    for (int y = 0; y < height; y++) {
        const BYTE* src = bgra + (size_t)y * width * 4;
        for (int x = 0; x < width; x++) {
            row[x * 3 + 0] = src[x * 4 + 2];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 0];
        }
        raw.push_back(2);  // Up: each byte less the one above it
        for (size_t i = 0; i < stride; i++)
            raw.push_back((BYTE)(row[i] - prev[i]));
        prev.swap(row);
    }

    uLongf zlen = compressBound((uLong)raw.size());
    std::vector<BYTE> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), (uLong)raw.size(), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    z.resize(zlen);

    std::vector<BYTE> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});

    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
    return fclose(f) == 0 && ok;
}

}  // namespace wt
