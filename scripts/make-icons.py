#!/usr/bin/env python3
"""Writes Zinnet's symbol icons to resources/icons/<name>.svg.

Each icon is drawn here on a 24 x 24 grid in one colour (black); the program tints it when it paints it, so
only the shape's coverage matters. Knocked-out marks (the check in a filled circle, the "!" in a triangle)
are holes made with the even-odd fill rule, so they show whatever lies behind the icon.
Usage: scripts/make-icons.py   (rewrites every file it knows; add a function and a NAMES entry for a new one)
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(*elements):
    body = "\n".join("  " + e for e in elements)
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">\n{body}\n</svg>\n'


def stroke(d, width=2.0):
    return (f'<path d="{d}" fill="none" stroke="#000" stroke-width="{f(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def fill(d, evenodd=False, round_by=0.0):
    rule = ' fill-rule="evenodd"' if evenodd else ""
    if round_by:
        # A fill with a stroke of the same colour rounds every corner by half the stroke width.
        return (f'<path d="{d}" fill="#000"{rule} stroke="#000" stroke-width="{f(round_by)}" '
                f'stroke-linejoin="round"/>')
    return f'<path d="{d}" fill="#000"{rule}/>'


def circle_path(cx, cy, r, clockwise=True):
    sweep = 1 if clockwise else 0
    return (f"M{f(cx - r)} {f(cy)}A{f(r)} {f(r)} 0 1 {sweep} {f(cx + r)} {f(cy)}"
            f"A{f(r)} {f(r)} 0 1 {sweep} {f(cx - r)} {f(cy)}Z")


def rounded_rect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{f(x + r)} {f(y)}H{f(x + w - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)}"
            f"V{f(y + h - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w - r)} {f(y + h)}H{f(x + r)}"
            f"A{f(r)} {f(r)} 0 0 1 {f(x)} {f(y + h - r)}V{f(y + r)}A{f(r)} {f(r)} 0 0 1 {f(x + r)} {f(y)}Z")


def polygon_path(points):
    return "M" + "L".join(f"{f(x)} {f(y)}" for x, y in points) + "Z"


def capsule_points(x, y, w, h, steps=10):
    """A vertical capsule (w <= h) as a polygon, for shapes that are clipped by half-planes."""
    r = w / 2
    top = [(x + r + r * math.cos(math.pi + math.pi * i / steps), y + r + r * math.sin(math.pi + math.pi * i / steps))
           for i in range(steps + 1)]
    bottom = [(x + r + r * math.cos(math.pi * i / steps), y + h - r + r * math.sin(math.pi * i / steps))
              for i in range(steps + 1)]
    return top + bottom


def unit(dx, dy):
    n = math.hypot(dx, dy)
    return dx / n, dy / n


def stroke_outline(points, half):
    """Outline of a polyline stroked with round caps and mitred inner joins, as one closed path."""
    dirs = [unit(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:])]
    normals = [(-dy, dx) for dx, dy in dirs]

    def side(sign):
        out = []
        for i, p in enumerate(points):
            if i == 0:
                n = normals[0]
                out.append((p[0] + sign * half * n[0], p[1] + sign * half * n[1]))
            elif i == len(points) - 1:
                n = normals[-1]
                out.append((p[0] + sign * half * n[0], p[1] + sign * half * n[1]))
            else:
                n1, n2 = normals[i - 1], normals[i]
                m = unit(n1[0] + n2[0], n1[1] + n2[1])
                length = half / max(0.2, m[0] * n1[0] + m[1] * n1[1])
                out.append((p[0] + sign * length * m[0], p[1] + sign * length * m[1]))
        return out

    left, right = side(1), side(-1)
    d = f"M{f(left[0][0])} {f(left[0][1])}"
    for x, y in left[1:]:
        d += f"L{f(x)} {f(y)}"
    end = right[-1]
    d += f"A{f(half)} {f(half)} 0 0 0 {f(end[0])} {f(end[1])}"
    for x, y in reversed(right[:-1]):
        d += f"L{f(x)} {f(y)}"
    d += f"A{f(half)} {f(half)} 0 0 0 {f(left[0][0])} {f(left[0][1])}Z"
    return d


def cross_outline(cx, cy, arm, half):
    """Outline of an X of two round-ended bars, as one closed path (so it can be a single hole)."""
    pts = []
    for k in range(4):
        a = math.radians(45 + 90 * k)
        dx, dy = math.cos(a), math.sin(a)
        nx, ny = -dy, dx
        tip = (cx + arm * dx, cy + arm * dy)
        inner = (cx + half * math.sqrt(2) * math.cos(a + math.pi / 4),
                 cy + half * math.sqrt(2) * math.sin(a + math.pi / 4))
        pts.append(("L", (tip[0] - half * nx, tip[1] - half * ny)))
        pts.append(("A", (tip[0] + half * nx, tip[1] + half * ny)))
        pts.append(("L", inner))
    d = ""
    for i, (kind, (x, y)) in enumerate(pts):
        if i == 0:
            d += f"M{f(x)} {f(y)}"
        elif kind == "A":
            d += f"A{f(half)} {f(half)} 0 0 1 {f(x)} {f(y)}"
        else:
            d += f"L{f(x)} {f(y)}"
    return d + "Z"


def exclamation_holes(cx, top, bottom, dot_y, half=1.15):
    stem = rounded_rect_path(cx - half, top, 2 * half, bottom - top, half)
    return stem + circle_path(cx, dot_y, half + 0.1, clockwise=False)


def clip_half_plane(poly, a, b, c):
    """Keeps the part of a polygon where a*x + b*y + c >= 0 (Sutherland-Hodgman)."""
    out = []
    for i, p in enumerate(poly):
        q = poly[(i + 1) % len(poly)]
        vp, vq = a * p[0] + b * p[1] + c, a * q[0] + b * q[1] + c
        if vp >= 0:
            out.append(p)
        if (vp >= 0) != (vq >= 0):
            t = vp / (vp - vq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def speaker_body(ox):
    return [(ox, 9.2), (ox + 3.6, 9.2), (ox + 8.6, 4.8), (ox + 8.6, 19.2), (ox + 3.6, 14.8), (ox, 14.8)]


def waves(cx, radii, spread=46):
    out = []
    a = math.radians(spread)
    for r in radii:
        x0, y0 = cx + r * math.cos(-a), 12 + r * math.sin(-a)
        x1, y1 = cx + r * math.cos(a), 12 + r * math.sin(a)
        out.append(stroke(f"M{f(x0)} {f(y0)}A{f(r)} {f(r)} 0 0 1 {f(x1)} {f(y1)}", 1.9))
    return out


def star_path(cx, cy, r, pinch=0.14):
    k = r * pinch
    return (f"M{f(cx)} {f(cy - r)}Q{f(cx + k)} {f(cy - k)} {f(cx + r)} {f(cy)}"
            f"Q{f(cx + k)} {f(cy + k)} {f(cx)} {f(cy + r)}Q{f(cx - k)} {f(cy + k)} {f(cx - r)} {f(cy)}"
            f"Q{f(cx - k)} {f(cy - k)} {f(cx)} {f(cy - r)}Z")


def arrow_triangle(x, y, dx, dy, half=3.0, length=3.6):
    ux, uy = unit(dx, dy)
    px, py = -uy, ux
    return fill(polygon_path([(x + half * px, y + half * py), (x + length * ux, y + length * uy),
                              (x - half * px, y - half * py)]), round_by=0.8)


SHIELD = ("M11.2 2.8Q12 2.5 12.8 2.8L18.8 5Q19.6 5.3 19.6 6.1V11C19.6 15.9 16.3 19.7 12.5 21.4Q12 21.6 11.5 21.4"
          "C7.7 19.7 4.4 15.9 4.4 11V6.1Q4.4 5.3 5.2 5L11.2 2.8Z")
TRIANGLE = "M10.3 3.6C11.1 2.2 12.9 2.2 13.7 3.6L21.6 17.6C22.4 19 21.4 20.7 19.8 20.7H4.2C2.6 20.7 1.6 19 2.4 17.6Z"
CHECK = [(7.3, 12.4), (10.6, 15.7), (16.8, 8.6)]
HAND = fill(
        rounded_rect_path(6.6, 6.2, 2.6, 8.8, 1.3) + rounded_rect_path(9.5, 3.2, 2.6, 10.8, 1.3)
        + rounded_rect_path(12.4, 3.8, 2.6, 10.2, 1.3) + rounded_rect_path(15.3, 6.2, 2.6, 8.8, 1.3)
        + "M6.6 11.4H17.9V15.4C17.9 19.1 15.5 21.6 12.5 21.6 10.1 21.6 8.6 20.6 7.3 18.7L3.8 13.6C3.3 12.8 3.6 11.9 "
          "4.3 11.6 5 11.3 5.7 11.6 6.1 12.2L6.6 13Z")
# A mouse seen from above: a capsule, its two buttons parted from each other and from the body by thin gaps.
MOUSE = capsule_points(5.6, 2.2, 12.8, 19.6, 12)
POINTER = "M8.5 8.5L8.5 21L11.6 17.9L13.9 22.4L16 21.4L13.8 17H18.2Z"


def gear_points(cx, cy, teeth=8, outer=9.6, inner=7.4):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, inner), (-0.17, outer), (0.17, outer), (0.30, inner)):
            pts.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
    return pts


ICONS = {
    "arrow.up.forward.app": lambda: svg(
        stroke("M10.6 4.6H6.8A2.4 2.4 0 0 0 4.4 7V17.2A2.4 2.4 0 0 0 6.8 19.6H17A2.4 2.4 0 0 0 19.4 17.2V13.4", 1.8),
        stroke("M11.6 12.4L19.6 4.4M14.2 4.4H19.6V9.8", 1.8)),
    "doc.on.doc": lambda: svg(
        stroke(rounded_rect_path(8.6, 7.4, 11.4, 13.6, 2.2), 1.7), stroke("M5 16.4V5.6A2.2 2.2 0 0 1 7.2 3.4H15", 1.7)),
    "film": lambda: svg(
        stroke(rounded_rect_path(3.6, 3.6, 16.8, 16.8, 2.2), 1.7),
        stroke("M7.8 3.6V20.4M16.2 3.6V20.4M3.6 12H20.4M3.6 7.8H7.8M3.6 16.2H7.8M16.2 7.8H20.4M16.2 16.2H20.4", 1.5)),
    "folder": lambda: svg(stroke(
        "M3 7A2.2 2.2 0 0 1 5.2 4.8H9.3L11.4 7.1H18.8A2.2 2.2 0 0 1 21 9.3V17.4A2.2 2.2 0 0 1 18.8 19.6H5.2"
        "A2.2 2.2 0 0 1 3 17.4Z", 1.8)),
    "pencil": lambda: svg(
        stroke("M15.4 4.4A2 2 0 0 1 18.2 4.4L19.6 5.8A2 2 0 0 1 19.6 8.6L8.6 19.6L3.8 20.2L4.4 15.4Z", 1.7),
        stroke("M13.4 6.4L17.6 10.6", 1.6)),
    "photo.stack": lambda: svg(
        stroke(rounded_rect_path(3.2, 7.4, 14.6, 13, 2), 1.7), stroke("M6.8 4.2H18.6A2.2 2.2 0 0 1 20.8 6.4V16.6", 1.7),
        stroke("M3.8 18L8 13.8L11.2 16.8L13.4 14.8L17.2 18.2", 1.6), fill(circle_path(13.4, 11, 1.3))),
    "play.rectangle": lambda: svg(
        stroke(rounded_rect_path(2.6, 4.6, 18.8, 14.8, 2.6), 1.8),
        fill(polygon_path([(10, 9), (15, 12), (10, 15)]), round_by=1.2)),
    "plus.magnifyingglass": lambda: svg(
        stroke(circle_path(10.4, 10.4, 6.4), 2.1), stroke("M15.2 15.2L20.6 20.6", 2.4),
        stroke("M10.4 7.7V13.1M7.7 10.4H13.1", 1.8)),
    "rectangle.portrait": lambda: svg(stroke(rounded_rect_path(6.4, 2.8, 11.2, 18.4, 2.4), 1.8)),
    "square.and.arrow.down": lambda: svg(
        stroke("M8.6 9.6H7.2A2.2 2.2 0 0 0 5 11.8V18.8A2.2 2.2 0 0 0 7.2 21H16.8A2.2 2.2 0 0 0 19 18.8V11.8"
               "A2.2 2.2 0 0 0 16.8 9.6H15.4", 1.8),
        stroke("M12 3V14.4M8.4 10.8L12 14.4L15.6 10.8", 1.8)),
    "arrow.counterclockwise": lambda: svg(
        stroke("M6.68 17.32A7.53 7.53 0 1 0 7.2 6.2", 1.9), arrow_triangle(7.2, 6.2, -0.77, 0.64, 2.8, 3.4)),
    "arrow.triangle.2.circlepath": lambda: svg(
        stroke("M5 12A7 7 0 0 1 17 7"), arrow_triangle(17, 7, 1, 1),
        stroke("M19 12A7 7 0 0 1 7 17"), arrow_triangle(7, 17, -1, -1)),
    "arrow.up.and.down": lambda: svg(stroke("M12 3.5V20.5M7.8 7.7L12 3.5L16.2 7.7M7.8 16.3L12 20.5L16.2 16.3", 2)),
    "arrow.up.arrow.down": lambda: svg(
        stroke("M8 20V4M3.8 8.2 8 4l4.2 4.2"), stroke("M16 4v16M11.8 15.8 16 20l4.2-4.2")),
    "arrow.up.left.and.arrow.down.right": lambda: svg(
        stroke("M4.5 4.5l6 6M4.5 4.5h5.5M4.5 4.5V10"), stroke("M19.5 19.5l-6-6M19.5 19.5H14M19.5 19.5V14")),
    "battery.75": lambda: svg(
        stroke(rounded_rect_path(2.4, 7, 17, 10, 2.6), 1.7), fill(rounded_rect_path(4.6, 9.2, 9.6, 5.6, 1)),
        fill(rounded_rect_path(20.4, 10.2, 1.8, 3.6, 0.8))),
    "bolt.fill": lambda: svg(fill(polygon_path(
        [(13.8, 2.4), (5, 13.6), (11.2, 13.6), (10.2, 21.6), (19, 10.2), (12.8, 10.2)]), round_by=1.2)),
    "bolt.horizontal": lambda: svg(fill(polygon_path(
        [(2.6, 13), (10.2, 5.6), (10.8, 10.6), (21.4, 11), (13.8, 18.4), (13.2, 13.4)]), round_by=1.2)),
    "bubble.left": lambda: svg(stroke(
        "M12 4c5 0 8.8 3.2 8.8 7.2S17 18.4 12 18.4c-1 0-2-.1-2.9-.4L4.2 20.2l1.3-3.9C4 15 3.2 13.2 3.2 11.2 "
        "3.2 7.2 7 4 12 4Z", 1.9)),
    "calendar": lambda: svg(
        stroke(rounded_rect_path(3.4, 5, 17.2, 15.6, 2.4), 1.8),
        fill("M3.4 10V7.4A2.4 2.4 0 0 1 5.8 5H18.2A2.4 2.4 0 0 1 20.6 7.4V10Z"), stroke("M8 3V6.4M16 3V6.4", 1.8),
        fill(circle_path(8, 14, 1.1) + circle_path(12, 14, 1.1) + circle_path(16, 14, 1.1)
             + circle_path(8, 17.4, 1.1) + circle_path(12, 17.4, 1.1))),
    "chart.bar": lambda: svg(
        stroke(rounded_rect_path(3.5, 12, 4, 8.5, 1), 1.8), stroke(rounded_rect_path(10, 3.5, 4, 17, 1), 1.8),
        stroke(rounded_rect_path(16.5, 8, 4, 12.5, 1), 1.8)),
    "chart.bar.fill": lambda: svg(fill(
        rounded_rect_path(2.8, 11.5, 5, 10, 1.3) + rounded_rect_path(9.5, 2.5, 5, 19, 1.3)
        + rounded_rect_path(16.2, 7.2, 5, 14.3, 1.3))),
    "checkmark": lambda: svg(stroke("M4.5 12.5L9.5 17.5L19.5 6.5", 2.6)),
    "checkmark.circle.fill": lambda: svg(fill(circle_path(12, 12, 10) + stroke_outline(CHECK, 1.25), evenodd=True)),
    "checkmark.shield.fill": lambda: svg(fill(
        SHIELD + stroke_outline([(8.1, 11.6), (11, 14.5), (16, 8.9)], 1.3), evenodd=True)),
    "chevron.down": lambda: svg(stroke("M5.5 9L12 15.5L18.5 9", 2.6)),
    "circle": lambda: svg(stroke(circle_path(12, 12, 8.8))),
    "circle.circle": lambda: svg(stroke(circle_path(12, 12, 8.8)), stroke(circle_path(12, 12, 4.4))),
    "circle.dotted": lambda: svg(*[
        f'<circle cx="{f(12 + 8.8 * math.cos(k * math.pi / 6))}" cy="{f(12 + 8.8 * math.sin(k * math.pi / 6))}" '
        f'r="1.2" fill="#000"/>' for k in range(12)]),
    "clock.arrow.circlepath": lambda: svg(
        stroke("M5.3 9.1A7.8 7.8 0 1 1 5.3 14.9"), arrow_triangle(5.3, 14.9, -0.34, -0.94, 2.6, 3.2),
        stroke("M13 7.8V12.4L16 14.2", 1.9)),
    "cloud": lambda: svg(stroke(
        "M7.2 18.6H17.2A4 4 0 0 0 17.6 10.6A5.8 5.8 0 0 0 6.5 9.6A4.5 4.5 0 0 0 7.2 18.6Z", 1.8)),
    "computermouse.fill": lambda: svg(fill(
        polygon_path(clip_half_plane(clip_half_plane(MOUSE, 0, -1, 9.4), -1, 0, 11.35))
        + polygon_path(clip_half_plane(clip_half_plane(MOUSE, 0, -1, 9.4), 1, 0, -12.65))
        + polygon_path(clip_half_plane(MOUSE, 0, 1, -10.7)))),
    "cursorarrow.click": lambda: svg(
        stroke(POINTER, 1.7), stroke("M8.5 5.5V2.5M5.5 8.5H2.5M6.3 6.3 4.2 4.2M10.7 6.3l2.1-2.1M6.3 10.7l-2.1 2.1",
                                     1.7)),
    "cursorarrow.click.2": lambda: svg(
        stroke(POINTER, 1.7), stroke("M4.6 8.5A3.9 3.9 0 0 1 8.5 4.6", 1.7), stroke("M1.8 8.5A6.7 6.7 0 0 1 8.5 1.8",
                                                                                   1.7)),
    "cursorarrow.click.badge.clock": lambda: svg(
        fill(POINTER, round_by=1), stroke(circle_path(17.2, 6.8, 4.4), 1.6), stroke("M17.2 4.6V6.8L18.6 8.1", 1.4)),
    "drop": lambda: svg(stroke("M12 3C12 3 5.6 10 5.6 14.6A6.4 6.4 0 0 0 18.4 14.6C18.4 10 12 3 12 3Z", 1.9)),
    "exclamationmark.shield.fill": lambda: svg(fill(
        SHIELD + exclamation_holes(12, 6.6, 13.1, 16.1, 1.1), evenodd=True)),
    "exclamationmark.triangle.fill": lambda: svg(fill(
        TRIANGLE + exclamation_holes(12, 8, 14.2, 17.3, 1.1), evenodd=True)),
    "face.smiling": lambda: svg(
        stroke(circle_path(12, 12, 8.8)), fill(circle_path(9, 10, 1.25) + circle_path(15, 10, 1.25)),
        stroke("M8.2 14.2C10.1 16.7 13.9 16.7 15.8 14.2", 1.8)),
    "film.stack": lambda: svg(
        stroke("M6 5H18M8 2.5H16", 1.7), stroke(rounded_rect_path(3.5, 7.8, 17, 13.2, 2), 1.7),
        stroke("M7.8 7.8V21M16.2 7.8V21M3.5 14.4H7.8M16.2 14.4H20.5", 1.5)),
    "flame.fill": lambda: svg(fill(
        "M12.6 2.2C13.6 5.9 18.6 8.6 18.6 14.1A6.6 6.6 0 0 1 5.4 14.1C5.4 11 7.2 8.7 8.8 7.2C8.9 9.4 9.9 10.8 11.2 "
        "11.4C12.4 8.7 12.9 5.5 12.6 2.2Z", round_by=0.6)),
    "forward.fill": lambda: svg(fill(
        polygon_path([(2.8, 6.4), (11.4, 12), (2.8, 17.6)]) + polygon_path([(12.4, 6.4), (21, 12), (12.4, 17.6)]),
        round_by=1.6)),
    "gearshape": lambda: svg(stroke(polygon_path(gear_points(12, 12)), 1.6), stroke(circle_path(12, 12, 3.1), 1.7)),
    "gift": lambda: svg(
        stroke(rounded_rect_path(3.5, 8, 17, 4, 1) + rounded_rect_path(5, 12, 14, 9, 1.2), 1.7),
        stroke("M12 8V21", 1.7),
        stroke("M12 8C10.4 4.3 6.6 3.6 6.3 5.9 6.1 7.6 9.6 8 12 8ZM12 8C13.6 4.3 17.4 3.6 17.7 5.9 17.9 7.6 14.4 8 12 "
               "8Z", 1.6)),
    "hand.draw.fill": lambda: svg(
        '<g transform="translate(7 0) scale(0.72)">', HAND, "</g>", stroke("M2.6 19.2C4.4 15.6 6.4 15.6 7.4 18.2S10.6 21.4 12.6 18", 1.8)),
    "hand.raised.fill": lambda: svg(HAND),
    "info.circle": lambda: svg(
        stroke(circle_path(12, 12, 8.8)), fill(circle_path(12, 7.9, 1.3)), stroke("M10.6 11.2H12V16.8M10.4 16.8H13.6",
                                                                                  1.9)),
    "internaldrive.fill": lambda: svg(fill(
        rounded_rect_path(2.5, 6.5, 19, 11, 3) + circle_path(17.3, 12, 1.3, clockwise=False)
        + rounded_rect_path(5.6, 11.2, 7, 1.6, 0.8), evenodd=True)),
    "keyboard": lambda: svg(
        stroke(rounded_rect_path(2.4, 6, 19.2, 12, 2.2), 1.7),
        fill("".join(rounded_rect_path(x, y, 1.8, 1.8, 0.4) for y in (8.6, 11.4)
                     for x in (5, 8.2, 11.1, 14, 17.2))),
        stroke("M8 15.3H16", 1.7)),
    "line.3.horizontal": lambda: svg(stroke("M4.5 6.5H19.5M4.5 12H19.5M4.5 17.5H19.5", 2.1)),
    "link": lambda: svg(
        '<rect x="-5.6" y="-2.9" width="11.2" height="5.8" rx="2.9" fill="none" stroke="#000" stroke-width="2" '
        'transform="translate(8.6 15.4) rotate(-45)"/>',
        '<rect x="-5.6" y="-2.9" width="11.2" height="5.8" rx="2.9" fill="none" stroke="#000" stroke-width="2" '
        'transform="translate(15.4 8.6) rotate(-45)"/>'),
    "lock.fill": lambda: svg(
        stroke("M8 10.6V7.6A4 4 0 0 1 16 7.6V10.6", 2.1), fill(rounded_rect_path(5, 10.4, 14, 11, 2.6))),
    "lock.shield.fill": lambda: svg(fill(
        "M12 2.4L19.6 5.4V11.4C19.6 16 16.4 19.7 12 21.6C7.6 19.7 4.4 16 4.4 11.4V5.4Z"
        + rounded_rect_path(8.8, 11, 6.4, 5.2, 1)
        + "M9.7 11V9.6A2.3 2.3 0 0 1 14.3 9.6V11H13V9.6A1 1 0 0 0 11 9.6V11Z", evenodd=True)),
    "magnifyingglass": lambda: svg(stroke(circle_path(10.4, 10.4, 6.4), 2.1), stroke("M15.2 15.2L20.6 20.6", 2.4)),
    "menubar.rectangle": lambda: svg(
        stroke(rounded_rect_path(2.6, 4.4, 18.8, 15.2, 2.4), 1.8),
        fill("M2.6 9V6.8A2.4 2.4 0 0 1 5 4.4H19A2.4 2.4 0 0 1 21.4 6.8V9Z")),
    "mic.fill": lambda: svg(
        fill(rounded_rect_path(8.8, 2.4, 6.4, 12, 3.2)), stroke("M5.8 11.2A6.2 6.2 0 0 0 18.2 11.2", 1.9),
        stroke("M12 17.4V21M9 21H15", 1.9)),
    "mic.slash.fill": lambda: svg(
        fill(polygon_path(clip_half_plane(capsule_points(8.8, 2.4, 6.4, 12), 1, -1, -2.7))
             + polygon_path(clip_half_plane(capsule_points(8.8, 2.4, 6.4, 12), -1, 1, -1.1))),
        stroke("M5.8 11.2A6.2 6.2 0 0 0 18.2 11.2", 1.9), stroke("M12 17.4V21M9 21H15", 1.9),
        stroke("M4.2 3.4L19.8 19.8", 1.9)),
    "minus": lambda: svg(stroke("M5 12H19", 2.4)),
    "minus.circle.fill": lambda: svg(fill(
        circle_path(12, 12, 10) + rounded_rect_path(6.8, 10.8, 10.4, 2.4, 1.2), evenodd=True)),
    "music.note": lambda: svg(fill(
        circle_path(8.6, 17.6, 3.3) + "M10.1 17.6V4.6L18.6 2.6V6.8L11.9 8.4V17.6Z", round_by=0.6)),
    "paperplane": lambda: svg(stroke(polygon_path([(2.8, 11), (21, 3.4), (13.8, 21), (11, 13)]), 1.8),
                              stroke("M11 13L21 3.4", 1.8)),
    "pause.fill": lambda: svg(fill(rounded_rect_path(5.6, 4.2, 4.6, 15.6, 1.5) + rounded_rect_path(13.8, 4.2, 4.6, 15.6, 1.5))),
    "phone": lambda: svg(stroke(
        "M6.2 3.5H8.8L10.4 7.6 8.4 9.2C9.4 11.6 11.1 13.3 13.5 14.3L15.1 12.3 19.2 13.9V16.5C19.2 17.8 18.1 18.8 "
        "16.8 18.6 9.9 17.8 4.9 12.8 4.1 5.9 3.9 4.6 4.9 3.5 6.2 3.5Z", 1.8)),
    "play.fill": lambda: svg(fill(polygon_path([(7, 4.6), (19, 12), (7, 19.4)]), round_by=2.2)),
    "plus": lambda: svg(stroke("M12 5V19M5 12H19", 2.4)),
    "power": lambda: svg(stroke("M16.5 6.5A7.5 7.5 0 1 1 7.5 6.5"), stroke("M12 3V11")),
    "record.circle": lambda: svg(stroke(circle_path(12, 12, 8.8)), fill(circle_path(12, 12, 4.6))),
    "record.circle.fill": lambda: svg(fill(
        circle_path(12, 12, 10) + circle_path(12, 12, 6.6) + circle_path(12, 12, 4.8), evenodd=True)),
    "rectangle.dashed": lambda: svg(stroke(
        "M3 7V5.4A2.4 2.4 0 0 1 5.4 3H7M10.5 3H13.5M17 3H18.6A2.4 2.4 0 0 1 21 5.4V7M21 10.5V13.5M21 17V18.6A2.4 2.4 "
        "0 0 1 18.6 21H17M13.5 21H10.5M7 21H5.4A2.4 2.4 0 0 1 3 18.6V17M3 13.5V10.5", 1.9)),
    "rectangle.inset.filled": lambda: svg(
        stroke(rounded_rect_path(2.6, 4, 18.8, 16, 2.6), 1.8), fill(rounded_rect_path(6, 7.4, 12, 9.2, 1.2))),
    "ruler": lambda: svg(
        stroke(rounded_rect_path(2.6, 8, 18.8, 8, 1.6), 1.7),
        stroke("M6.4 8V11.4M10.2 8V12.8M14 8V11.4M17.8 8V12.8", 1.5)),
    "sparkles": lambda: svg(fill(star_path(9.6, 13.6, 7.4) + star_path(18, 5.6, 3.4) + star_path(18.6, 17.6, 2.2))),
    "speaker.fill": lambda: svg(fill(polygon_path(speaker_body(7.2)), round_by=1.6)),
    "speaker.slash": lambda: svg(stroke(polygon_path(speaker_body(6)), 1.8), stroke("M4.2 4.2L19.8 19.8", 1.9)),
    "speaker.slash.fill": lambda: svg(
        fill(polygon_path(clip_half_plane(speaker_body(6), 1, -1, -2.3))
             + polygon_path(clip_half_plane(speaker_body(6), -1, 1, -2.3)), round_by=1.2),
        stroke("M4.2 4.2L19.8 19.8", 1.9)),
    "speaker.wave.2.fill": lambda: svg(fill(polygon_path(speaker_body(2.8)), round_by=1.6), *waves(11.4, [4.2, 7.7])),
    "speaker.wave.3.fill": lambda: svg(
        fill(polygon_path(speaker_body(1.4)), round_by=1.6), *waves(10, [3.6, 6.8, 10.0])),
    "square.and.arrow.up": lambda: svg(
        stroke("M8.6 9.6H7.2A2.2 2.2 0 0 0 5 11.8V18.8A2.2 2.2 0 0 0 7.2 21H16.8A2.2 2.2 0 0 0 19 18.8V11.8"
               "A2.2 2.2 0 0 0 16.8 9.6H15.4", 1.8),
        stroke("M12 3V14.4M8.4 6.6L12 3L15.6 6.6", 1.8)),
    "stop.circle.fill": lambda: svg(fill(circle_path(12, 12, 10) + rounded_rect_path(8.4, 8.4, 7.2, 7.2, 1.6),
                                         evenodd=True)),
    "sum": lambda: svg(stroke("M17.6 4.6H6.4L12.6 12L6.4 19.4H17.6", 2.1)),
    "switch.2": lambda: svg(
        stroke("M3 8H12.4", 1.8), stroke(circle_path(16.6, 8, 3.1), 1.8),
        stroke("M11.6 16H21", 1.8), stroke(circle_path(7.4, 16, 3.1), 1.8)),
    "timer": lambda: svg(stroke(circle_path(12, 13.4, 7.6), 1.9), stroke("M12 13.4V9.4", 2), stroke("M9.6 2.8H14.4M12 2.8V5.8", 1.9)),
    "trash": lambda: svg(
        stroke("M3.8 6.4H20.2M9.4 6.4V4.2H14.6V6.4", 1.8),
        stroke("M5.9 6.4L6.9 19.6A1.6 1.6 0 0 0 8.5 21.1H15.5A1.6 1.6 0 0 0 17.1 19.6L18.1 6.4", 1.8),
        stroke("M10 10.2V17.2M14 10.2V17.2", 1.6)),
    "trash.fill": lambda: svg(
        fill(rounded_rect_path(3.4, 5, 17.2, 2.6, 1.3) + "M9 5.4V3.6H15V5.4H13.6V4.8H10.4V5.4Z"),
        fill("M5.6 8.6H18.4L17.3 20A1.8 1.8 0 0 1 15.5 21.6H8.5A1.8 1.8 0 0 1 6.7 20Z"
             + rounded_rect_path(9.2, 11, 1.6, 7, 0.8) + rounded_rect_path(13.2, 11, 1.6, 7, 0.8), evenodd=True)),
    "trophy.fill": lambda: svg(
        fill("M7 3.4H17V9.4A5 5 0 0 1 7 9.4Z", round_by=1),
        stroke("M7 5.4H4.6V7.2A3.4 3.4 0 0 0 7.8 10.6M17 5.4H19.4V7.2A3.4 3.4 0 0 1 16.2 10.6", 1.7),
        fill(rounded_rect_path(10.8, 13.6, 2.4, 4, 0.4)), fill(rounded_rect_path(7.4, 17.4, 9.2, 3.2, 1.2))),
    "waveform": lambda: svg(stroke(
        "M3 10.5V13.5M6 7.5V16.5M9 4V20M12 8.5V15.5M15 5.5V18.5M18 9V15M21 11V13", 2)),
    "wifi": lambda: svg(
        stroke("M3.2 9.8A12.4 12.4 0 0 1 20.8 9.8", 2), stroke("M6.6 13.2A7.6 7.6 0 0 1 17.4 13.2", 2),
        stroke("M9.9 16.5A3 3 0 0 1 14.1 16.5", 2), fill(circle_path(12, 19.4, 1.3))),
    "xmark": lambda: svg(stroke("M6 6L18 18M18 6L6 18", 2.6)),
    "xmark.circle.fill": lambda: svg(fill(circle_path(12, 12, 10) + cross_outline(12, 12, 4.4, 1.2), evenodd=True)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in sorted(ICONS.items()):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(make())
    print(f"wrote {len(ICONS)} icons to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
