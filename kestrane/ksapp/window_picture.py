#!/usr/bin/env python3
"""Pictures of a window taken with xwd, for the checks that play the program on an X server, read through
netpbm.

  window_picture.py drawn <in.xwd> <ground.bmp> <l> <t> <r> <b>
                                                       exits 1 unless most of the area differs from the
                                                       window's background picture: what is drawn over it
  window_picture.py button <in.xwd> <x>                prints the middle row of the blue button that the
                                                       column crosses (a box's height follows its text)
"""
import struct
import subprocess
import sys


def read_xwd(path):
    """The picture's width, height and rows, each row its pixels' bytes (red, green, blue), read through
    netpbm's xwdtopnm."""
    try:
        data = subprocess.run(['xwdtopnm', path], check=True, capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit('%s: not a window picture (%s)' % (path, error))
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b'P6' or fields[3] != b'255':
        sys.exit('%s: xwdtopnm gave no 8-bit colour picture' % path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    stride = width * 3
    return width, height, [pixels[y * stride:(y + 1) * stride] for y in range(height)]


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
    """The area's rows, each its pixels' bytes."""
    left, top, right, bottom = box
    return [row[left * 3:right * 3] for row in rows[top:bottom]]


def pixels_differing(a, b, tolerance=0):
    """How many pixels of two areas of the same size differ by more than the tolerance in a colour."""
    count = 0
    for p, q in zip(a, b):
        if p == q:
            continue
        if len(p) != len(q):
            count += max(len(p), len(q)) // 3
            continue
        near = [abs(x - y) <= tolerance for x, y in zip(p, q)]
        count += sum(1 for i in range(0, len(near), 3) if not (near[i] and near[i + 1] and near[i + 2]))
    return count


def main(args):
    if args[:1] == ['drawn'] and len(args) == 7:
        box = [int(v) for v in args[3:]]
        _, _, rows = read_xwd(args[1])
        shown = area(rows, box)
        # The screen may round the background's colours a little.
        left, top, right, bottom = box
        ground = [bytes(c for pixel in row[left:right] for c in pixel) for row in read_bmp(args[2])[top:bottom]]
        drawn = pixels_differing(shown, ground, 16)
        share = drawn / sum(len(row) // 3 for row in shown)
        print('%.0f%% of the area is drawn over the background' % (share * 100))
        return 0 if share > 0.5 else 1
    if args[:1] == ['button'] and len(args) == 3:
        width, height, rows = read_xwd(args[1])
        x = int(args[2])
        blue = [y for y in range(height) if x < width and rows[y][x * 3 + 2] > rows[y][x * 3] + 40]
        if not blue:
            return 1
        print((blue[0] + blue[-1]) // 2)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
