#!/usr/bin/env python3
"""Writes data/Skeletons/doll.json and the doll's flat pictures under data/Sprites/.

Every shipped pattern number gets its part skins and reference bones. The
"<type>_back" pictures are near white so a thread's tint shows as itself.
Every set doll of the item table ("Doll_<N>") gets a looping "run<N>" that
dresses the doll in set N's parts and tints by itself, so a skeleton nobody
dressed (the help doll on the spinning wheel) still shows the set; a few sets
also get a hopping "run<N>_1" that the adventure screen plays.
Every accessory of the item table (Category "dolldeco_...") gets its picture
as an attachment "dolldeco_<name>" in the slot of its SubInfo, and its list
thumbnail "thumbnail_dolldeco_<name>" in atlas Item_Doll.
Run from the repository root: python3 tools/doll/make_doll_skeleton.py
"""
import json
import math
import os
import struct
import zlib

ALL_PARTS = ["head", "body", "ear", "legs", "tail"]
# Pattern number to the parts shipped in it. Pattern 0 is the shared floppy
# ear ("paper_ear_0") the puppy (18) is sewn with; "paper_ear_18" is its twin.
PATTERNS = {0: ["ear"], 1: ALL_PARTS, 5: ALL_PARTS, 6: ALL_PARTS, 18: ALL_PARTS}
# Heads whose skeleton carries "cheek_R_<N>" (the head accessory d shows twice there).
CHEEK_R_HEADS = [1, 5]
DECO_SLOTS = ["ear_acc_a", "ear_acc_b", "head_acc_a", "head_acc_b", "head_acc_c", "head_acc_d",
              "body_acc_a", "body_acc_b", "body_acc_c", "tail_acc_a", "leg_acc_a", "leg_acc_b",
              "back_acc_a", "back_acc_b", "back_acc_c"]

# Movable bones at their default place, and per pattern where the reference sits.
MOVABLE = {
    "neck": (0, 118), "ear": (0, 200), "ear_side": (0, 192), "eye": (0, 150), "nose": (0, 136),
    "cheek_L": (-30, 130), "cheek_R": (30, 130), "hand": (0, 70), "tail_root": (46, 30),
}
# Per pattern offsets: bunny (1) tall ears, kitten (5) pointed ears, bear (6)
# round low ears, puppy (18) a broad head; floppy ears (0) hang at the side.
REFS = {
    0: {"ear_side": (0, 170)},
    5: {"neck": (0, 116), "ear": (0, 196), "ear_side": (0, 192), "eye": (0, 150), "nose": (0, 136),
        "cheek_L": (-30, 130), "cheek_R": (30, 130), "hand": (0, 70), "tail_root": (50, 40)},
    18: {"neck": (0, 114), "ear": (0, 176), "ear_side": (0, 176), "eye": (0, 150), "nose": (0, 132),
         "cheek_L": (-36, 128), "cheek_R": (36, 128), "hand": (0, 68), "tail_root": (48, 34)},
    1: {"neck": (0, 118), "ear": (0, 212), "ear_side": (0, 204), "eye": (0, 152), "nose": (0, 138),
        "cheek_L": (-32, 132), "cheek_R": (32, 132), "hand": (0, 72), "tail_root": (44, 28)},
    6: {"neck": (0, 112), "ear": (0, 188), "ear_side": (0, 184), "eye": (0, 146), "nose": (0, 132),
        "cheek_L": (-34, 126), "cheek_R": (34, 126), "hand": (0, 66), "tail_root": (48, 24)},
}
# The part whose pattern number picks each reference bone.
REF_PART = {"ear": "head", "eye": "head", "nose": "head", "cheek_L": "head", "cheek_R": "head",
            "neck": "head", "ear_side": "ear", "hand": "legs", "tail_root": "tail"}

# Sizes of the "_back" pictures per pattern: (width, height, x, y) in the bone's frame.
PART_SHAPES = {
    1: {"head_back": (120, 110, 0, 0), "body_back": (110, 120, 0, 0), "ear_back": (34, 90, -26, 20),
        "ear_B_back": (34, 90, 26, 20), "leg_F_back": (44, 44, -30, -40), "leg_B_back": (44, 44, 30, -40),
        "tail_back": (40, 40, 0, 0)},
    6: {"head_back": (130, 116, 0, 0), "body_back": (120, 124, 0, 0), "ear_back": (44, 44, -44, 0),
        "ear_B_back": (44, 44, 44, 0), "leg_F_back": (50, 46, -32, -42), "leg_B_back": (50, 46, 32, -42),
        "tail_back": (30, 30, 0, 0)},
}
PART_SHAPES[0] = {"ear_back": (36, 80, -62, -14), "ear_B_back": (36, 80, 62, -14)}
PART_SHAPES[5] = {"head_back": (124, 108, 0, 0), "body_back": (104, 116, 0, 0), "ear_back": (40, 48, -40, 8),
                  "ear_B_back": (40, 48, 40, 8), "leg_F_back": (40, 42, -28, -40), "leg_B_back": (40, 42, 28, -40),
                  "tail_back": (24, 70, 0, 20)}
