"""Pieces the scripts that write the game's windows share: the HUD style's colours, virtual pixels,
scene objects, panels, labels and the dim behind a dialog."""

PANEL = [0.06, 0.1, 0.24, 0.95]
GOLD = [1, 0.85, 0.3, 1]
WHITE = [1, 1, 1, 1]
BLUE = [0.16, 0.28, 0.6, 1]
ORANGE = [0.93, 0.45, 0.12, 1]


def u(px):
    """Virtual pixels to world units."""
    return round(px / 640.0, 6)


def obj(name, x=0, y=0, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["transform"] = {"position": [u(x), u(y), 0]}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def panel_sprite(w, h, order, raycast=True):
    return {"type": "Sprite", "size": [w, h], "color": PANEL, "cornerRadius": 28, "borderWidth": 4,
            "borderColor": GOLD, "raycastTarget": raycast, "sortingOrder": order}


def label(name, key, x=0, y=0, size=40, color=WHITE, bold=True, order=1, max_width=0, align="center", outline=False):
    c = {"type": "Label", "key": key, "fontSize": size, "bold": bold, "color": color, "sortingOrder": order}
    if max_width:
        c["maxWidth"] = max_width
    if align != "center":
        c["alignment"] = align
    if outline:
        c["outline"] = True
    return obj(name, x, y, [c])


# Virtual pixels a window keeps free at each side of a screen narrower than it.
FIT_MARGIN = 15


def screen_anchor(edge="center", x=0, y=0, fit_w=0, fit_h=0):
    """Keeps an object `x`, `y` virtual pixels from an edge or corner of the screen's safe area; a
    window given its size (fit_w x fit_h) shrinks on a screen with less room, and never grows."""
    a = {"type": "ScreenAnchor", "edge": edge}
    if x or y:
        a["offset"] = [x, y]
    if fit_w:
        a["fitWidth"] = fit_w + 2 * FIT_MARGIN
    if fit_h:
        a["fitHeight"] = fit_h + 2 * FIT_MARGIN
    return a


def dim(order):
    """Darkens what lies behind a dialog and keeps presses from reaching it."""
    return obj("Dim", 0, 0, [{"type": "Sprite", "size": [4000, 4000], "color": [0, 0, 0, 0.55],
                              "raycastTarget": True, "sortingOrder": order}])
