#!/usr/bin/env python3
"""Writes the binary seed corpora of the fuzz targets (fuzz/corpus/<target>/), in the byte encoding of
fuzz/support/FuzzKit.hpp. The text corpora (scene, library_part, update_answer) are kept as files.

Run it again after changing an encoding: python3 fuzz/make_seeds.py
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def index(v):
    """ByteReader::Index: one byte for -16..238, else 0xFF and four bytes."""
    if -16 <= v <= 238:
        return bytes([v + 16])
    return b"\xff" + struct.pack("<i", v)


def real(v):
    """ByteReader::Real: one byte for multiples of 0.25 in -30..29.75, else 0xF0 and the double."""
    q = v * 4
    if q == int(q) and -120 <= q <= 119:
        return bytes([int(q) + 120])
    return b"\xf0" + struct.pack("<d", v)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- element3d: the answers of Get3DInfo and Get3DComponent, in the order the reader asks

OK = b"\x00"  # control byte: answer, identity matrix
FAIL_DELETED = b"\xf0\x00"
FAIL_GENERAL = b"\xf0\x01"


def box_body(x0, y0, z0, x1, y1, z1, hole=False):
    """A box as a 3D engine answers it: vertices, shared edges, normals, signed edge references."""
    v = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
         (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    e = [(1, 2), (2, 3), (3, 4), (4, 1), (5, 6), (6, 7), (7, 8), (8, 5), (1, 5), (2, 6), (3, 7), (4, 8)]
    n = [(0, 0, -1), (0, 0, 1), (0, -1, 0), (1, 0, 0), (0, 1, 0), (-1, 0, 0)]
    polys = [(-1, [-4, -3, -2, -1]), (2, [5, 6, 7, 8]), (3, [1, 10, -5, -9]),
             (4, [2, 11, -6, -10]), (5, [3, 12, -7, -11]), (6, [4, 9, -8, -12])]
    if hole:
        # The front face (y = y0) gets a hole contour after a 0 reference: its edges are added as 13..16
        # over four more vertices.
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        v += [(cx - 0.25, y0, cz - 0.25), (cx - 0.25, y0, cz + 0.25), (cx + 0.25, y0, cz + 0.25),
              (cx + 0.25, y0, cz - 0.25)]
        e += [(9, 10), (10, 11), (11, 12), (12, 9)]
        polys[2] = (3, [1, 10, -5, -9, 0, 13, 14, 15, 16])
    refs = []
    pg = []
    for normal, r in polys:
        first = len(refs) + 1
        refs += r
        pg.append((normal, first, len(refs)))
    out = OK + index(len(pg)) + index(len(refs)) + index(len(e)) + index(len(v)) + index(len(n))
    for p in v:
        out += OK + b"".join(real(c) for c in p)
    for a, b in e:
        out += OK + index(a) + index(b)
    for p in n:
        out += OK + b"".join(real(c) for c in p)
    for r in refs:
        out += OK + index(r)
    for normal, f, l in pg:
        out += OK + index(normal) + index(f) + index(l)
    return out


def info(first, last):
    return OK + index(first) + index(last)


write("element3d", "wall_box", info(1, 1) + box_body(0, 0, 0, 5, 0.25, 3))
write("element3d", "wall_with_hole", info(1, 1) + box_body(0, 0, 0, 4, 0.5, 3, hole=True))
write("element3d", "deleted_then_box", info(1, 2) + FAIL_DELETED + box_body(0, 0, 0, 1, 1, 1))
write("element3d", "two_bodies_cut", info(3, 4) + box_body(0, 0, 0, 1, 1, 1) + box_body(2, 0, 0, 3, 1, 1)[:40])
write("element3d", "no_3d", b"\xf0\x05")
write("element3d", "bad_indices",
      info(1, 1) + OK + index(1) + index(3) + index(1) + index(1) + index(1)
      + OK + real(1) + real(2) + real(3)
      + OK + index(7) + index(-2)
      + OK + real(0) + real(1) + real(0)
      + OK + index(0) + OK + index(-9) + OK + index(1)
      + OK + index(0) + index(3) + index(1))

# ---- contour_boolean: operation, subject list, clip list


def contour(points, open_=False):
    c = len(points) | (0x20 if open_ else 0)
    return bytes([c]) + b"".join(real(x) + real(z) for x, z in points)


def polygon(*contours):
    return bytes([len(contours)]) + b"".join(contours)


def polygons(*ps):
    return bytes([len(ps)]) + b"".join(ps)


square = [(0, 0), (4, 0), (4, 3), (0, 3)]
opening = [(1, 1), (2, 1), (2, 2.5), (1, 2.5)]
write("contour_boolean", "unite_two", b"\x02" + polygons(polygon(contour(square)),
                                                          polygon(contour([(3, 1), (6, 1), (6, 2), (3, 2)])))
      + polygons())
write("contour_boolean", "subtract_opening", b"\x01" + polygons(polygon(contour(square))) +
      polygons(polygon(contour(opening))))
write("contour_boolean", "hole_and_island", b"\x03" + polygons(polygon(contour(square), contour(opening)),
                                                                 polygon(contour([(1.25, 1.25), (1.75, 1.25),
                                                                                  (1.75, 2), (1.25, 2)])))
      + polygons())
write("contour_boolean", "huge", b"\x00" + polygons(polygon(
    bytes([4]) + b"\xf6\x00" + b"\x78\x78" + b"\xf7\xf6" + b"\x00\xf7")) + polygons())
write("contour_boolean", "beyond_64bit_sum", b"\x01" + polygons(polygon(
    bytes([4]) + b"\xf8\xf9" + b"\xf9\xf9" + b"\xf9\xf8" + b"\xf8\xf8")) + polygons(polygon(contour(square))))

# ---- tile_polygon: flags, coordinates (entry 0 unused), subpolygon ends, arcs, direct call range


def memo(coords, ends, arcs, flags=0, first=1, end=3):
    out = bytes([flags, len(coords)])
    out += b"".join(real(x) + real(y) for x, y in coords)
    out += bytes([len(ends)]) + b"".join(index(e) for e in ends)
    out += bytes([len(arcs)]) + b"".join(index(b) + index(e) + real(a) for b, e, a in arcs)
    return out + index(first) + index(end)


slab = [(0, 0), (0, 0), (5, 0), (5, 4), (0, 4), (0, 0)]
write("tile_polygon", "slab", memo(slab, [0, 5], []))
write("tile_polygon", "slab_arc", memo(slab, [0, 5], [(2, 3, 0.5)]))
write("tile_polygon", "slab_hole_clockwise",
      memo(slab + [(1, 1), (1, 2), (2, 2), (2, 1), (1, 1)], [0, 5, 10], [(7, 8, -math.pi)]))
write("tile_polygon", "ends_out_of_range", memo(slab, [0, 9, 3, -4], [(1, 40, 1.0)], first=-3, end=200))

# ---- scene: a scene's text, a NUL byte, then the user's bytes for "Tile selected items" (fuzz/scene.cpp)


def settings(cancel=False, sizes=None, part=None):
    choice = 7 if cancel else {None: 0, "other": 6, "unknown": 5}[part]
    if sizes is None:
        return bytes([choice])
    return bytes([choice | 8]) + b"".join(real(s) for s in sizes)


def click(beside, along=0, cursors=()):
    """A click `beside` the wall's reference line (to its left), `along` it (a byte, 0 the middle)."""
    out = bytes([len(cursors)])
    for c_along, c_beside in cursors:
        out += bytes([c_along]) + real(c_beside)
    return out + bytes([along]) + real(beside)


