#!/usr/bin/env python3
"""Writes the built-in template strokes (Classes/gesture/SampleGestureStrokes.inc).

Each shape is described by its fixed first points, then waypoints to its last point; a waypoint
marked as a corner is passed with the pen at rest (a sharp turn), the others smoothly. The stroke
is sampled the way a hand moves (slow at the ends and at corners), rounded to whole numbers and
fitted to the shape's box. Deterministic: the same description always gives the same file.

    tools/gesture_sheet/author_templates.py > Classes/gesture/SampleGestureStrokes.inc
"""
import math
import sys

C = True   # corner
S = False  # smooth

# name, kind, point count, box (x0, x1, y0, y1), fixed first points, waypoints [(x, y, corner)]
SHAPES = [
    ("getGestureLeftToRightLine", 3, 31, (80, 202, 0, 0),
     [(80, 0), (81, 0), (82, 0)], [(202, 0, C)]),
    ("getGestureUpToDownLine", 2, 21, (0, 0, 0, 20),
     [(0, y) for y in range(21)], []),
    ("getGestureDown", 4, 36, (89, 149, 162, 244),
     [(89, 164), (90, 162), (92, 162)],
     [(116, 203, S), (140, 244, C), (149, 208, C)]),
    ("getGestureUp", 5, 36, (381, 486, 76, 269),
     [(381, 269), (382, 267), (383, 267)],
     [(431, 175, S), (486, 76, C)]),
    ("getGestureW", 11, 31, (482, 726, 181, 357),
     [(482, 321), (488, 303), (495, 280)],
     [(541, 201, S), (626, 357, C), (671, 181, S), (726, 299, C)]),
    ("getGestureM", 10, 36, (268, 469, 309, 530),
     [(268, 309), (268, 310), (269, 313)],
     [(329, 462, S), (380, 529, S), (469, 377, C)]),
    ("getGestureN", 9, 25, (524, 629, 213, 383),
     [(524, 220), (525, 225), (530, 276)],
     [(536, 383, C), (604, 213, C), (629, 379, C)]),
    ("getGesturePigtail", 13, 18, (571, 696, 189, 375),
     [(571, 209), (594, 219), (632, 236)],
     [(670, 263, S), (694, 297, S), (670, 375, S), (626, 287, S), (644, 239, S), (694, 189, C)]),
    ("getGestureG", 8, 29, (513, 684, 196, 392),
     [(644, 387), (640, 387), (611, 392)],
     [(556, 375, S), (513, 285, S), (536, 226, S), (605, 197, S), (662, 204, S), (684, 270, S),
      (643, 315, S), (604, 301, S), (594, 260, S), (639, 258, C)]),
    ("getGesture2Dig", 15, 23, (518, 743, 180, 390),
     [(591, 210), (605, 257), (610, 310)],
     [(606, 349, S), (583, 378, S), (534, 386, S), (525, 305, S), (562, 273, S), (649, 254, S),
      (728, 254, S), (743, 286, S), (713, 353, S), (686, 362, S), (661, 313, S), (661, 180, C)]),
    ("getGesture3V", 12, 36, (388, 606, 190, 354),
     [(388, 354), (392, 343), (400, 302)],
     [(413, 262, S), (450, 214, S), (469, 214, S), (525, 318, C), (563, 192, S), (606, 241, C)]),
    ("getGestureDDigit", 14, 16, (616, 725, 216, 449),
     [(645, 449), (710, 375), (716, 363)],
     [(715, 249, S), (673, 216, S), (628, 224, S), (616, 284, S), (641, 367, S), (725, 448, C)]),
    ("getGestureZ", 7, 16, (569, 724, 232, 340),
     [(569, 340), (571, 340), (642, 337)],
     [(724, 338, C), (584, 232, C), (717, 232, C)]),
    ("getGestureC", 6, 31, (537, 768, 203, 462),
     [(643, 462), (637, 462), (628, 462)],
     [(576, 435, S), (546, 367, S), (537, 305, S), (546, 244, S), (601, 205, S), (683, 212, S),
      (737, 250, S), (768, 360, S), (734, 431, C)]),
    ("getGesture3P", 22, 36, (528, 629, 168, 448),
     [(536, 448), (552, 441), (565, 434)],
     [(590, 383, S), (539, 259, S), (539, 183, S), (604, 168, S), (627, 194, S), (616, 242, S),
      (529, 322, S), (577, 407, C)]),
    ("getGesture16", 16, 28, (590, 747, 220, 453),
     [(590, 386), (653, 374), (662, 374)],
     [(726, 393, S), (705, 450, S), (676, 452, S), (663, 413, S), (662, 237, S), (642, 220, S),
      (621, 244, S), (629, 290, S), (677, 306, S), (747, 251, C)]),
    ("getGesture17", 17, 17, (571, 712, 134, 327),
     [(593, 327), (590, 326), (571, 289)],
     [(589, 227, S), (671, 216, S), (711, 249, S), (704, 289, S), (678, 297, S), (657, 264, S),
      (667, 134, C)]),
    ("getGesture18", 18, 37, (541, 728, 179, 365),
     [(622, 179), (599, 194), (596, 195)],
     [(554, 237, S), (544, 319, S), (599, 365, S), (681, 328, S), (728, 355, C)]),
    ("getGesture19", 19, 30, (433, 603, 198, 443),
     [(495, 443), (492, 436), (488, 423)],
     [(433, 300, C), (602, 343, C), (568, 198, C)]),
    ("getGesture20", 20, 38, (402, 522, 179, 307),
     [(402, 184), (406, 184), (428, 183)],
     [(522, 179, C), (474, 260, S), (467, 307, C)]),
    ("getGesture21", 21, 31, (458, 702, 185, 354),
     [(458, 185), (459, 187), (462, 190)],
     [(581, 354, C), (702, 199, C), (576, 190, C)]),
]