PART_SHAPES[18] = {"head_back": (134, 112, 0, 0), "body_back": (114, 120, 0, 0), "ear_back": (36, 80, -62, -14),
                   "ear_B_back": (36, 80, 62, -14), "leg_F_back": (46, 44, -30, -42), "leg_B_back": (46, 44, 30, -42),
                   "tail_back": (34, 34, 0, 0)}
PART_SLOTS = {"head": ["head_back"], "body": ["body_back"], "ear": ["ear_back", "ear_B_back"],
              "legs": ["leg_F_back", "leg_B_back"], "tail": ["tail_back"]}


def bones():
    out = [{"name": "root"}, {"name": "body", "parent": "root", "y": 60}]
    for name, (x, y) in MOVABLE.items():
        out.append({"name": name, "parent": "root", "x": x, "y": y})
    for n, parts in PATTERNS.items():
        for name, (x, y) in REFS[n].items():
            if REF_PART[name] not in parts or (name == "cheek_R" and n not in CHEEK_R_HEADS):
                continue
            out.append({"name": f"{name}_{n}", "parent": "root", "x": x, "y": y})
    return out


def slots():
    order = [("back_acc_a", "body"), ("back_acc_b", "body"), ("back_acc_c", "body"),
             ("tail_back", "tail_root"), ("tail_acc_a", "tail_root"), ("leg_B_back", "hand"),
             ("body_back", "body"), ("body_acc_a", "body"), ("body_acc_b", "body"), ("body_acc_c", "body"),
             ("leg_F_back", "hand"), ("leg_acc_a", "hand"), ("leg_acc_b", "hand"),
             ("ear_B_back", "ear_side"), ("ear_back", "ear"), ("ear_acc_a", "ear"), ("ear_acc_b", "ear_side"),
             ("head_back", "neck"), ("eye", "eye"), ("nose", "nose"), ("cheek_L", "cheek_L"),
             ("cheek_R", "cheek_R"), ("head_acc_a", "neck"), ("head_acc_b", "neck"), ("head_acc_c", "neck"),
             ("head_acc_d", "cheek_L"), ("head_acc_d2", "cheek_R"), ("Doll_Special", "body"),
             ("Doll_Repair", "body")]
    out = []
    for name, bone in order:
        slot = {"name": name, "bone": bone}
        if name.endswith("_back") or name in ("eye", "nose", "cheek_L", "cheek_R"):
            slot["attachment"] = name
        out.append(slot)
    return out


def region(sprite, w, h, x=0, y=0):
    return {"sprite": sprite, "width": w, "height": h, "x": x, "y": y}


def skins():
    out = {"default": {
        "Doll_Special": {"Doll_Special": region("Doll_Special", 40, 40, 44, 50)},
        "Doll_Repair": {"Doll_Repair": region("Doll_Repair", 34, 34, -30, -10)},
    }}
    for n, parts in PATTERNS.items():
        for part in parts:
            names = PART_SLOTS[part]
            skin = {}
            for slot in names:
                w, h, x, y = PART_SHAPES[n][slot]
                skin[slot] = {slot: region(slot, w, h, x, y)}
            if part == "head":
                skin["eye"] = {"eye": region("doll_eye", 60, 14)}
                skin["nose"] = {"nose": region("doll_nose", 14, 10)}
                skin["cheek_L"] = {"cheek_L": region("doll_cheek", 18, 10)}
                skin["cheek_R"] = {"cheek_R": region("doll_cheek", 18, 10)}
            out[f"{part}/{n}"] = skin
    return out


ITEM_TABLE = "data/MySelfJson/JsonItemData_cn.json"
RUN_SECONDS = 0.5
RUN_STEPS = 4  # leg poses a cycle
FACE = {"eye": ("doll_eye", 60, 14), "nose": ("doll_nose", 14, 10), "cheek_L": ("doll_cheek", 18, 10),
        "cheek_R": ("doll_cheek", 18, 10)}


