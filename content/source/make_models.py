"""Builds every model of the game in Blender and exports each as glTF binary into content/models.

Run headless through make_models.sh (blender -b --factory-startup --python this -- OUT_DIR).

The style: low-poly and flat-shaded, colours per primitive, kept on its vertices (no textures). A model is a few
named parts, each a mesh whose origin is the joint it turns about (a shoulder, a hip, the neck),
so that the window can swing them in code:

    Torso, Head, ArmL, ArmR, LegL, LegR    people (x right, y up, facing +z in the game)
    Body                                    everything that does not move

Colours are the ones shown, not linear light. A vertex colour's alpha is a mask, never transparency:
1 where the object's tint (a staff member's level colour) applies, 0 elsewhere.

Coordinates below are the game's: x right, y up, z forward (towards where a person looks).
Blender's own frame (z up, -y forward) is only used on the way in.
"""
import json
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

OUT = sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else "content/models"

# Game space to Blender space: x stays, y (up) becomes z, z (forward) becomes -y. The glTF
# exporter turns it back (y up, z forward).
TO_BLENDER = Matrix(((1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))

# ---- the palette ----------------------------------------------------------------------------------
WHITE = (0.96, 0.96, 0.96)
TINTED = (1.0, 1.0, 1.0)  # takes the object's tint
OFFWHITE = (0.9, 0.88, 0.84)
DARK = (0.18, 0.18, 0.22)
SHOE = (0.22, 0.16, 0.12)
TROUSERS = (0.22, 0.24, 0.32)
STEEL = (0.72, 0.75, 0.78)
STEEL_DARK = (0.45, 0.48, 0.52)
BLACK = (0.1, 0.1, 0.12)
WOOD = (0.66, 0.45, 0.27)
WOOD_DARK = (0.5, 0.33, 0.2)
WOOD_LIGHT = (0.8, 0.62, 0.42)
BRICK = (0.72, 0.36, 0.24)
BRICK_DARK = (0.55, 0.26, 0.18)
GLASS = (0.7, 0.86, 0.95)
WALL = (0.93, 0.9, 0.86)
WALL_TRIM = (0.55, 0.42, 0.34)
TILE_A = (0.82, 0.85, 0.88)
TILE_B = (0.78, 0.81, 0.85)
GREEN = (0.3, 0.62, 0.3)
GREEN_DARK = (0.2, 0.47, 0.25)
POT = (0.78, 0.45, 0.3)
RED = (0.85, 0.2, 0.18)
GOLD = (0.98, 0.8, 0.15)
FRY = (0.98, 0.82, 0.25)
BUN = (0.85, 0.55, 0.25)
MEAT = (0.45, 0.24, 0.12)
LETTUCE = (0.45, 0.78, 0.3)
CHEESE = (0.98, 0.78, 0.2)
PIZZA = (0.93, 0.45, 0.2)
CRUST = (0.9, 0.68, 0.36)
PEPPERONI = (0.7, 0.12, 0.1)
RICE = (0.97, 0.97, 0.92)
NORI = (0.12, 0.2, 0.14)
SALMON = (0.97, 0.55, 0.45)
OIL = (0.88, 0.7, 0.25)

SKINS = [(0.96, 0.8, 0.66), (0.85, 0.64, 0.48), (0.62, 0.42, 0.3), (0.42, 0.28, 0.2)]


class Part:
    """One mesh of a model: its geometry in game space, exported with its origin at pivot."""

    def __init__(self, name, pivot=(0, 0, 0)):
        self.name = name
        self.pivot = Vector(pivot)
        self.bm = bmesh.new()
        # Colours per vertex: every primitive has vertices of its own, so that is a colour per
        # primitive (the exporter reads colours per face corner by the wrong index).
        self.bm.verts.layers.float_color.new("Col")

    def _add(self, made, color, tint):
        layer = self.bm.verts.layers.float_color["Col"]
        rgba = (*color, 1.0 if tint else 0.0)
        for v in made["verts"]:
            v[layer] = rgba

    def _matrix(self, centre, scale, rotation=None):
        m = Matrix.Translation(Vector(centre) - self.pivot)
        if rotation is not None:
            m = m @ rotation
        return TO_BLENDER @ m @ Matrix.Diagonal((*scale, 1.0))

    def box(self, centre, size, color, tint=False, rotation=None):
        made = bmesh.ops.create_cube(self.bm, size=1.0, matrix=self._matrix(centre, size, rotation), calc_uvs=False)
        self._add(made, color, tint)

    def cylinder(self, centre, radius, height, color, segments=8, top=None, tint=False, axis="y", depth=None):
        """Along y (or x or z) with its centre at centre; top: the radius at the upper end."""
        turn = {"y": Matrix.Rotation(-math.pi / 2, 4, "X"), "x": Matrix.Rotation(math.pi / 2, 4, "Y"),
                "z": Matrix.Identity(4)}[axis]
        r2 = radius if top is None else top
        sx, sz = (1.0, 1.0) if depth is None else (1.0, depth / radius)
        m = TO_BLENDER @ Matrix.Translation(Vector(centre) - self.pivot) @ turn @ Matrix.Diagonal((sx, sz, 1, 1))
        made = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segments, radius1=radius, radius2=r2,
                                     depth=height, matrix=m, calc_uvs=False)
        self._add(made, color, tint)

    def ball(self, centre, size, color, tint=False, detail=1):
        made = bmesh.ops.create_icosphere(self.bm, subdivisions=detail, radius=0.5,
                                          matrix=self._matrix(centre, size), calc_uvs=False)
        self._add(made, color, tint)

    def quad(self, corners, color):
        """A flat face (four game-space corners, counter-clockwise seen from its front)."""
        verts = [self.bm.verts.new(TO_BLENDER @ (Vector(c) - self.pivot)) for c in corners]
        self.bm.faces.new(verts)
        layer = self.bm.verts.layers.float_color["Col"]
        for v in verts:
            v[layer] = (*color, 0.0)


