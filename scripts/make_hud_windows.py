#!/usr/bin/env python3
"""Writes the pause menu's windows of the match HUD, laid out in virtual pixels.

assets/templates/settings_window.json is the settings window ("Settings"); the help window, the
quit confirmation, the share window and the no-more-games dialog are written straight into
assets/templates/hud_match.json (replacing the children of the same names), together with the
includes of the catalogue and alley windows and the HUD's references to all of them.

The UI is 1280 virtual pixels high (640 to a world unit) and as wide as the screen's shape makes it
(720 on a 9:16 phone); every window stays centred on the screen and shrinks to fit one with less
room than its panel (see fitted), so nothing is cut off at any shape.
Run it again after changing the layout: python3 scripts/make_hud_windows.py
"""

import functools
import json
import os

import ui_layout
from ui_layout import BLUE, GOLD, ORANGE, WHITE, obj

GREEN = [0.2, 0.66, 0.3, 1]
GREY = [0.3, 0.33, 0.42, 1]
HUD = "HUD"
ORDER = 6  # above the play HUD (2) and its banners and result screens (5)
label = functools.partial(ui_layout.label, order=ORDER)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TEMPLATES = os.path.join(ROOT, "assets", "templates")


def button(name, key, op, x, y, w=300, h=84, color=BLUE, size=36, order=ORDER, target=HUD):
    b = {"type": "Button", "size": [w, h], "color": color, "cornerRadius": min(h / 2, 24), "borderWidth": 3,
         "borderColor": [1, 1, 1, 0.85], "onClick": op, "sortingOrder": order}
    if target:
        b["target"] = target
    return obj(name, x, y, [b], [label("Label", key, 0, 0, size, WHITE, True, order=order, max_width=w - 24)])




def panel_sprite(w, h, order=ORDER):
    return ui_layout.panel_sprite(w, h, order)


def dim(order=ORDER):
    return ui_layout.dim(order)


def window(name, w, h, children, active=False, components=None):
    """A window over a dimmed match: the root holds the dim and the panel with its contents."""
    return obj(name, 0, 0, components, [dim(), obj("Panel", 0, 0, [panel_sprite(w, h)], children)], active=active)


# ---- settings ----

SETTINGS = "Settings"
MODES = [  # toggle, field, key, handler, x, y
    ("None", "noneButton", "NONE", "OnNoneButton", -145, 260),
    ("Swipe", "swipingButton", "SWIPE", "OnSwipingButton", 145, 260),
    ("Tilt", "tiltButton", "TILT", "OnTiltButton", -145, 165),
    ("Both", "bothButton", "SWIPE + TILT", "OnBothButton", 145, 165),
]
SWITCHES = [  # row, field, key, handler, y
    ("Music", "musicButton", "MUSIC", "OnMusicButton", 40),
    ("Sound", "soundFXButton", "SOUND", "OnSoundFXButton", -55),
    ("Camera", "cameraFollowButton", "CAMERA FOLLOWS BALL", "OnCameraFollowButton", -150),
    ("QuickCount", "quickCountButton", "QUICK COUNT", "OnQuickCountButton", -245),
    ("AntiAliasing", "antiAliasingButton", "ANTI-ALIASING", "OnAntiAliasingButton", -340),
]


def mode_toggle(name, key, op, x, y):
    t = {"type": "Toggle", "size": [270, 80], "color": ORANGE, "offColor": BLUE, "cornerRadius": 24,
         "borderWidth": 3, "borderColor": [1, 1, 1, 0.85], "group": "ControlMode", "target": SETTINGS,
         "onChange": op, "sortingOrder": ORDER}
    return obj(name, x, y, [t], [label("Label", key, 0, 0, 32, WHITE, True, max_width=250)])


