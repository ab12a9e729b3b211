#!/usr/bin/env python3
"""Writes the picture loader's seed corpus: small valid and broken BMP, PNG
and PGM/PPM files, into the folder given (default: fuzz/corpus beside this
script). Deterministic; run it again after changing it and commit the files."""
import gzip
import os
import struct
import sys
import zlib


def bmp(width, height, bits, pixels, palette=None, compression=0, header=40,
        top_down=False, colours_used=None, offset=None, masks=b""):
    """A BMP file; pixels are the pixel bytes as stored."""
    palette = palette if palette is not None else b""
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        used = colours_used if colours_used is not None else len(palette) // 4
        info = struct.pack("<IiiHHIIiiII", header, width, -height if top_down else height, 1, bits,
                           compression, len(pixels), 2835, 2835, used, 0)
        info += b"\0" * (header - 40)
    start = 14 + len(info) + len(masks) + len(palette)
    off = offset if offset is not None else start
    return (b"BM" + struct.pack("<IHHI", start + len(pixels), 0, 0, off)
            + info + masks + palette + pixels)


def grey_palette(n):
    return b"".join(bytes((g, g, g, 0)) for g in (v * 255 // max(n - 1, 1) for v in range(n)))


def rows(width, height, bits, value):
    stride = (width * bits + 31) // 32 * 4
    return b"".join(bytes(value(x, y) & 255 for x in range(stride)) for y in range(height))


def rle8_rows(width, height):
    out = b""
    for y in range(height):
        out += bytes((width // 2, y & 255, width - width // 2, 255 - (y & 255)))
        out += b"\0\0"  # end of line
    return out + b"\0\1"  # end of bitmap


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour_type, raw_rows, depth=8, plte=None, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)
    if plte is not None:
        out += png_chunk(b"PLTE", plte)
    out += extra
    out += png_chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in raw_rows), 9))
    return out + png_chunk(b"IEND", b"")


def gif(width, height, pixel):
    """A GIF file with a grey global palette; its LZW codes are all 9 bits wide
    (a clear code every 254 pixels), which keeps the encoder trivial."""
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | 7, 0, 0)
    out += b"".join(bytes((i, i, i)) for i in range(256))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data = [pixel(x, y) & 255 for y in range(height) for x in range(width)]
    codes = []
    for i in range(0, len(data), 254):
        codes += [256] + data[i:i + 254]
    codes.append(257)
    bits = count = 0
    packed = bytearray()
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            packed.append(bits & 255)
            bits >>= 8
            count -= 8
    if count:
        packed.append(bits & 255)
    out += b"\x08" + b"".join(bytes((len(packed[i:i + 255]),)) + packed[i:i + 255] for i in range(0, len(packed), 255))
    return out + b"\x00\x3b"