BOUNDS = {}  # name: (min, max) over every part, in the game's frame


def export(name, parts):
    back = TO_BLENDER.inverted()
    points = [back @ Vector(v.co) + part.pivot for part in parts for v in part.bm.verts]
    BOUNDS[name] = ([round(min(p[i] for p in points), 4) for i in range(3)],
                    [round(max(p[i] for p in points), 4) for i in range(3)])
    for o in list(bpy.data.objects):
        bpy.data.objects.remove(o)
    for m in list(bpy.data.meshes):
        bpy.data.meshes.remove(m)
    for part in parts:
        mesh = bpy.data.meshes.new(part.name)
        part.bm.to_mesh(mesh)
        part.bm.free()
        o = bpy.data.objects.new(part.name, mesh)
        o.location = TO_BLENDER @ part.pivot
        bpy.context.scene.collection.objects.link(o)
    path = os.path.join(OUT, name + ".glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_colors=True, export_normals=True,
                              export_materials="NONE", export_texcoords=False, export_yup=True)
    print("model", path)


# ---- people ---------------------------------------------------------------------------------------
# Hips at 0.78, shoulders at 1.22, the neck at 1.3; feet on y = 0.

HIP, SHOULDER, NECK = 0.78, 1.22, 1.3


def legs(trousers, shoes):
    parts = []
    for name, x in (("LegL", -0.12), ("LegR", 0.12)):
        leg = Part(name, (x, HIP, 0))
        leg.box((x, HIP - 0.36, 0), (0.17, 0.72, 0.2), trousers)
        leg.box((x, 0.05, 0.05), (0.19, 0.1, 0.3), shoes)
        parts.append(leg)
    return parts


def arms(sleeve, skin, tint):
    parts = []
    for name, x in (("ArmL", -0.31), ("ArmR", 0.31)):
        arm = Part(name, (x, SHOULDER, 0))
        arm.box((x, SHOULDER - 0.24, 0), (0.14, 0.5, 0.16), sleeve, tint=tint)
        arm.ball((x, SHOULDER - 0.54, 0.01), (0.15, 0.15, 0.15), skin)
        parts.append(arm)
    return parts