CANCEL_CLICK = b"\x0f"

ROOM = """{"stories": [{"index": 0, "level": 0.0}],
 "elements": [
  {"id": "south", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 0.3},
  {"id": "east", "type": "wall", "begin": [5, 0], "end": [5, 4], "thickness": 0.3},
  {"id": "north", "type": "wall", "begin": [5, 4], "end": [0, 4], "thickness": 0.3},
  {"id": "west", "type": "wall", "begin": [0, 4], "end": [0, 0], "thickness": 0.3},
  {"id": "door1", "type": "door", "wall": "south", "at": 0.8, "width": 0.9, "height": 2.1},
  {"id": "win1", "type": "window", "wall": "north", "at": 1.5, "width": 1.2, "height": 1.0, "sill": 0.9},
  {"id": "floor", "type": "slab", "outline": [[0, 0], [5, 0], [5, 4], [0, 4]],
   "holes": [[[3.5, 2.5], [4.2, 2.5], [4.2, 3.2], [3.5, 3.2]]], "arcs": [{"from": 2, "to": 3, "angle": 0.5}]}
 ],
 "script": [
  {"do": "edit", "id": "south", "set": {"end": [6, 0]}},
  {"do": "create", "element": {"id": "east2", "type": "wall", "begin": [6, 0], "end": [6, 4]}},
  {"do": "delete", "ids": ["east"]},
  {"do": "notify", "id": "north", "code": 12}
 ]}"""

PARTITION = """{"elements": [
  {"id": "a", "type": "wall", "begin": [0, 0], "end": [6, 0], "offset": 0.1},
  {"id": "b", "type": "wall", "begin": [6, 0], "end": [6, 4], "thickness": 0.25},
  {"id": "t", "type": "wall", "begin": [3, 0.15], "end": [3, 3], "thickness": 0.2, "flipped": true},
  {"id": "x", "type": "wall", "begin": [1, -1], "end": [1, 2]},
  {"id": "c", "type": "wall", "begin": [8, 0], "end": [8, 4], "arc": 1.2}
 ],
 "script": [
  {"do": "edit", "id": "t", "set": {"thickness": 0.4}},
  {"do": "select", "ids": ["a", "t"]},
  {"do": "menu", "item": "Tile selected items",
   "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [2, -1]},
               {"dialog": "point", "click": [2.5, 1]}]},
  {"do": "delete", "ids": ["a"]}
 ]}"""


def scene_seed(name, text, user):
    write("scene", name, text.encode() + b"\x00" + user)


room_walls = click(0.5, cursors=[(0, -0.5)]) + click(-0.5) + click(0.5, along=64) + click(-0.75)
scene_seed("room_tiled", ROOM, b"\x00" + settings(sizes=[0.25, 0.25, 0.01]) + room_walls + settings())
scene_seed("room_walls_cancelled", ROOM, b"\x01" + settings() + click(0.5) + CANCEL_CLICK)
scene_seed("room_wrong_part", ROOM, b"\x02" + settings(part="other"))
scene_seed("room_picked", ROOM, b"\x07" + bytes([1, 0, 1, 1, 1, 1, 1]) + settings() + click(0.2) * 3)
scene_seed("partition_tiled", PARTITION, b"\x00" + settings() + click(0.3) + click(-0.3) + click(0.2) +
           click(-0.2, along=200) + click(1.0))