def switch(name, key, op, y):
    # The switch reads OFF on grey; while on, its check mark (a green face reading ON) covers that.
    t = {"type": "Toggle", "size": [130, 64], "color": GREY, "cornerRadius": 32, "borderWidth": 3,
         "borderColor": [1, 1, 1, 0.85], "target": SETTINGS, "onChange": op, "sortingOrder": ORDER}
    on = obj("Checkmark", 0, 0, [{"type": "Sprite", "size": [130, 64], "color": GREEN, "cornerRadius": 32,
                                  "borderWidth": 3, "borderColor": GOLD, "sortingOrder": ORDER + 1}],
             [label("Label", "ON", 0, 0, 30, WHITE, True, order=ORDER + 1)])
    return obj(name, 0, y, None, [
        obj("Row", 0, 0, [{"type": "Sprite", "size": [580, 84], "color": [1, 1, 1, 0.07], "cornerRadius": 14,
                           "sortingOrder": ORDER}]),
        label("Label", key, -270, 0, 32, WHITE, True, max_width=380, align="left"),
        obj("Toggle", 200, 0, [t], [label("Off", "OFF", 0, 0, 30, WHITE, True), on]),
    ])


def settings_window():
    panel = SETTINGS + "/Panel"
    kids = [label("Title", "SETTINGS", 0, 420, 52, GOLD),
            label("ControlTitle", "CONTROL MODE", 0, 340, 34, GOLD)]
    kids += [obj("Modes", 0, 0, None, [mode_toggle(n, k, op, x, y) for n, _, k, op, x, y in MODES])]
    kids += [switch(n, k, op, y) for n, _, k, op, y in SWITCHES]
    kids.append(button("BackButton", "BACK", "OnBackFromSettings", 0, -440, target=None))
    script = {"type": "SettingsScript"}
    for n, field, _, _, _, _ in MODES:
        script[field] = "%s/Modes/%s" % (panel, n)
    for n, field, _, _, _ in SWITCHES:
        script[field] = "%s/%s/Toggle" % (panel, n)
    w = window(SETTINGS, 640, 1010, kids, active=True, components=[script])
    w["comment"] = ("The settings window of the pause menu: the control mode (one exclusive group of four toggles), "
                    "music, sound effects, the destination camera's follow mode, the quick count and the anti-aliasing, "
                    "each change stored at once by SettingsScript. The back button's target (the HUD) is set where the window is included. "
                    "Written by scripts/make_hud_windows.py.")
    return w


# ---- the HUD's own windows ----

HELP_LINES = ["HELP THROW", "HELP AIM", "HELP STEER", "HELP KEYS", "HELP PAUSE"]


def help_window():
    kids = [label("Title", "HELP", 0, 385, 52, GOLD)]
    for i, key in enumerate(HELP_LINES):
        kids.append(obj("Line%d" % (i + 1), -280, 305 - i * 122, [
            {"type": "Label", "key": key, "fontSize": 28, "bold": False, "color": WHITE, "maxWidth": 560,
             "alignment": "left", "pivot": [0, 1], "sortingOrder": ORDER}]))
    kids.append(button("BackButton", "BACK", "OnBackFromHelp", 0, -375))
    return window("Help", 640, 910, kids)


def quit_dialog():
    loading = obj("Loading", 0, 0, [panel_sprite(480, 150, ORDER + 2)],
                  [label("Label", "LOADING...", 0, 0, 52, GOLD, order=ORDER + 2)], active=False)
    return window("BackToMenu", 580, 400, [
        label("Title", "LEAVE THIS GAME?", 0, 130, 46, GOLD, max_width=520),
        label("Text", "LEAVE GAME TEXT", 0, 40, 30, WHITE, False, max_width=520),
        button("YesButton", "YES", "OnQuitYes", -135, -110, 230, 90, ORANGE, 40),
        button("NoButton", "NO", "OnQuitNo", 135, -110, 230, 90, BLUE, 40),
        loading,
    ])