def head(skin, hair=None, style="short"):
    h = Part("Head", (0, NECK, 0))
    h.cylinder((0, NECK + 0.04, 0), 0.08, 0.1, skin, segments=6)
    h.ball((0, NECK + 0.27, 0), (0.42, 0.42, 0.4), skin)
    h.box((-0.08, NECK + 0.3, 0.19), (0.05, 0.07, 0.03), BLACK)  # eyes
    h.box((0.08, NECK + 0.3, 0.19), (0.05, 0.07, 0.03), BLACK)
    h.box((0, NECK + 0.19, 0.19), (0.1, 0.025, 0.02), (0.65, 0.3, 0.3))  # mouth
    if hair is None:
        return h
    if style == "short":
        h.ball((0, NECK + 0.38, -0.03), (0.45, 0.28, 0.44), hair)
    elif style == "bun":
        h.ball((0, NECK + 0.37, -0.03), (0.45, 0.26, 0.44), hair)
        h.ball((0, NECK + 0.55, -0.1), (0.2, 0.2, 0.2), hair)
    elif style == "long":
        h.ball((0, NECK + 0.37, -0.03), (0.46, 0.28, 0.45), hair)
        h.box((0, NECK + 0.15, -0.14), (0.42, 0.4, 0.14), hair)
    elif style == "spiky":
        h.ball((0, NECK + 0.38, -0.02), (0.44, 0.24, 0.42), hair)
        for dx, dz in ((-0.1, 0.05), (0.1, 0.05), (0, -0.08), (-0.12, -0.1), (0.12, -0.1)):
            h.cylinder((dx, NECK + 0.53, dz), 0.07, 0.14, hair, segments=4, top=0.0)
    elif style == "cap":
        h.ball((0, NECK + 0.37, -0.02), (0.45, 0.25, 0.44), hair)
        h.box((0, NECK + 0.4, 0.2), (0.34, 0.04, 0.16), hair)
    return h


def torso(coat, tint, extras):
    t = Part("Torso", (0, HIP, 0))
    t.cylinder((0, HIP + 0.24, 0), 0.26, 0.5, coat, segments=8, top=0.3, tint=tint, depth=0.2)
    t.box((0, HIP + 0.02, 0), (0.44, 0.12, 0.3), coat, tint=tint)
    extras(t)
    return t


def chef():
    def extras(t):
        t.box((0, SHOULDER - 0.02, 0.15), (0.3, 0.1, 0.1), (0.14, 0.2, 0.42))  # neckerchief
        for y in (HIP + 0.16, HIP + 0.3):  # coat buttons
            t.box((0.08, y, 0.21), (0.04, 0.04, 0.03), DARK)
            t.box((-0.08, y, 0.21), (0.04, 0.04, 0.03), DARK)

    h = head(SKINS[0])
    h.cylinder((0, NECK + 0.5, 0), 0.19, 0.2, WHITE, segments=8)  # the hat's band
    h.ball((0, NECK + 0.68, 0), (0.5, 0.3, 0.5), WHITE)  # and its puffed crown
    export("chef", [torso(TINTED, True, extras), h] + arms(TINTED, SKINS[0], True) + legs(TROUSERS, SHOE))


def waiter():
    def extras(t):
        t.box((0, SHOULDER - 0.04, 0.17), (0.22, 0.08, 0.05), BLACK)  # bow tie
        t.box((0, HIP + 0.02, 0.16), (0.4, 0.34, 0.04), DARK)  # apron, down over the legs
        t.box((0, HIP - 0.25, 0.16), (0.38, 0.28, 0.03), DARK)

    h = head(SKINS[1], (0.25, 0.16, 0.1), "short")
    export("waiter", [torso(TINTED, True, extras), h] + arms(TINTED, SKINS[1], True) + legs(BLACK, BLACK))


# The customers' clothes are muted two-tone mixes that none of the staff's level colours
# (saturated, single-coloured coats) come near; the names are the templates' (in lower case).
CUSTOMERS = {
    # name: shirt, trousers, hair, hair style, skin
    "customer": ((0.55, 0.25, 0.32), (0.25, 0.25, 0.3), (0.25, 0.16, 0.1), "bun", 0),
    "customer_green": ((0.42, 0.45, 0.22), (0.45, 0.32, 0.2), (0.1, 0.08, 0.06), "long", 1),
    "customer_blue": ((0.2, 0.42, 0.45), (0.55, 0.5, 0.4), (0.55, 0.4, 0.2), "spiky", 2),
    "customer_purple": ((0.72, 0.62, 0.45), (0.3, 0.22, 0.35), (0.35, 0.2, 0.12), "cap", 3),
}