def shipped_sets():
    """Set number to {slot: tint} from the item table: the set dolls and their papers' first tint."""
    with open(ITEM_TABLE) as f:
        rows = json.load(f)
    by_name = {r.get("VariableName", ""): r for r in rows}
    out = {}
    for row in rows:
        name = row.get("VariableName", "")
        if row.get("SubCategory") != "doll" or not name.startswith("Doll_"):
            continue
        n = int(name.split("_")[1])
        tints = {}
        for part, slot_names in PART_SLOTS.items():
            paper = by_name.get(f"paper_{'leg' if part == 'legs' else part}_{n}", {})
            tint = paper.get("ColorTint", "").split(",")[0] or "ffffff"
            for slot in slot_names:
                tints[slot] = tint.lower()
        out[n] = tints
    return dict(sorted(out.items()))


def run_attachment(slot, n, step=None):
    return f"{slot}_run{n}" if step is None else f"{slot}_run{n}_{step}"


def leg_pose(step, back):
    """Offset (x, y, angle) of a leg at a step: the legs swing half a cycle apart."""
    phase = 2 * math.pi * step / RUN_STEPS + (math.pi if back else 0)
    return 7 * math.sin(phase), max(0.0, 6 * math.cos(phase)), 12 * math.sin(phase)


def run_skin(sets):
    """Attachments of the default skin that the run animations show."""
    out = {slot: {f"{slot}_run": region(sprite, w, h)} for slot, (sprite, w, h) in FACE.items()}
    for n, tints in sets.items():
        for slot, tint in tints.items():
            w, h, x, y = PART_SHAPES[n][slot]
            if slot.startswith("leg_"):
                for step in range(RUN_STEPS):
                    dx, dy, angle = leg_pose(step, slot == "leg_B_back")
                    att = region(slot, w, h, x + dx, y + dy)
                    att["rotation"] = angle
                    att["color"] = tint
                    out.setdefault(slot, {})[run_attachment(slot, n, step)] = att
            else:
                att = region(slot, w, h, x, y)
                att["color"] = tint
                out.setdefault(slot, {})[run_attachment(slot, n)] = att
    return out


def run_animation(n, tints):
    """One cycle of a run: two steps, the body bobbing on each, the ears swaying once."""
    keys = [RUN_SECONDS * i / RUN_STEPS for i in range(RUN_STEPS + 1)]
    bob = [0, 5, 0, 5, 0]
    sway = [0, 7, 0, -7, 0]
    def offset(bone):
        # Set N's reference place of a movable bone, relative to its setup place.
        ref = REFS[n].get(bone, MOVABLE[bone])
        return ref[0] - MOVABLE[bone][0], ref[1] - MOVABLE[bone][1]
    def translate(bone, lift):
        ox, oy = offset(bone) if bone in MOVABLE else (0, 0)
        return [{"time": t, "x": ox, "y": oy + b * lift} for t, b in zip(keys, bob)]
    def rotate(signs):
        return [{"time": t, "angle": a * signs} for t, a in zip(keys, sway)]
    bones = {"body": {"translate": translate("body", 1)}}
    for bone in ("neck", "eye", "nose", "cheek_L", "cheek_R"):
        bones[bone] = {"translate": translate(bone, 1)}
    bones["ear"] = {"translate": translate("ear", 1), "rotate": rotate(1)}
    bones["ear_side"] = {"translate": translate("ear_side", 1), "rotate": rotate(-1)}
    bones["tail_root"] = {"translate": translate("tail_root", 0.6), "rotate": rotate(1)}
    bones["hand"] = {"translate": translate("hand", 0)}
    slots = {slot: {"attachment": [{"time": 0, "name": f"{slot}_run"}]} for slot in FACE}
    for slot in tints:
        if slot.startswith("leg_"):
            frames = [{"time": keys[i], "name": run_attachment(slot, n, i)} for i in range(RUN_STEPS)]
        else:
            frames = [{"time": 0, "name": run_attachment(slot, n)}]
        slots[slot] = {"attachment": frames}
    return {"duration": RUN_SECONDS, "bones": bones, "slots": slots}


# Sets whose adventure run is the hopping variant "run<N>_1".
HOP_SETS = [6, 27, 41]


