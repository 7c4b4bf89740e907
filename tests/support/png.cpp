// A PNG writer small enough to keep beside the tests: 8-bit RGB, filter 0,
// and deflate's "stored" blocks, so that no compression library is needed.
#include "wintest.h"

#include <cstdio>

namespace wt {

namespace {
// Returns the running register without the final inversion, so a result can be passed back as crc
// to go on over more bytes; Chunk inverts it at the end.
unsigned long Crc(const BYTE* p, size_t n, unsigned long crc = 0xFFFFFFFFul)
{
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0 - (crc & 1)));
    }
    return crc;
}

// Most significant byte first, the order of PNG's integers and of zlib's checksum: 0x1234 gives 00
// 00 12 34.
void Put32(std::vector<BYTE>& v, unsigned long x)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back((BYTE)(x >> s));
}

void Chunk(std::vector<BYTE>& out, const char* type, const std::vector<BYTE>& data)
{
    // The length counts the data alone, while the CRC below covers the type as well.
    Put32(out, (unsigned long)data.size());
    std::vector<BYTE> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFul);
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const BYTE* bgra)
{
    std::vector<BYTE> raw;  // scan lines, each behind its filter byte
    raw.reserve((size_t)height * (width * 3 + 1));
    for (int y = 0; y < height; y++) {
        raw.push_back(0);
        // Rows must be packed top row first, with no padding between them.
        const BYTE* row = bgra + (size_t)y * width * 4;
        for (int x = 0; x < width; x++) {
            raw.push_back(row[x * 4 + 2]);
            raw.push_back(row[x * 4 + 1]);
            raw.push_back(row[x * 4 + 0]);
        }
    }

    std::vector<BYTE> z{0x78, 0x01};
    // Adler-32 over the uncompressed bytes, filter bytes included; reducing at each step keeps
    // both sums below 65521.
    unsigned long a = 1, b = 0;
    for (BYTE c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465, and
    // only the second has the final flag. The pos == 0 test gives empty input its one block.
    for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back(pos + n >= raw.size() ? 1 : 0);
        z.push_back((BYTE)n);
        z.push_back((BYTE)(n >> 8));
        // The length's complement must follow it, low byte first too.
        z.push_back((BYTE)~n);
        z.push_back((BYTE)(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        if (raw.empty())
            break;
    }
    Put32(z, (b << 16) | a);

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
    // fclose comes first so that it runs even after a short write; it can itself fail while
    // flushing.
    return fclose(f) == 0 && ok;
}

}  // namespace wt