def customer(name):
    shirt, trousers, hair, style, skin = CUSTOMERS[name]

    def extras(t):
        t.box((0, SHOULDER - 0.02, 0.1), (0.2, 0.06, 0.16), SKINS[skin])  # the neckline

    parts = [torso(shirt, False, extras), head(SKINS[skin], hair, style)]
    export(name, parts + arms(shirt, SKINS[skin], False) + legs(trousers, SHOE))


# ---- furniture ------------------------------------------------------------------------------------


def table():
    b = Part("Body")
    b.cylinder((0, 0.74, 0), 0.6, 0.06, WOOD, segments=10)
    b.cylinder((0, 0.7, 0), 0.56, 0.04, WOOD_DARK, segments=10)
    b.cylinder((0, 0.36, 0), 0.07, 0.68, WOOD_DARK, segments=6)
    b.cylinder((0, 0.03, 0), 0.32, 0.06, WOOD_DARK, segments=8)
    export("table", [b])


def chair():
    """The seat faces -z (the table), its back on +z."""
    b = Part("Body")
    b.box((0, 0.43, 0), (0.46, 0.07, 0.46), WOOD)
    b.box((0, 0.78, 0.2), (0.46, 0.5, 0.06), WOOD)
    b.box((0, 0.9, 0.21), (0.38, 0.08, 0.07), WOOD_LIGHT)
    for x in (-0.19, 0.19):
        for z in (-0.19, 0.19):
            b.box((x, 0.2, z), (0.06, 0.4, 0.06), WOOD_DARK)
    export("chair", [b])


def counter():
    b = Part("Body")
    b.box((0, 0.45, 0), (10.5, 0.9, 0.72), WOOD)
    b.box((0, 0.95, 0), (10.6, 0.1, 0.82), WOOD_LIGHT)
    for i in range(11):
        b.box((-5.0 + i, 0.45, -0.37), (0.06, 0.8, 0.03), WOOD_DARK)  # panels on the dining side
    b.box((0, 0.05, -0.36), (10.5, 0.1, 0.04), WOOD_DARK)
    export("counter", [b])


def cashier_desk():
    b = Part("Body")
    b.box((0, 0.5, 0), (0.9, 1.0, 1.6), (0.36, 0.32, 0.48))
    b.box((0, 1.05, 0), (1.0, 0.1, 1.7), (0.5, 0.45, 0.62))
    b.box((-0.46, 0.5, 0), (0.03, 0.7, 1.3), (0.3, 0.26, 0.4))
    b.box((0, 1.2, 0), (0.5, 0.2, 0.4), DARK)  # the till
    b.box((-0.05, 1.38, 0), (0.3, 0.18, 0.05), (0.3, 0.7, 0.6), rotation=Matrix.Rotation(0.3, 4, "Z"))
    b.box((0, 1.31, 0.12), (0.3, 0.02, 0.1), GOLD)
    export("cashier_desk", [b])


def door_frame():
    """An open doorway in white (the scene's colour tints it), 1.6 wide, facing +z."""
    b = Part("Body")
    b.box((-0.85, 1.1, 0), (0.14, 2.2, 0.2), WHITE)
    b.box((0.85, 1.1, 0), (0.14, 2.2, 0.2), WHITE)
    b.box((0, 2.25, 0), (1.84, 0.16, 0.22), WHITE)
    b.box((0, 2.5, 0), (1.2, 0.3, 0.06), WHITE)
    export("door_frame", [b])


def plant():
    b = Part("Body")
    b.cylinder((0, 0.22, 0), 0.2, 0.44, POT, segments=8, top=0.26)
    b.cylinder((0, 0.45, 0), 0.24, 0.04, (0.35, 0.25, 0.18), segments=8)
    for i in range(6):
        a = i * math.pi / 3
        b.ball((math.cos(a) * 0.18, 0.7 + 0.1 * (i % 2), math.sin(a) * 0.18), (0.3, 0.42, 0.3),
               GREEN if i % 2 else GREEN_DARK)
    b.ball((0, 0.95, 0), (0.32, 0.44, 0.32), GREEN)
    export("plant", [b])


# ---- the kitchen ----------------------------------------------------------------------------------
# A bench is 1.3 wide, 0.9 high and 0.7 deep; the cook stands on its -z side.