def hop_animation(n, tints):
    """Set N's run with higher, slower bounces."""
    anim = run_animation(n, tints)
    anim["duration"] = RUN_SECONDS * 1.5
    scale = anim["duration"] / RUN_SECONDS
    for bone in anim["bones"].values():
        for frames in bone.values():
            for frame in frames:
                frame["time"] = round(frame["time"] * scale, 4)
                if "y" in frame and bone is not anim["bones"]["hand"]:
                    rest = frames[0]["y"]
                    frame["y"] = rest + (frame["y"] - rest) * 3
    for slot in anim["slots"].values():
        for frame in slot["attachment"]:
            frame["time"] = round(frame["time"] * scale, 4)
    return anim


def animations(sets):
    out = {f"run{n}": run_animation(n, tints) for n, tints in sets.items()}
    for n in HOP_SETS:
        if n in sets:
            out[f"run{n}_1"] = hop_animation(n, sets[n])
    return out


# ---- accessories -----------------------------------------------------------------------

# Slot to (width, height, x, y, shape) of its pictures in the slot bone's frame.
ACC_SHAPES = {
    "ear_acc_a": (44, 26, -26, -14, "bow"), "ear_acc_b": (20, 20, 30, -24, "ring"),
    "head_acc_a": (124, 54, 0, 62, "dome"), "head_acc_b": (26, 26, 36, 42, "blob"),
    "head_acc_c": (92, 26, 0, 32, "glasses"), "head_acc_d": (22, 13, 0, 0, "blob"),
    "body_acc_a": (104, 26, 0, 2, "band"), "body_acc_b": (72, 72, 0, -8, "band"),
    "body_acc_c": (24, 24, -26, 16, "blob"), "tail_acc_a": (22, 22, 0, -6, "ring"),
    "leg_acc_a": (104, 22, 0, -48, "pair"), "leg_acc_b": (112, 18, 0, -62, "pair"),
    "back_acc_a": (210, 92, 0, 24, "wings"), "back_acc_b": (62, 62, 42, 8, "band"),
    "back_acc_c": (124, 124, 0, -8, "dome"),
}
# Accessory picture colours by the variant number (the last "_" part of its name).
ACC_COLOURS = {1: (232, 96, 120), 2: (96, 150, 222), 3: (238, 186, 64)}
JP_VARIANTS = ["dolldeco_head_d_2"]


def accessories():
    """Variable name to SubInfo (slot) of every accessory row of the item table."""
    with open(ITEM_TABLE) as f:
        rows = json.load(f)
    return {r["VariableName"]: r["SubInfo"] for r in rows
            if "dolldeco" in r.get("Category", "") and r.get("SubInfo") in ACC_SHAPES}


def acc_skin(accs):
    """Default-skin attachments of the accessories, "_jp" variants and "head_acc_d2" twins included."""
    out = {}
    for name, slot in accs.items():
        w, h, x, y, _ = ACC_SHAPES[slot]
        sprite = "dolldeco_" + name
        names = [sprite] + ([sprite + "_jp"] if sprite in JP_VARIANTS else [])
        for att in names:
            out.setdefault(slot, {})[att] = region(att, w, h, x, y)
            if slot == "head_acc_d":
                out.setdefault("head_acc_d2", {})[att] = region(att, w, h, x, y)
    return out


def acc_picture(shape, w, h, fill):
    """A flat picture of the shape, twice the attachment's size for smooth edges."""
    W, H = 2 * w, 2 * h
    edge = tuple(int(c * 0.7) for c in fill)
    def inside(u, v):  # u, v in -1..1
        if shape == "ring":
            return 0.45 < math.hypot(u, v) <= 1
        if shape == "bow":
            return abs(v) <= 0.25 + 0.75 * abs(u) or math.hypot(u, v) < 0.3
        if shape == "dome":
            return (v >= -0.2 and math.hypot(u, (v + 0.2) / 1.2) <= 1) or (abs(v + 0.6) < 0.4 and abs(u) <= 1)
        if shape == "glasses":
            return min(math.hypot(u + 0.55, v), math.hypot(u - 0.55, v)) <= 0.42 or (abs(u) < 0.2 and abs(v) < 0.12)
        if shape == "pair":
            return min(math.hypot((u + 0.55) / 0.42, v), math.hypot((u - 0.55) / 0.42, v)) <= 1
        if shape == "wings":
            return min(math.hypot((u + 0.5) / 0.5, v), math.hypot((u - 0.5) / 0.5, v)) <= 1
        if shape == "band":
            return abs(u) <= 0.95 and abs(v) <= 0.9
        return math.hypot(u, v) <= 1
    def pixel(px, py):
        u = (px + 0.5) / W * 2 - 1
        v = 1 - (py + 0.5) / H * 2
        if not inside(u, v):
            return (0, 0, 0, 0)
        near_edge = not all(inside(u + du, v + dv) for du, dv in ((0.08, 0), (-0.08, 0), (0, 0.12), (0, -0.12)))
        return (*(edge if near_edge else fill), 255)
    return W, H, pixel


