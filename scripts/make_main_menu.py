#!/usr/bin/env python3
"""Writes assets/scenes/MainMenu.json: the main menu's windows laid out in virtual pixels.

The UI is 1280 virtual pixels high (640 to a world unit) and at least 720 wide on the portrait
screens the game supports (9:16); every window keeps within 660 x 1240 so that nothing is cut off.
Run it again after changing the layout: python3 scripts/make_main_menu.py
"""

import json
import os

from ui_layout import BLUE, GOLD, ORANGE, WHITE, dim, label, obj, panel_sprite, u

MENU = "MainMenu"
UI = "MainMenuUI"


def button(name, key, op, x, y, w=460, h=80, color=BLUE, size=36, order=1, target=MENU, extra=None, children=None):
    b = {"type": "Button", "size": [w, h], "color": color, "cornerRadius": min(h / 2, 24), "borderWidth": 3,
         "borderColor": [1, 1, 1, 0.85], "target": target, "onClick": op, "sortingOrder": order}
    kids = []
    if key:
        kids.append(label("Label", key, 0, 0, size, WHITE, True, order, max_width=w - 24))
    kids += children or []
    return obj(name, x, y, [b] + (extra or []), kids)


def window(name, w, h, y, children, order=1, active=False):
    """A window: its panel is the root's sprite, so the window and its panel move together."""
    return obj(name, 0, y, [panel_sprite(w, h, order)], children, active=active)


# ---- the title banner with its pins ----

def banner():
    pins = []
    for i in range(10):
        pins.append(obj("pin_%d" % (i + 1), -236 + i * 46, -50,
                        [{"type": "Sprite", "size": [48, 48], "color": WHITE, "icon": "pin", "sortingOrder": 1}]))
    ball = obj("Ball", 0, 0, [{"type": "Sprite", "size": [40, 40], "color": ORANGE, "icon": "ball", "sortingOrder": 1}])
    return obj("BannerAndPins", 0, 450, [panel_sprite(560, 180, 1, raycast=False)], [
        label("Title", "tenpin", 0, 30, 88, GOLD, True, 1, outline=True),
        obj("Pins", 0, 0, None, pins + [obj("BallHolder", 236, -50, None, [ball])]),
    ])


# ---- the main window ----

MAIN_BUTTONS = [
    ("LocationsButton", "LOCATIONS", "OnSelectLocation"),
    ("HighScoresButton", "HIGH SCORES", "OnHighScore"),
    ("LeaderboardButton", "LEADERBOARD", "OnLeaderboardButton"),
    ("AchievementsButton", "ACHIEVEMENTS", "OnAchievementButton"),
    ("HelpButton", "HELP", "OnHelp"),
    ("AboutButton", "ABOUT", "OnAboutWindow"),
    ("OtherGamesButton", "OTHER GAMES", "OnOtherGames"),
    ("RateButton", "RATE IT", "OnRateItButton"),
    ("ShareListButton", "SHARE", "OnShareWindow"),
]


def corner_button(name, op, x, text=None, icon=None):
    face = []
    if text:
        face.append(obj("Icon", 0, 0, [{"type": "Label", "text": text, "fontSize": 50, "bold": True, "color": WHITE,
                                        "sortingOrder": 1}]))
    if icon:
        face.append(obj("Icon", 0, 0, [{"type": "Sprite", "size": [44, 44], "color": WHITE, "icon": icon,
                                        "sortingOrder": 1}]))
    return button(name, None, op, x, 592, 76, 76, BLUE, order=1, children=face)


def main_window():
    kids = [button("PlayButton", "PLAY", "OnGameMode", 0, 255, 480, 104, ORANGE, 52)]
    for i, (name, key, op) in enumerate(MAIN_BUTTONS):
        kids.append(button(name, key, op, 0, 143 - i * 84))
    # The corner buttons: the layout moves them into the screen shape's right-hand column (and
    # parks the share button in the left one, hidden).
    kids.append(corner_button("InfoButton", "OnAboutWindow", 300, text="i"))
    kids.append(corner_button("ShareButton", "OnShareWindow", -300, icon="share"))
    # The window sits at the origin, so its children's positions are screen positions.
    panel = obj("Panel", 0, -130, [panel_sprite(560, 940, 1)])
    return obj("MainWindow", 0, 0, None, [panel] + kids)