def bench_base(b, top_color=STEEL):
    b.box((0, 0.42, 0), (1.3, 0.84, 0.7), STEEL_DARK)
    b.box((0, 0.87, 0), (1.34, 0.06, 0.74), top_color)
    b.box((0, 0.45, -0.36), (1.2, 0.7, 0.02), STEEL)  # the door on the cook's side
    b.box((0, 0.7, -0.38), (0.6, 0.04, 0.03), DARK)  # its handle


def fryer():
    b = Part("Body")
    bench_base(b)
    for x in (-0.3, 0.3):
        b.box((x, 0.9, 0.02), (0.48, 0.02, 0.5), OIL)
        b.box((x, 0.98, -0.1), (0.36, 0.14, 0.28), STEEL)  # a basket
        b.box((x, 1.02, -0.3), (0.04, 0.04, 0.2), BLACK)
    b.box((0, 1.2, 0.33), (1.3, 0.6, 0.04), STEEL)  # the splash guard
    export("fryer", [b])


def stove():
    b = Part("Body")
    bench_base(b, BLACK)
    for x in (-0.32, 0.32):
        for z in (-0.12, 0.15):
            b.cylinder((x, 0.92, z), 0.12, 0.03, DARK, segments=8)
            b.cylinder((x, 0.94, z), 0.06, 0.02, (0.8, 0.3, 0.15), segments=6)
    for x in (-0.45, -0.15, 0.15, 0.45):
        b.cylinder((x, 0.75, -0.38), 0.04, 0.04, RED, segments=6, axis="z")
    b.box((0, 1.25, 0.33), (1.3, 0.7, 0.04), STEEL)
    export("stove", [b])


def oven():
    b = Part("Body")
    bench_base(b)
    b.cylinder((0, 0.9, 0.1), 0.55, 0.06, BRICK_DARK, segments=10)
    b.ball((0, 0.95, 0.1), (1.1, 0.9, 0.7), BRICK)  # the dome
    b.box((0, 1.05, -0.22), (0.46, 0.3, 0.1), BLACK)  # its mouth
    b.box((0, 1.22, -0.24), (0.54, 0.06, 0.12), BRICK_DARK)
    b.cylinder((0.3, 1.4, 0.25), 0.08, 0.5, BRICK_DARK, segments=6)  # the chimney
    export("oven", [b])


def sushi_counter():
    b = Part("Body")
    b.box((0, 0.42, 0), (1.3, 0.84, 0.7), WOOD)
    b.box((0, 0.87, 0), (1.36, 0.06, 0.76), WOOD_LIGHT)
    b.box((0, 0.91, -0.05), (0.7, 0.03, 0.4), (0.92, 0.9, 0.8))  # the cutting board
    b.box((0, 1.1, 0.26), (1.2, 0.36, 0.12), GLASS)  # the glass case
    for x in (-0.3, 0.0, 0.3):
        b.box((x, 0.97, 0.26), (0.2, 0.06, 0.08), SALMON)
    b.box((0, 0.45, -0.36), (1.2, 0.7, 0.02), WOOD_DARK)
    export("sushi_counter", [b])


# ---- food -----------------------------------------------------------------------------------------
# Upright (y up), standing on y = 0, about the size of a real plate of it.


def plate():
    b = Part("Body")
    b.cylinder((0, 0.01, 0), 0.18, 0.02, OFFWHITE, segments=10)
    b.cylinder((0, 0.03, 0), 0.25, 0.02, WHITE, segments=10, top=0.27)
    export("plate", [b])


def fries():
    b = Part("Body")
    b.cylinder((0, 0.09, 0), 0.1, 0.18, RED, segments=6, top=0.13)
    for i, (dx, dz, tilt) in enumerate(((-0.06, 0, 0.2), (0, 0.03, 0), (0.06, 0, -0.2), (-0.02, -0.04, 0.1),
                                        (0.04, -0.03, -0.1))):
        b.box((dx, 0.22, dz), (0.04, 0.2, 0.04), FRY, rotation=Matrix.Rotation(tilt, 4, "Z"))
    b.box((0, 0.1, 0.12), (0.08, 0.08, 0.01), GOLD)
    export("fries", [b])