# An 8 x 8 grey JPEG (baseline, quality 90).
TINY_JPEG = bytes.fromhex(
    "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a070706"
    "080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffc0000b08000800080101"
    "1100ffc40014000100000000000000000000000000000001ffc400171000030100000000000000000000000000001965a3ff"
    "da0008010100003f0015848ccfffd9")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    os.makedirs(folder, exist_ok=True)
    files = {}

    # BMP, valid: the photograph's 256 x 256 in small encodings, and others.
    files["bmp_256_1bit.bmp"] = bmp(256, 256, 1, rows(256, 256, 1, lambda x, y: 0x55 if y % 2 else 0xAA),
                                    grey_palette(2))
    files["bmp_256_rle8.bmp"] = bmp(256, 256, 8, rle8_rows(256, 256), grey_palette(256), compression=1)
    files["bmp_256_rle4.bmp"] = bmp(256, 256, 4, b"".join(bytes((128, 0x12, 128, 0x34, 0, 0)) for _ in range(256))
                                    + b"\0\1", grey_palette(16), compression=2)
    files["bmp_256_os2_1bit.bmp"] = bmp(256, 256, 1, rows(256, 256, 1, lambda x, y: x * 7 + y),
                                        b"\0\0\0\xff\xff\xff", header=12)
    files["bmp_16x9_24bit.bmp"] = bmp(16, 9, 24, rows(16, 9, 24, lambda x, y: (x * 31 + y * 17) & 255))
    files["bmp_12x7_8bit_topdown.bmp"] = bmp(12, 7, 8, rows(12, 7, 8, lambda x, y: x * 20 + y), grey_palette(256),
                                             top_down=True)
    files["bmp_8x8_32bit_bitfields.bmp"] = bmp(8, 8, 32, rows(8, 8, 32, lambda x, y: x * 8 + y), compression=3,
                                               masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF))
    files["bmp_10x10_16bit.bmp"] = bmp(10, 10, 16, rows(10, 10, 16, lambda x, y: x ^ y), compression=0)
    files["bmp_6x6_8bit_short_palette.bmp"] = bmp(6, 6, 8, rows(6, 6, 8, lambda x, y: (x + y) % 4),
                                                  grey_palette(4))
    files["bmp_5x5_v5_header.bmp"] = bmp(5, 5, 24, rows(5, 5, 24, lambda x, y: 200), header=124)
    # BMP, broken.
    files["bmp_256_8bit_cut_short.bmp"] = bmp(256, 256, 8, rows(256, 4, 8, lambda x, y: x), grey_palette(256))
    files["bmp_100000x100000.bmp"] = bmp(100000, 100000, 8, rows(8, 8, 8, lambda x, y: x), grey_palette(256))
    files["bmp_256_rle8_runs_past_end.bmp"] = bmp(256, 256, 8, bytes((255, 1, 255, 2, 255, 3, 0, 2, 200, 200)) * 4
                                                  + b"\0\1", grey_palette(256), compression=1)
    files["bmp_huge_colours_used.bmp"] = bmp(4, 4, 8, rows(4, 4, 8, lambda x, y: 3), grey_palette(4),
                                             colours_used=0xFFFFFFFF)
    files["bmp_pixel_offset_past_end.bmp"] = bmp(4, 4, 24, rows(4, 4, 24, lambda x, y: 9), offset=0x7FFFFFF0)
    files["bmp_bad_compression.bmp"] = bmp(4, 4, 8, rows(4, 4, 8, lambda x, y: 1), grey_palette(256),
                                           compression=9)
    files["bmp_header_only.bmp"] = bmp(256, 256, 8, b"", grey_palette(256))[:30]

    # BMP whose decoders leave pixels unset: runs that skip pixels with delta
    # and end-of-line codes, data that ends early, pixel data that starts
    # inside the palette.
    skips = b"".join(bytes((10, 200)) + b"\0\x02\x05\x01" + bytes((4, 90)) + b"\0\0" for _ in range(32)) + b"\0\1"
    files["bmp_64_rle8_skips.bmp"] = bmp(64, 64, 8, skips, grey_palette(256), compression=1)
    files["bmp_64_rle4_ends_early.bmp"] = bmp(64, 64, 4, bytes((8, 0x12)) + b"\0\0\0\1", grey_palette(16),
                                              compression=2)
    files["bmp_16_pixels_inside_palette.bmp"] = bmp(16, 16, 8, rows(16, 16, 8, lambda x, y: x * 16),
                                                    grey_palette(256), offset=14 + 40 + 100)
    # BMP kinds Qt does not decode.
    files["bmp_8_v2_header_52.bmp"] = bmp(8, 8, 24, rows(8, 8, 24, lambda x, y: 100), header=52)
    files["bmp_8_v3_header_56.bmp"] = bmp(8, 8, 32, rows(8, 8, 32, lambda x, y: 100), header=56, compression=3)
    files["bmp_8_2bit.bmp"] = bmp(8, 8, 2, rows(8, 8, 2, lambda x, y: 0x1B), grey_palette(4))
    files["bmp_8_64bit.bmp"] = bmp(8, 8, 64, rows(8, 8, 64, lambda x, y: 100))

    # PNG, valid.
    files["png_16x12_grey.png"] = png(16, 12, 0, [bytes((x * 16 + y) & 255 for x in range(16)) for y in range(12)])
    files["png_8x8_rgb.png"] = png(8, 8, 2, [bytes(c for x in range(8) for c in (x * 32, y * 32, 128))
                                             for y in range(8)])
    files["png_256x256_grey.png"] = png(256, 256, 0, [bytes(((x ^ y) & 255) for x in range(256)) for y in range(256)])
    files["png_9x9_palette.png"] = png(9, 9, 3, [bytes((x + y) % 3 for x in range(9)) for y in range(9)],
                                       plte=b"\x00\x00\x00\x80\x80\x80\xff\xff\xff")
    files["png_7x5_grey_alpha_16bit.png"] = png(7, 5, 4, [bytes(range(28)) for _ in range(5)], depth=16)
    # PNG, broken.
    good = files["png_16x12_grey.png"]
    files["png_cut_short.png"] = good[:len(good) // 2]
    files["png_bad_crc.png"] = good[:29] + bytes((good[29] ^ 0xFF,)) + good[30:]
    files["png_100000x100000.png"] = png(100000, 100000, 0, [b"\0" * 8])
    # 16-bit RGB with a transparency key: its reader leaves the image it
    # allocates unset where the key matches.
    files["png_32_rgb16_trns.png"] = png(32, 32, 2, [b"".join(struct.pack(">HHH", x * 1000, y * 1000, 5000)
                                                              for x in range(32)) for y in range(32)], depth=16,
                                         extra=png_chunk(b"tRNS", struct.pack(">HHH", 0, 0, 5000)))

    # GIF and JPEG, whole and cut short.
    whole_gif = gif(40, 30, lambda x, y: x * 6 + y)
    files["gif_40x30.gif"] = whole_gif
    files["gif_cut_short.gif"] = whole_gif[:len(whole_gif) // 2]
    files["jpeg_8x8.jpg"] = TINY_JPEG
    files["jpeg_cut_short.jpg"] = TINY_JPEG[:len(TINY_JPEG) - 10]

    # Vector drawings: refused before anything is drawn; the compressed one
    # inflates to 32 MiB of comment.
    files["svg_64x48.svg"] = (b'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">'
                              b'<rect width="30" height="20" fill="white"/></svg>')
    files["svgz_inflates_to_32_MiB.svgz"] = gzip.compress(
        b'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><!--' + b"x" * (32 << 20) + b"--></svg>",
        9, mtime=0)

    # PGM and PPM.
    files["pgm_16x16_binary.pgm"] = b"P5\n16 16\n255\n" + bytes((x * 16 + y) & 255 for y in range(16) for x in range(16))
    files["pgm_4x3_ascii.pgm"] = b"P2\n# a comment\n4 3\n15\n0 1 2 3\n4 5 6 7\n8 9 10 15\n"
    files["pgm_5x4_16bit.pgm"] = b"P5\n5 4\n65535\n" + bytes(range(40))
    files["ppm_4x4_colour.ppm"] = b"P6\n4 4\n255\n" + bytes(c for y in range(4) for x in range(4)
                                                           for c in (x * 60, y * 60, 99))
    files["pbm_8x2.pbm"] = b"P4\n8 2\n\xa5\x5a"
    files["pgm_cut_short.pgm"] = b"P5\n64 64\n255\n" + bytes(100)
    files["pgm_100000x100000.pgm"] = b"P5\n100000 100000\n255\n" + bytes(64)
    files["pgm_maxval_0.pgm"] = b"P2\n2 2\n0\n0 0 0 0\n"
    files["pgm_negative_size.pgm"] = b"P5\n-4 4\n255\n" + bytes(16)
    # XBM and XPM, text: whole, cut short, and too large to read.
    files["xbm_16x4.xbm"] = (b"#define m_width 16\n#define m_height 4\nstatic char m_bits[] = {\n"
                             + b", ".join(b"0x%02x" % v for v in range(8)) + b" };\n")
    files["xbm_cut_short.xbm"] = files["xbm_16x4.xbm"][:70]
    files["xbm_5000x5000.xbm"] = b"#define m_width 5000\n#define m_height 5000\nstatic char m_bits[] = {\n0x00 };\n"
    files["xpm_4x2.xpm"] = (b'/* XPM */\nstatic char *m[] = {\n"4 2 2 1",\n"a c #000000",\n"b c #ffffff",\n'
                            b'"abab",\n"baba"};\n')
    # Masks: grey 16 x 16 (the size the fuzzer asks for), one coloured pixel.
    files["mask_16_grey.png"] = png(16, 16, 0, [bytes((x * 17) & 255 for x in range(16)) for y in range(16)])
    files["mask_16_coloured.png"] = png(16, 16, 2, [bytes(c for x in range(16) for c in
                                                          ((255, 0, 0) if x == y == 3 else (200, 200, 200)))
                                                    for y in range(16)])
    # Signal recipes, as text.
    files["recipe_sum.txt"] = b"grating:kx=3.5,ky=-2,amp=0.5+grating:kx=1e+1+impulse:x=3,y=4"
    files["recipe_1d.txt"] = b"sine:f=3 + sine:f=7,amp=0.5+chirp:f0=1,f1=40+noise:seed=7+pulse:width=9"
    files["recipe_bad.txt"] = b"blob:sigma=0+square:side=5,angle=30,x=1e400+photo:x=1"
    files["not_a_picture.txt"] = b"This is not a picture.\n"
    files["empty"] = b""

    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    print(f"{len(files)} files in {folder}")


if __name__ == "__main__":
    main()