def share_window():
    return window("ShareWindow", 620, 560, [
        label("Title", "SHARE", 0, 210, 52, GOLD),
        obj("Icon", 0, 95, [{"type": "Sprite", "size": [110, 110], "color": WHITE, "icon": "share",
                             "sortingOrder": ORDER}]),
        label("Text", "SHARE TEXT", 0, -30, 30, WHITE, False, max_width=540),
        button("ShareNowButton", "SHARE", "OnShareButton", -140, -200, 250, 90, ORANGE, 38),
        button("BackButton", "BACK", "OnBackFromShareWindow", 140, -200, 250, 90, BLUE, 38),
    ])


def no_more_game_dialog():
    return window("NoMoreGameDlg", 580, 400, [
        label("Title", "NO MORE GAMES", 0, 130, 46, GOLD, max_width=520),
        label("Text", "NO MORE GAMES TEXT", 0, 30, 30, WHITE, False, max_width=520),
        button("OkButton", "OK", "OnCloseNoMoreGame", 0, -120, 260, 90, ORANGE, 40),
    ])


def fitted(entry, w=0, h=0, like=None):
    """Keeps a window (an object entry or a template's inclusion) centred on the screen, shrunk to fit
    a screen with less room than its w x h panel (by default the size of the Panel of `like`, or of
    the entry itself)."""
    if not w:
        w, h = panel_size(like or entry)
    entry.setdefault("components", []).append(ui_layout.screen_anchor("center", fit_w=w, fit_h=h))
    return entry


def panel_size(win):
    """The virtual-pixel size of a window's panel, as window() made it."""
    panel = next(c for c in win["children"] if c.get("name") == "Panel")
    return next(c["size"] for c in panel["components"] if c["type"] == "Sprite")


def included(template, name, active, overrides=None):
    e = {"template": template, "name": name}
    if not active:
        e["active"] = False
    if overrides:
        e["overrides"] = overrides
    return e


WINDOWS = [
    fitted(included("catalogue_window", "PinBallSelectionWindow", False), 690, 1180),
    fitted(included("alley_window", "AlleyMatGroup", False), 640, 1060),
    fitted(included("settings_window", SETTINGS, True, {"Panel/BackButton": {"Button": {"target": HUD}}}),
           like=settings_window()),
    fitted(help_window()),
    fitted(quit_dialog()),
    fitted(share_window()),
    fitted(no_more_game_dialog()),
]

REFERENCES = {
    "addBallScript": "HUD/PinBallSelectionWindow/BallView/Grid",
    "addPinScript": "HUD/PinBallSelectionWindow/PinView/Grid",
    "m_alleyMatList": "HUD/AlleyMatGroup/List",
    "pinBallSelectionWindow": "HUD/PinBallSelectionWindow",
    "ballView": "HUD/PinBallSelectionWindow/BallView",
    "pinView": "HUD/PinBallSelectionWindow/PinView",
    "alleyMatGroup": "HUD/AlleyMatGroup",
    "settings": "HUD/Settings",
    "help": "HUD/Help",
    "helpShowPos": [0, 0, 0],
    "backToMenu": "HUD/BackToMenu",
    "loadingLabel": "HUD/BackToMenu/Panel/Loading",
    "shareWindow": "HUD/ShareWindow",
    "noMoreGameDlg": "HUD/NoMoreGameDlg",
}


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def main():
    write(os.path.join(TEMPLATES, "settings_window.json"), settings_window())
    hud_path = os.path.join(TEMPLATES, "hud_match.json")
    with open(hud_path, encoding="utf-8") as f:
        hud = json.load(f)
    names = {w["name"] for w in WINDOWS}
    hud["children"] = [c for c in hud["children"] if c.get("name") not in names]
    # The windows go before the anchors, the HUD's last child.
    at = next((i for i, c in enumerate(hud["children"]) if c.get("name") == "Anchors"), len(hud["children"]))
    hud["children"][at:at] = WINDOWS
    menu = next(c for c in hud["components"] if c["type"] == "InGameMenu")
    menu.update(REFERENCES)
    write(hud_path, hud)


if __name__ == "__main__":
    main()