def curve(points, corners, steps=64):
    """Dense polyline of a cubic Hermite curve through the points; corners get zero tangents."""
    n = len(points)
    t = [0.0]
    for i in range(1, n):
        t.append(t[-1] + max(1e-9, math.dist(points[i - 1], points[i])))
    tangents = []
    for i in range(n):
        if corners[i] or i == 0 or i == n - 1:
            tangents.append((0.0, 0.0))
        else:
            dt = t[i + 1] - t[i - 1]
            tangents.append(((points[i + 1][0] - points[i - 1][0]) / dt,
                             (points[i + 1][1] - points[i - 1][1]) / dt))
    dense = [points[0]]
    for i in range(n - 1):
        h = t[i + 1] - t[i]
        p0, p1, m0, m1 = points[i], points[i + 1], tangents[i], tangents[i + 1]
        for k in range(1, steps + 1):
            u = k / steps
            h00, h10 = 2 * u ** 3 - 3 * u ** 2 + 1, u ** 3 - 2 * u ** 2 + u
            h01, h11 = -2 * u ** 3 + 3 * u ** 2, u ** 3 - u ** 2
            dense.append(tuple(h00 * p0[j] + h10 * h * m0[j] + h01 * p1[j] + h11 * h * m1[j]
                               for j in range(2)))
    return dense


def sample_by_hand(dense, stops, count):
    """count points along the dense polyline at equal time steps; the pen slows near `stops`."""
    s = [0.0]
    for i in range(1, len(dense)):
        s.append(s[-1] + math.dist(dense[i - 1], dense[i]))
    total = s[-1]
    stop_s = [s[i] for i in stops]
    ramp = max(total * 0.08, 1e-9)

    def speed(x):
        near = min(abs(x - y) for y in stop_s)
        return 0.3 + 0.7 * min(1.0, near / ramp)

    # time along the path
    time = [0.0]
    for i in range(1, len(dense)):
        mid = 0.5 * (s[i - 1] + s[i])
        time.append(time[-1] + (s[i] - s[i - 1]) / speed(mid))
    out = []
    j = 0
    for k in range(1, count + 1):
        target = time[-1] * k / count
        while j < len(time) - 2 and time[j + 1] < target:
            j += 1
        span = time[j + 1] - time[j]
        f = 0.0 if span <= 0 else (target - time[j]) / span
        f = min(1.0, max(0.0, f))
        out.append(tuple(dense[j][d] + f * (dense[j + 1][d] - dense[j][d]) for d in range(2)))
    return out


def author(shape):
    name, kind, count, box, first, waypoints = shape
    if not waypoints:
        return list(first)
    pts = [tuple(map(float, p)) for p in first] + [(float(x), float(y)) for x, y, _ in waypoints]
    corners = [False] * len(first) + [c for _, _, c in waypoints]
    dense = curve(pts[len(first) - 1:], corners[len(first) - 1:])
    steps = 64
    stops = [0] + [k * steps for k, c in enumerate(corners[len(first) - 1:]) if c]
    tail = sample_by_hand(dense, stops, count - len(first))
    x0, x1, y0, y1 = box
    stroke = list(first) + [(min(x1, max(x0, round(x))), min(y1, max(y0, round(y)))) for x, y in tail]
    stroke[-1] = (waypoints[-1][0], waypoints[-1][1])
    # Make the box exact: the point nearest each unreached side is moved onto it.
    free = range(len(first), len(stroke) - 1)
    for axis, value in ((0, x0), (0, x1), (1, y0), (1, y1)):
        if any(p[axis] == value for p in stroke):
            continue
        k = min(free, key=lambda i: abs(stroke[i][axis] - value))
        p = list(stroke[k])
        p[axis] = value
        stroke[k] = tuple(p)
    return stroke


def main():
    out = sys.stdout
    out.write("// Generated by tools/gesture_sheet/author_templates.py; edit the shapes there.\n")
    out.write("// One table per shape: whole-number points in drawing order, y growing upward.\n\n")
    for shape in SHAPES:
        stroke = author(shape)
        assert len(stroke) == shape[2], shape[0]
        out.write("// kind %d, %d points\n" % (shape[1], len(stroke)))
        out.write("constexpr int16_t k%s[][2] = {\n" % shape[0][len("getGesture"):])
        line = "   "
        for x, y in stroke:
            item = " {%d, %d}," % (x, y)
            if len(line) + len(item) > 100:
                out.write(line + "\n")
                line = "   "
            line += item
        out.write(line + "\n};\n\n")


if __name__ == "__main__":
    main()
