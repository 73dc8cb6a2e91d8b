#!/usr/bin/env python3
"""Writes Zinnet's own brand images to resources/: the tray glyphs and the application icons.

MenuBarIcon.svg            everyday tray glyph, 18 x 18, one colour (black); the program tints it
MenuBarIcon-Halloween.svg  the October glyph, same rules; its face and ribs are holes (even-odd fill)
AppIcon.svg                the application icon, 128 x 128, in colour
AppIcon-Halloween.svg      the October application icon
Usage: scripts/make-brand-images.py   (rewrites all four)
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def arc(cx, cy, r, a1, a2):
    """Arc from angle a1 to a2 in degrees (screen coordinates: increasing turns clockwise on screen)."""
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    p2 = (cx + r * math.cos(math.radians(a2)), cy + r * math.sin(math.radians(a2)))
    large = 1 if (a2 - a1) % 360 > 180 else 0
    return f"M{f(p1[0])} {f(p1[1])}A{f(r)} {f(r)} 0 {large} 1 {f(p2[0])} {f(p2[1])}"


def poly(pts):
    return "M" + "L".join(f"{f(x)} {f(y)}" for x, y in pts) + "Z"


def ellipse(cx, cy, rx, ry):
    return (f"M{f(cx - rx)} {f(cy)}A{f(rx)} {f(ry)} 0 1 1 {f(cx + rx)} {f(cy)}"
            f"A{f(rx)} {f(ry)} 0 1 1 {f(cx - rx)} {f(cy)}Z")


def lens(x, y1, y2, bulge, w):
    """A thin crescent from (x, y1) to (x, y2), bowed sideways by `bulge`."""
    return (f"M{f(x)} {f(y1)}Q{f(x + bulge + w)} {f((y1 + y2) / 2)} {f(x)} {f(y2)}"
            f"Q{f(x + bulge - w)} {f((y1 + y2) / 2)} {f(x)} {f(y1)}Z")


# The pointer, tip at the origin, pointing up and to the left.
POINTER = [(0, 0), (0, 9), (2.2, 7), (3.9, 10.3), (5.5, 9.5), (3.9, 6.3), (7, 6.1)]
# The pumpkin's carved face on the 18-unit grid.
EYES = [[(5.6, 10.2), (7.9, 10.2), (6.75, 8.1)], [(10.1, 10.2), (12.4, 10.2), (11.25, 8.1)]]
MOUTH = [(5.2, 12.1), (6.5, 13.0), (7.6, 12.3), (9, 13.2), (10.4, 12.3), (11.5, 13.0), (12.8, 12.1), (12.2, 14.2),
         (10.6, 15.0), (9, 14.4), (7.4, 15.0), (5.8, 14.2)]


def moved(pts, s, dx, dy):
    return [(x * s + dx, y * s + dy) for x, y in pts]


def svg(size, *elements, defs=""):
    body = "\n".join("  " + e for e in elements)
    defs = f"  <defs>\n{defs}  </defs>\n" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}">\n{defs}{body}\n</svg>\n'


def everyday_glyph():
    # Ripples open towards the pointer's body, so they read as coming from its tip.
    tip = (7, 7)
    return svg(18,
               f'<path d="{poly(moved(POINTER, 1, *tip))}" fill="#000" stroke="#000" stroke-width="0.8" '
               f'stroke-linejoin="round"/>',
               f'<path d="{arc(*tip, 3.1, 115, 375)}{arc(*tip, 5.7, 115, 375)}" fill="none" stroke="#000" '
               f'stroke-width="1.5" stroke-linecap="round"/>')


def halloween_glyph():
    face = "".join(poly(e) for e in EYES) + poly(MOUTH)
    ribs = lens(3.6, 6.6, 14.6, -1.1, 0.35) + lens(14.4, 6.6, 14.6, 1.1, 0.35)
    return svg(18,
               f'<path d="{ellipse(9, 10.6, 7.6, 6.2)}{face}{ribs}" fill="#000" fill-rule="evenodd"/>',
               '<path d="M9 5.2C9 3.8 9.4 2.6 10.6 1.6" fill="none" stroke="#000" stroke-width="1.7" '
               'stroke-linecap="round"/>')


def app_icon():
    tip = (50, 50)
    defs = ('    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">\n'
            '      <stop offset="0" stop-color="#5A8DFF"/>\n'
            '      <stop offset="1" stop-color="#1F4FD6"/>\n'
            '    </linearGradient>\n')
    return svg(128,
               '<rect x="6" y="6" width="116" height="116" rx="28" fill="url(#tile)"/>',
               f'<path d="{arc(*tip, 20, 115, 375)}{arc(*tip, 35, 115, 375)}" fill="none" stroke="#FFFFFF" '
               f'stroke-opacity="0.75" stroke-width="7" stroke-linecap="round"/>',
               f'<path d="{poly(moved(POINTER, 6.2, *tip))}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" '
               f'stroke-linejoin="round"/>',
               defs=defs)


def halloween_app_icon():
    s, dx, dy = 6.4, 6.2, 4
    face = "".join(poly(moved(e, s, dx, dy)) for e in EYES) + poly(moved(MOUTH, s, dx, dy))
    defs = ('    <linearGradient id="night" x1="0" y1="0" x2="0" y2="1">\n'
            '      <stop offset="0" stop-color="#4A2C7A"/>\n'
            '      <stop offset="1" stop-color="#1B0F33"/>\n'
            '    </linearGradient>\n'
            '    <radialGradient id="glow" cx="0.5" cy="0.45" r="0.55">\n'
            '      <stop offset="0" stop-color="#FFB347"/>\n'
            '      <stop offset="1" stop-color="#F07A12"/>\n'
            '    </radialGradient>\n')
    stem = (f"M{f(9 * s + dx)} {f(5.4 * s + dy)}C{f(9 * s + dx)} {f(3.8 * s + dy)} {f(9.5 * s + dx)} "
            f"{f(2.6 * s + dy)} {f(10.8 * s + dx)} {f(1.8 * s + dy)}")
    return svg(128,
               '<rect x="6" y="6" width="116" height="116" rx="28" fill="url(#night)"/>',
               f'<path d="{stem}" fill="none" stroke="#5FA83A" stroke-width="7" stroke-linecap="round"/>',
               f'<path d="{ellipse(9 * s + dx, 10.6 * s + dy, 7.6 * s, 6.2 * s)}" fill="url(#glow)"/>',
               f'<path d="{ellipse(9 * s + dx, 10.6 * s + dy, 3.2 * s, 6.2 * s)}" fill="none" stroke="#C85A08" '
               f'stroke-opacity="0.55" stroke-width="3"/>',
               f'<path d="{face}" fill="#2A1404"/>',
               defs=defs)


IMAGES = {
    "MenuBarIcon.svg": everyday_glyph,
    "MenuBarIcon-Halloween.svg": halloween_glyph,
    "AppIcon.svg": app_icon,
    "AppIcon-Halloween.svg": halloween_app_icon,
}

if __name__ == "__main__":
    for name, make in IMAGES.items():
        with open(os.path.join(OUT, name), "w") as out:
            out.write(make())
