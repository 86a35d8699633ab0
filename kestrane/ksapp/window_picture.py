#!/usr/bin/env python3
"""Pictures of a window taken with xwd, for the checks that play the program on an X server.

  window_picture.py png <in.xwd> <out.png>            keeps the picture as a PNG
  window_picture.py drawn <in.xwd> <ground.bmp> <l> <t> <r> <b>
                                                       exits 1 unless most of the area differs from the
                                                       window's background picture: what is drawn over it
  window_picture.py same <a.xwd> <b.xwd> <l> <t> <r> <b>  exits 1 when the two pictures differ in the area
  window_picture.py button <in.xwd> <x>                prints the middle row of the blue button that the
                                                       column crosses (a box's height follows its text)
"""
import struct
import sys
import zlib


def read_xwd(path, only=None):
    """The picture's rows of (red, green, blue); with only (top, bottom), the other rows are left empty."""
    data = open(path, 'rb').read()
    if len(data) < 100:
        sys.exit('%s: not a window picture' % path)
    header = struct.unpack('>25I', data[:100])
    size, width, height = header[0], header[4], header[5]
    bits, stride, colours = header[11], header[12], header[19]
    if bits not in (24, 32):
        sys.exit('%s: %d bits a pixel' % (path, bits))
    step = bits // 8
    start = size + colours * 12
    rows = []
    for y in range(height):
        if only and not only[0] <= y < only[1]:
            rows.append([])
            continue
        line = data[start + y * stride:start + y * stride + width * step]
        # Blue, green, red in the low bytes first.
        rows.append([(line[x + 2], line[x + 1], line[x]) for x in range(0, width * step, step)])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\0' + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                  chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def read_bmp(path):
    """A BMP of 16 (5-5-5), 24 or 32 bits a pixel, as rows of (red, green, blue) from the top."""
    data = open(path, 'rb').read()
    offset = struct.unpack('<I', data[10:14])[0]
    width, height = struct.unpack('<ii', data[18:26])
    bits = struct.unpack('<H', data[28:30])[0]
    step = bits // 8
    stride = (width * step + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        line = data[offset + y * stride:offset + y * stride + width * step]
        if bits == 16:
            values = struct.unpack('<%dH' % width, line)
            wide = lambda v: (v << 3) | (v >> 2)
            row = [(wide((v >> 10) & 31), wide((v >> 5) & 31), wide(v & 31)) for v in values]
        elif bits in (24, 32):
            row = [(line[x + 2], line[x + 1], line[x]) for x in range(0, width * step, step)]
        else:
            sys.exit('%s: %d bits a pixel' % (path, bits))
        rows.append(row)
    if height > 0:
        rows.reverse()
    return rows


def read_ppm(path):
    """A binary PPM (pngtopnm's): its width, height and pixel bytes, three a pixel from the top left."""
    data = open(path, 'rb').read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]


def area(rows, box):
    left, top, right, bottom = box
    return [pixel for row in rows[top:bottom] for pixel in row[left:right]]


def main(args):
    if args[:1] == ['png'] and len(args) == 3:
        width, height, rows = read_xwd(args[1])
        write_png(args[2], width, height, rows)
        return 0
    if args[:1] == ['drawn'] and len(args) == 7:
        box = [int(v) for v in args[3:]]
        _, _, rows = read_xwd(args[1], (box[1], box[3]))
        shown = area(rows, box)
        ground = area(read_bmp(args[2]), box)
        # The screen may round the background's colours a little.
        drawn = sum(1 for p, q in zip(shown, ground) if max(abs(a - b) for a, b in zip(p, q)) > 16)
        share = drawn / len(shown)
        print('%.0f%% of the area is drawn over the background' % (share * 100))
        return 0 if share > 0.5 else 1
    if args[:1] == ['same'] and len(args) == 7:
        box = [int(v) for v in args[3:]]
        _, _, a = read_xwd(args[1], (box[1], box[3]))
        _, _, b = read_xwd(args[2], (box[1], box[3]))
        differ = sum(1 for p, q in zip(area(a, box), area(b, box)) if p != q)
        print('%d pixels differ' % differ)
        return 0 if differ == 0 else 1
    if args[:1] == ['button'] and len(args) == 3:
        width, height, rows = read_xwd(args[1])
        x = int(args[2])
        blue = [y for y in range(height) if x < width and rows[y][x][2] > rows[y][x][0] + 40]
        if not blue:
            return 1
        print((blue[0] + blue[-1]) // 2)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