def burger():
    b = Part("Body")
    b.cylinder((0, 0.03, 0), 0.15, 0.06, BUN, segments=10)
    b.cylinder((0, 0.08, 0), 0.17, 0.04, LETTUCE, segments=8)
    b.cylinder((0, 0.11, 0), 0.16, 0.05, MEAT, segments=10)
    b.box((0, 0.145, 0), (0.27, 0.02, 0.27), CHEESE, rotation=Matrix.Rotation(0.4, 4, "Y"))
    b.ball((0, 0.17, 0), (0.32, 0.2, 0.32), BUN)
    export("burger", [b])


def pizza():
    b = Part("Body")
    b.cylinder((0, 0.015, 0), 0.24, 0.03, CRUST, segments=12)
    b.cylinder((0, 0.032, 0), 0.2, 0.01, PIZZA, segments=12)
    for a in range(6):
        r = 0.11 if a % 2 else 0.13
        b.cylinder((math.cos(a * 1.05) * r, 0.04, math.sin(a * 1.05) * r), 0.035, 0.01, PEPPERONI, segments=6)
    b.cylinder((0, 0.04, 0), 0.035, 0.01, PEPPERONI, segments=6)
    export("pizza", [b])


def sushi():
    b = Part("Body")
    for x in (-0.1, 0.0, 0.1):
        b.cylinder((x, 0.05, 0), 0.045, 0.1, NORI, segments=8)
        b.cylinder((x, 0.1, 0), 0.037, 0.01, RICE, segments=8)
        b.cylinder((x, 0.106, 0), 0.018, 0.01, SALMON, segments=6)
    b.box((0.0, 0.04, 0.1), (0.24, 0.05, 0.06), RICE)
    b.box((0.0, 0.075, 0.1), (0.25, 0.025, 0.07), SALMON)
    export("sushi", [b])


# ---- the room -------------------------------------------------------------------------------------


SEAM = 0.03  # the width of the dark line between two planks or tiles


def floor_edges(b, width, length, depth, color):
    """The floor's sides, seen where it ends, down to depth below its top."""
    w, l = width / 2, length / 2
    b.quad(((-w, 0, -l), (w, 0, -l), (w, -depth, -l), (-w, -depth, -l)), color)
    b.quad(((-w, 0, -l), (-w, -depth, -l), (-w, -depth, l), (-w, 0, l)), color)
    b.quad(((w, 0, -l), (w, 0, l), (w, -depth, l), (w, -depth, -l)), color)


def floor_wood():
    """The dining room's floor: 16 x 20 of planks with staggered joints, its top at y = 0.
    One layer of faces: planks side by side and thin seams over them, so that a software
    renderer fills each pixel of the floor about once."""
    b = Part("Body")
    width, length, plank = 16.0, 20.0, 0.5
    # Shades a few per cent apart: the seams draw the planks, and a shadow stays the darkest
    # thing on the floor.
    shades = [WOOD_LIGHT, (0.78, 0.6, 0.4), (0.76, 0.585, 0.385)]
    seam = (0.5, 0.35, 0.22)
    z0, z1 = -length / 2, length / 2
    for i in range(int(width / plank)):
        x0, x1 = -width / 2 + i * plank, -width / 2 + (i + 1) * plank
        stagger = (i % 3) * 1.0
        joints = [z0] + [z0 + stagger + 3.0 * k for k in range(1, 8) if z0 + stagger + 3.0 * k < z1] + [z1]
        for k, (za, zb) in enumerate(zip(joints, joints[1:])):
            b.quad(((x0, 0, za), (x0, 0, zb), (x1, 0, zb), (x1, 0, za)), shades[(i + k) % 3])
            if zb < z1:  # the joint across the plank
                b.quad(((x0, 0.002, zb - SEAM / 2), (x0, 0.002, zb + SEAM / 2), (x1, 0.002, zb + SEAM / 2),
                        (x1, 0.002, zb - SEAM / 2)), seam)
        if i > 0:  # the seam along the plank's left side
            b.quad(((x0 - SEAM / 2, 0.002, z0), (x0 - SEAM / 2, 0.002, z1), (x0 + SEAM / 2, 0.002, z1),
                    (x0 + SEAM / 2, 0.002, z0)), seam)
    floor_edges(b, width, length, 0.2, (0.45, 0.3, 0.2))
    export("floor_wood", [b])