def thumbnail_size(slot):
    """The thumbnail's size in the atlas: 150 along its longer side, the picture's proportions kept."""
    w, h = ACC_SHAPES[slot][:2]
    return [150, round(150 * h / w)] if w >= h else [round(150 * w / h), 150]


def thumbnail_rows(accs):
    """Writes the "thumbnail_dolldeco_<name>" rows of atlas Item_Doll, one a line, after its other rows.

    A list cell draws its picture at the picture's own size, so each thumbnail has its own file."""
    path = "data/Atlases/Item_Doll.json"
    with open(path) as f:
        lines = f.read().rstrip().split("\n")
    assert lines[0] == '{"sprites": [' and lines[-1] == "]}"
    ours = {f'"thumbnail_dolldeco_{n}"' for n in accs}
    rows = [l.rstrip(",") for l in lines[1:-1] if not any(name in l for name in ours)]
    for n, slot in accs.items():
        row = {"name": f"thumbnail_dolldeco_{n}", "size": thumbnail_size(slot), "file": f"Sprites/thumbnail_dolldeco_{n}"}
        rows.append("  " + json.dumps(row))
    with open(path, "w") as f:
        f.write(lines[0] + "\n" + ",\n".join(rows) + "\n]}\n")
    with open(path) as f:
        json.load(f)


def png(path, w, h, pixel):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixel(x, y))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def blob(fill, edge, size=64):
    r = size / 2 - 1
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if d > r:
            return (0, 0, 0, 0)
        return (*edge, 255) if d > r - 3 else (*fill, 255)
    return size, size, pixel


def star(fill, size=64):
    def inside(px, py):
        a = math.atan2(py, px)
        d = math.hypot(px, py)
        k = (math.cos(5 * (a - math.pi / 2)) + 1) / 2
        return d < size * (0.22 + 0.26 * k)
    def pixel(x, y):
        return (*fill, 255) if inside(x + 0.5 - size / 2, size / 2 - y - 0.5) else (0, 0, 0, 0)
    return size, size, pixel


def main():
    sets = shipped_sets()
    missing = [n for n in sets if n not in PATTERNS or set(PATTERNS[n]) != set(ALL_PARTS)]
    if missing:
        raise SystemExit(f"set dolls without all five parts in PATTERNS: {missing}")
    all_skins = skins()
    for slot, attachments in run_skin(sets).items():
        all_skins["default"].setdefault(slot, {}).update(attachments)
    accs = accessories()
    for slot, attachments in acc_skin(accs).items():
        all_skins["default"].setdefault(slot, {}).update(attachments)
    skeleton = {"bones": bones(), "slots": slots(), "skins": all_skins, "animations": animations(sets)}
    with open("data/Skeletons/doll.json", "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")
    os.makedirs("data/Sprites", exist_ok=True)
    white, edge = (255, 255, 255), (214, 208, 204)
    for slot in sorted({s for names in PART_SLOTS.values() for s in names}):
        png(f"data/Sprites/{slot}.png", *blob(white, edge))
    png("data/Sprites/doll_eye.png", *blob((60, 48, 44), (60, 48, 44), 16))
    png("data/Sprites/doll_nose.png", *blob((90, 64, 56), (90, 64, 56), 12))
    png("data/Sprites/doll_cheek.png", *blob((244, 170, 170), (244, 170, 170), 16))
    png("data/Sprites/Doll_Special.png", *star((246, 200, 72)))
    png("data/Sprites/Doll_Repair.png", *blob((170, 130, 96), (120, 90, 66), 32))
    for name, slot in accs.items():
        w, h, _, _, shape = ACC_SHAPES[slot]
        fill = ACC_COLOURS.get(int(name.split("_")[-1]), ACC_COLOURS[1])
        png(f"data/Sprites/dolldeco_{name}.png", *acc_picture(shape, w, h, fill))
        tw, th = thumbnail_size(slot)
        png(f"data/Sprites/thumbnail_dolldeco_{name}.png", *acc_picture(shape, tw // 2, th // 2, fill))
        if "dolldeco_" + name in JP_VARIANTS:
            png(f"data/Sprites/dolldeco_{name}_jp.png", *acc_picture("ring", w, h, fill))
    thumbnail_rows(accs)


if __name__ == "__main__":
    main()