# ---- the location window ----

LOCATIONS = [  # button, localisation key, operation, scene, texture of the swatch
    ("Undersea", "UNDERSEA", "OnUndersea", "Bowling_undersea", "Star Tile"),
    ("Island", "BEACH ISLAND", "OnIsland", "Bowling_beach", "Brown Marble"),
    ("Garden", "GARDEN", "OnGarden", "Bowling_garden", "Floral Design"),
    ("Dome", "DOME", "OnDome", "Bowling_dome", "Brown Marble"),
    ("Camping", "CAMPING", "OnCamping", "Bowling_camping", "Gloss Orange Metal"),
    ("Desert", "DESERT", "OnDesert", "Bowling_desert", "Wood Plank"),
    ("Space", "SPACE", "OnSpace", "Bowling_space", "Gloss Orange Metal"),
    ("SpaceChallenge", "SPACE CHALLENGE", "OnSpaceChallenge", "Bowling_space_challenge", "Gloss Yellow Metal"),
    ("Bridge", "SKY ISLAND", "OnBridge", "Bowling_sky_island_rope", "Old Wood"),
    ("Scific", "SCI-FI", "OnScific", "Bowling_scific_big", "Yellow Metal Stripes"),
]


def location_window():
    path = UI + "/SelectLocationWindow"
    kids = [label("Title", "SELECT LOCATION", 0, 500, 52, GOLD)]
    for i, (name, key, op, scene, texture) in enumerate(LOCATIONS):
        x = -160 if i % 2 == 0 else 160
        y = 370 - (i // 2) * 150
        swatch = obj("Swatch", -106, 0, [{"type": "Sprite", "size": [64, 64], "color": WHITE, "cornerRadius": 12,
                                          "borderWidth": 2, "borderColor": [1, 1, 1, 0.9], "texture": texture,
                                          "sortingOrder": 1}])
        name_label = obj("Label", 34, 0, [{"type": "Label", "key": key, "fontSize": 26, "bold": True, "color": WHITE,
                                           "maxWidth": 206, "sortingOrder": 1}])
        # The tick goes over the swatch, clear of names of two lines.
        tick = obj("Tick", -106, 0, [{"type": "Sprite", "size": [56, 56], "color": GOLD, "icon": "check",
                                      "sortingOrder": 1}], active=False)
        item = {"type": "LocationItemSelection", "tickMark": "%s/%s/Tick" % (path, name), "locName": scene}
        b = button(name, None, op, x, y, 300, 124, BLUE, extra=[item], children=[swatch, name_label, tick])
        kids.append(b)
    kids.append(button("BackButton", "BACK", "OnSelectLocationBack", 0, -420, 300, 84))
    w = window("SelectLocationWindow", 660, 1100, 0, kids)
    w["transform"]["position"][1] = u(40)
    w["components"].append({"type": "LocationSelectionScript", "menuScript": MENU})
    # Children are placed relative to the window's centre.
    for k in w["children"]:
        k["transform"]["position"][1] = round(k["transform"]["position"][1] - u(40), 6)
    return w


# ---- the information windows (the title banner stays above them) ----

INFO_Y = -135  # centre of an information window, below the banner
INFO_H = 950


def info_window(name, title, body, back="backToMainMenu"):
    top = INFO_H / 2
    kids = [label("Title", title, 0, top - 70, 52, GOLD)]
    kids += body
    kids.append(button("BackButton", "BACK", back, 0, -top + 70, 300, 84))
    return window(name, 620, INFO_H, INFO_Y, kids)


HIGH_SCORE_ROWS = [  # row name, localisation key, scene
    ("Beach", "BEACH ISLAND", "Bowling_beach"),
    ("Camping", "CAMPING", "Bowling_camping"),
    ("Desert", "DESERT", "Bowling_desert"),
    ("Dome", "DOME", "Bowling_dome"),
    ("Garden", "GARDEN", "Bowling_garden"),
    ("Scific", "SCI-FI", "Bowling_scific_big"),
    ("SkyIsland", "SKY ISLAND", "Bowling_sky_island_rope"),
    ("Space", "SPACE", "Bowling_space"),
    ("SpaceChallenge", "SPACE CHALLENGE", "Bowling_space_challenge"),
    ("Undersea", "UNDERSEA", "Bowling_undersea"),
]


def high_score_window():
    rows = []
    path = UI + "/HighScoreWindow"
    for i, (name, key, scene) in enumerate(HIGH_SCORE_ROWS):
        y = 300 - i * 66
        rows.append(obj(name, 0, y, [{"type": "Sprite", "size": [540, 58], "color": [1, 1, 1, 0.07],
                                      "cornerRadius": 12, "sortingOrder": 1}], [
            label("Name", key, -250, 0, 32, WHITE, True, 1, align="left"),
            obj("Score", 250, 0, [{"type": "Label", "text": "0", "fontSize": 34, "bold": True, "color": GOLD,
                                   "alignment": "right", "sortingOrder": 1}]),
        ]))
    w = info_window("HighScoreWindow", "HIGH SCORES", rows)
    w["components"].append({
        "type": "HighScoreWindowScript",
        "locations": [s for _, _, s in HIGH_SCORE_ROWS],
        "scoreLabels": ["%s/%s/Score" % (path, n) for n, _, _ in HIGH_SCORE_ROWS],
    })
    return w


HELP_LINES = ["HELP THROW", "HELP AIM", "HELP STEER", "HELP KEYS", "HELP BACK"]


def help_window():
    body = []
    for i, key in enumerate(HELP_LINES):
        body.append(obj("Line%d" % (i + 1), -270, 295 - i * 128, [
            {"type": "Label", "key": key, "fontSize": 28, "bold": False, "color": WHITE, "maxWidth": 540,
             "alignment": "left", "sortingOrder": 1}]))
    return info_window("HelpWindow", "HELP", body)


def about_window():
    path = UI + "/AboutWindow"
    body = [
        label("Name", "tenpin", 0, 230, 96, GOLD, outline=True),
        obj("Version", 0, 120, [{"type": "Label", "key": "VERSION", "fontSize": 36, "bold": True, "color": WHITE,
                                 "sortingOrder": 1}]),
        label("Text", "ABOUT TEXT", 0, -40, 32, WHITE, False, max_width=540),
    ]
    w = info_window("AboutWindow", "ABOUT", body)
    w["components"].append({"type": "AboutWindowScript", "versionLabel": path + "/Version"})
    return w


def other_games_window():
    body = [
        obj("Icon", 0, 190, [{"type": "Sprite", "size": [150, 150], "color": ORANGE, "icon": "ball",
                              "sortingOrder": 1}]),
        label("Text", "OTHER GAMES TEXT", 0, 20, 32, WHITE, False, max_width=540),
        button("DownloadButton", "DOWNLOAD", "OnDownloadBowlingMervic", 0, -130, 400, 90, ORANGE, 40),
    ]
    return info_window("OtherGamesWindow", "OTHER GAMES", body)


def share_window():
    body = [
        obj("Icon", 0, 190, [{"type": "Sprite", "size": [130, 130], "color": WHITE, "icon": "share",
                              "sortingOrder": 1}]),
        label("Text", "SHARE TEXT", 0, 20, 32, WHITE, False, max_width=540),
        button("ShareNowButton", "SHARE", "OnShareWindow", 0, -130, 400, 90, ORANGE, 40),
    ]
    return info_window("ShareWindow", "SHARE", body)


# ---- dialogs and the loading banner ----



def quit_dialog():
    o = 8
    return obj("QuitAppDlg", 0, 0, None, [
        dim(o),
        obj("Panel", 0, 0, [panel_sprite(580, 340, o)], [
            label("Title", "QUIT THE GAME?", 0, 70, 48, GOLD, order=o, max_width=520),
            button("YesButton", "YES", "OnYesQuitDlg", -135, -70, 230, 90, ORANGE, 40, order=o),
            button("NoButton", "NO", "OnNoQuitDlg", 135, -70, 230, 90, BLUE, 40, order=o),
        ]),
    ], active=False)


def no_more_game_dialog():
    o = 8
    return obj("NoMoreGameDlg", 0, 0, None, [
        dim(o),
        obj("Panel", 0, 0, [panel_sprite(580, 380, o)], [
            label("Title", "NO MORE GAMES", 0, 120, 48, GOLD, order=o, max_width=520),
            label("Text", "NO MORE GAMES TEXT", 0, 20, 32, WHITE, False, order=o, max_width=520),
            button("OkButton", "OK", "OnNoMoreGameDlg", 0, -110, 260, 90, ORANGE, 40, order=o),
        ]),
    ], active=False)


def loading_banner():
    o = 10
    return obj("LoadingBanner", 0, 0, None, [
        dim(o),
        obj("Panel", 0, 0, [panel_sprite(480, 150, o)], [label("Label", "LOADING...", 0, 0, 52, GOLD, order=o)]),
    ], active=False)


# ---- the anchors of the right-hand column, one per screen shape ----

# Screen shape (height / width) -> the column's x: 60 virtual pixels in from the right edge of a
# screen of that shape. The default also serves every shape without an anchor, the tall phones
# (2.2 and more) among them, so it stays inside a 580-pixel-wide screen.
ANCHORS = [
    ("right_3_4", 480 - 60),
    ("right_9_16", 360 - 60),
    ("right_10_16", 400 - 60),
    ("right_480_800", 384 - 60),
    ("right_600_1200", 375 - 60),
    ("right_default_2_3", 243),
]


def anchors():
    return obj("Anchors", 0, 0, None, [obj(n, x, 592) for n, x in ANCHORS])


def scene():
    ui_root = obj("MainMenuUI", 0, 0, [{"type": "UiRoot"}], [
        main_window(),
        {"template": "game_mode_window", "name": "GameModeWindow",
         "overrides": {"": {"GameModeScript": {"mainMenuScript": "MainMenu"}}}},
        location_window(),
        high_score_window(),
        help_window(),
        about_window(),
        other_games_window(),
        share_window(),
        banner(),
        quit_dialog(),
        no_more_game_dialog(),
        loading_banner(),
        anchors(),
    ])
    refs = {
        "mainMenuWindow": "MainWindow",
        "gameModeWindow": "GameModeWindow",
        "selectLocationWindow": "SelectLocationWindow",
        "highScoreWindow": "HighScoreWindow",
        "helpWindow": "HelpWindow",
        "aboutWindow": "AboutWindow",
        "otherGamesWindow": "OtherGamesWindow",
        "shareWindow": "ShareWindow",
        "quitAppDlg": "QuitAppDlg",
        "noMoreGameDlg": "NoMoreGameDlg",
        "loadingBanner": "LoadingBanner",
        "bannerAndPins": "BannerAndPins",
        "infoButton": "MainWindow/InfoButton",
        "shareButton": "MainWindow/ShareButton",
    }
    menu = {"type": "MainMenuScript"}
    for field, path in refs.items():
        menu[field] = UI + "/" + path
    for name, _ in ANCHORS:
        menu[name] = UI + "/Anchors/" + name
    return {
        "comment": "The main menu: the showcase lane behind the menu's windows, which MainMenuScript switches. "
                   "Written by scripts/make_main_menu.py; change the layout there.",
        "objects": [
            {"name": MENU, "components": [menu]},
            ui_root,
            {"template": "showcase_lane"},
        ],
    }


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "assets", "scenes", "MainMenu.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