def floor_tiles():
    """The kitchen's floor: 16 x 11 of tiles in a check, its top at y = 0, in one layer as the
    planks are."""
    b = Part("Body")
    width, length, tile = 16.0, 11.0, 0.8
    grout = (0.55, 0.58, 0.62)
    z0, z1 = -length / 2, length / 2
    for i in range(int(width / tile)):
        for k in range(int(math.ceil(length / tile))):
            x0, za = -width / 2 + i * tile, z0 + k * tile
            zb = min(za + tile, z1)
            c = TILE_A if (i + k) % 2 else TILE_B  # a check a few per cent apart, as the planks
            b.quad(((x0, 0, za), (x0, 0, zb), (x0 + tile, 0, zb), (x0 + tile, 0, za)), c)
    for i in range(1, int(width / tile)):
        x = -width / 2 + i * tile
        b.quad(((x - SEAM / 2, 0.002, z0), (x - SEAM / 2, 0.002, z1), (x + SEAM / 2, 0.002, z1),
                (x + SEAM / 2, 0.002, z0)), grout)
    for k in range(1, int(math.ceil(length / tile))):
        z = z0 + k * tile
        b.quad(((-width / 2, 0.002, z - SEAM / 2), (-width / 2, 0.002, z + SEAM / 2), (width / 2, 0.002, z + SEAM / 2),
                (width / 2, 0.002, z - SEAM / 2)), grout)
    export("floor_tiles", [b])


def wall_back():
    """The kitchen's back wall, 16 wide and 2.5 high, with windows, shelves and hoods."""
    b = Part("Body")
    b.box((0, 1.25, 0), (16, 2.5, 0.4), WALL)
    b.box((0, 0.12, -0.21), (16, 0.24, 0.04), WALL_TRIM)
    b.box((0, 2.45, -0.22), (16, 0.1, 0.06), WALL_TRIM)
    for x in (-6.5, 6.5):  # windows at the ends
        b.box((x, 1.5, -0.205), (1.4, 1.0, 0.02), GLASS)
        b.box((x, 1.5, -0.22), (0.06, 1.0, 0.03), WHITE)
        b.box((x, 1.0, -0.23), (1.5, 0.08, 0.06), WHITE)
        b.box((x, 2.02, -0.22), (1.5, 0.06, 0.03), WHITE)
    for x in (-4.5, -1.5, 1.5, 4.5):  # a hood and a shelf over each station's benches
        b.box((x, 2.1, -0.5), (2.2, 0.3, 0.6), STEEL)
        b.box((x, 1.6, -0.33), (1.8, 0.05, 0.25), WOOD)
        for dx in (-0.6, -0.2, 0.2, 0.6):
            b.cylinder((x + dx, 1.72, -0.33), 0.08, 0.2, STEEL_DARK if dx < 0 else RED, segments=6)
    export("wall_back", [b])


def wall_side():
    """A low side wall, 30 long and 1.2 high, with windows."""
    b = Part("Body")
    b.box((0, 0.6, 0), (0.4, 1.2, 30), WALL)
    b.box((0, 1.23, 0), (0.5, 0.06, 30.1), WALL_TRIM)
    for side in (-0.205, 0.205):
        b.box((side, 0.1, 0), (0.02, 0.2, 30), WALL_TRIM)
        for z in range(-13, 14, 4):
            b.box((side, 0.72, z), (0.02, 0.6, 1.6), GLASS)
            b.box((side, 0.72, z), (0.03, 0.6, 0.05), WHITE)
    export("wall_side", [b])


ALL = [chef, waiter, table, chair, counter, cashier_desk, door_frame, plant, fryer, stove, oven,
       sushi_counter, plate, fries, burger, pizza, sushi, floor_wood, floor_tiles, wall_back, wall_side]

os.makedirs(OUT, exist_ok=True)
bpy.ops.wm.read_factory_settings(use_empty=True)
for make in ALL:
    make()
for name in CUSTOMERS:
    customer(name)
# The models' bounds, for the content script: a shape's size is the box a model is fitted into.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "model_bounds.json"), "w") as f:
    json.dump({name: {"min": lo, "max": hi} for name, (lo, hi) in sorted(BOUNDS.items())}, f, indent=1)
    f.write("\n")
