#!/usr/bin/env python3
"""Every label of the game's interface fits its rect: the longest text it
shows, in English and in French, at its font size, is one line no wider
than its rect, and the line no taller. The interface: the scene's objects
under a canvas and the templates whose root is an interface element (a
RectTransform, as the shop cell's); world templates' labels (a gate's
number) are drawn by no canvas.

    LabelFitTest.py CONTENT GAME_CONFIG

The texts: the label's own text or text key, its `LocalizeMe` texts, and
for the labels the scripts fill, their prefixes (read from GAME_CONFIG, the
game's Game/GameConfig.h) before a number of the most digits a label shows.
Widths are the sum of the glyphs' advances in the description's font face
(found as the content build finds it, by family and weight through
fontconfig), read from its tables here; kerning only narrows a line, so
this bounds the text generator's layout from above.
"""
import json
import os
import re
import struct
import subprocess
import sys

# Labels the scripts fill: (prefix constant of GAME_CONFIG or a text, digits).
FILLED = {
    "Canvas/PanelCommon/Coins": ("", 6),
    "Canvas/PanelMenu/MenuBest": ("kMenuBestPrefix", 4),
    "Canvas/PanelMenu/MenuGames": ("kGamesPlayedPrefix", 4),
    "Canvas/PanelGame/GameScore": ("", 4),
    "Canvas/PanelGame/GameBest": ("kHudBestPrefix", 4),
    "Canvas/PanelGameOver/GameOverScore": ("", 4),
    "Canvas/PanelGameOver/GameOverBest": ("", 4),
    "Canvas/Share/Score": ("kPictureScorePrefix", 4),
    "Canvas/Share/Best": ("kHudBestPrefix", 4),
    "ShopCell/Price/Label": ("", 4),
}
DEFAULT_FONT_SIZE = 14  # a Text's size when its description names none


class Face:
    """The advances and line metrics of a TrueType face, from its hmtx,
    hhea, head and cmap (format 4) tables."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        tables = {}
        for i in range(struct.unpack(">H", data[4:6])[0]):
            tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = offset
        self.units = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
        hhea = tables["hhea"]
        ascent, descent, gap = struct.unpack(">hhh", data[hhea + 4:hhea + 10])
        self.line_units = ascent - descent + gap
        self.metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        self.hmtx = tables["hmtx"]
        cmap = tables["cmap"]
        self.segments = None
        for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            if platform == 3 and encoding == 1 and struct.unpack(">H", data[cmap + offset:cmap + offset + 2])[0] == 4:
                self.segments = cmap + offset
        if self.segments is None:
            raise ValueError("%s: no Unicode character map of format 4" % path)

    def glyph(self, code):
        data, table = self.data, self.segments
        count = struct.unpack(">H", data[table + 6:table + 8])[0] // 2
        ends = table + 14
        starts = ends + 2 * count + 2
        deltas = starts + 2 * count
        ranges = deltas + 2 * count
        for i in range(count):
            end, start = struct.unpack(">H", data[ends + 2 * i:ends + 2 * i + 2])[0], struct.unpack(">H", data[starts + 2 * i:starts + 2 * i + 2])[0]
            if start <= code <= end:
                delta = struct.unpack(">h", data[deltas + 2 * i:deltas + 2 * i + 2])[0]
                offset = struct.unpack(">H", data[ranges + 2 * i:ranges + 2 * i + 2])[0]
                if offset == 0:
                    return (code + delta) & 0xFFFF
                at = ranges + 2 * i + offset + 2 * (code - start)
                glyph = struct.unpack(">H", data[at:at + 2])[0]
                return (glyph + delta) & 0xFFFF if glyph else 0
        return 0

    def width(self, text, size):
        total = 0
        for character in text:
            glyph = min(self.glyph(ord(character)), self.metrics - 1)
            total += struct.unpack(">H", self.data[self.hmtx + 4 * glyph:self.hmtx + 4 * glyph + 2])[0]
        return total * size / self.units

    def line(self, size):
        return self.line_units * size / self.units


def prefixes(config):
    """The LocalizedText and text constants of the game's config, by name."""
    with open(config) as f:
        source = f.read()
    found = {name: [english, french] for name, english, french in
             re.findall(r'LocalizedText (\w+) = \{"([^"]*)", "([^"]*)"\}', source)}
    found.update({name: [text] for name, text in re.findall(r'const char (\w+)\[\] = "([^"]*)"', source)})
    return found


def main():
    content, config = sys.argv[1:3]
    texts = {}
    for language in ("en", "fr"):
        with open(os.path.join(content, "texts-%s.json" % language)) as f:
            texts[language] = json.load(f)
    with open(os.path.join(content, "assets.json")) as f:
        fonts = {a["name"]: a["font"] for a in json.load(f)["assets"] if a["class"] == "Font" and "font" in a}
    constants = prefixes(config)
    faces = {}

    def face_of(name):
        if name not in faces:
            font = fonts[name]
            pattern = "%s:%s:%s" % (font["family"], "bold" if font.get("bold") else "regular", "italic" if font.get("italic") else "roman")
            path = subprocess.run(["fc-match", "-f", "%{file}", pattern], stdout=subprocess.PIPE, text=True, check=True).stdout
            faces[name] = Face(path)
        return faces[name]

    def shown(value):
        if isinstance(value, dict):
            return [texts[value.get("language", "en")][value["text"]]]
        return [value] if value else []

    failures, checked, filled = [], 0, set()
    files = ["scene.json"] + sorted("templates/" + name for name in os.listdir(os.path.join(content, "templates")))
    for name in files:
        with open(os.path.join(content, name)) as f:
            objects = json.load(f)["objects"]
        classes = {obj["path"]: [c["class"] for c in obj["components"]] for obj in objects}
        interface_template = name != "scene.json" and "RectTransform" in classes[objects[0]["path"]]

        def under_canvas(path):
            parts = path.split("/")
            return any("Canvas" in classes.get("/".join(parts[:i]), []) for i in range(1, len(parts)))

        for obj in objects:
            components = {c["class"]: c.get("fields", {}) for c in obj["components"]}
            label = components.get("ZuvevEngine.UI.Text")
            if label is None or not (interface_template or under_canvas(obj["path"])):
                continue
            width, height = components["RectTransform"]["m_SizeDelta"]
            font_data = label.get("m_FontData", {})
            size = font_data.get("m_FontSize", DEFAULT_FONT_SIZE)
            face = face_of(font_data["m_Font"]["asset"])
            candidates = shown(label.get("m_Text", ""))
            localized = components.get("LocalizeMe", {})
            for key in ("defaultText", "frenchText"):
                candidates += shown(localized.get(key, ""))
            if obj["path"] in FILLED:
                filled.add(obj["path"])
                prefix, digits = FILLED[obj["path"]]
                candidates += [text + "9" * digits for text in (constants[prefix] if prefix else [""])]
            if face.line(size) > height:
                failures.append("%s: %s: a line at %d px is %.1f tall, its rect %d" % (name, obj["path"], size, face.line(size), height))
            for text in candidates:
                checked += 1
                if face.width(text, size) > width:
                    failures.append("%s: %s: \"%s\" at %d px is %.1f wide, its rect %d" % (name, obj["path"], text, size, face.width(text, size), width))
    failures += ["%s: no such label" % path for path in sorted(set(FILLED) - filled)]
    for failure in failures:
        print("WRONG: " + failure)
    if failures or checked == 0:
        return 1
    print("every label's %d texts fit their rects" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
