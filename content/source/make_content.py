#!/usr/bin/env python3
"""Writes the default content: templates, the start-up scene, the restaurant and the demo.

Run from the repository root: python3 content/source/make_content.py content bench
The JSON files under content/ are its output; edit this file and run it again rather than
editing them by hand.
"""
import json, os, re, sys

ROOT = sys.argv[1]
os.makedirs(f"{ROOT}/templates", exist_ok=True)
os.makedirs(f"{ROOT}/scenes", exist_ok=True)
os.makedirs(f"{ROOT}/tables", exist_ok=True)

STATION_LAYER = 8
# The least height and width of a control, in reference pixels: 48 dp on a phone 411 dp wide
# (126 px at 1080 wide), with a little to spare.
TOUCH = 130
BOARD_LAYER = 9  # the colliders that mark the merge boards on the screen

def shape(kind, size, color, offset=(0, 0, 0)):
    return {"type": "RenderShape", "fields": {"shape": kind, "size": list(size),
            "offset": list(offset), "color": list(color)}}

# The models' bounds as make_models.py made them: a shape's size and offset are the box that the
# window fits its model into, so that they say where the model is, as they do for a shape.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "model_bounds.json")) as f:
    MODEL_BOUNDS = json.load(f)

def model(name, offset=(0, 0, 0), color=(1, 1, 1, 1), scale=(1, 1, 1)):
    """A model of content/models at its own size times scale, its origin at offset, drawn in its
    own colours times color."""
    if isinstance(scale, (int, float)):
        scale = (scale, scale, scale)
    lo, hi = MODEL_BOUNDS[name]["min"], MODEL_BOUNDS[name]["max"]
    size = [round((hi[i] - lo[i]) * scale[i], 4) for i in range(3)]
    centre = [round(offset[i] + (hi[i] + lo[i]) * 0.5 * scale[i], 4) for i in range(3)]
    return {"type": "RenderShape", "fields": {"model": name, "size": size, "offset": centre, "color": list(color)}}

def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None: o["position"] = list(position)
    o.update(extra)
    if components: o["components"] = components
    if children: o["children"] = children
    return o

WHITE = (0.95, 0.95, 0.95, 1)
CHEF_SCARF = (0.12, 0.16, 0.3, 1)
WAITER_APRON = (0.12, 0.12, 0.16, 1)
SKIN = (0.96, 0.80, 0.66, 1)
DARK = (0.2, 0.2, 0.22, 1)
GOLD = (0.98, 0.80, 0.15, 1)
WOOD = (0.62, 0.42, 0.25, 1)
STEEL = (0.7, 0.72, 0.75, 1)
FOOD_COLORS = {"Fry": (0.98, 0.82, 0.25, 1), "Burger": (0.62, 0.35, 0.15, 1),
               "Pizza": (0.93, 0.45, 0.20, 1), "Sushi": (0.97, 0.6, 0.78, 1)}

# ---- held food objects: the plates that are copied onto the counter and the tables ------------------
# Fries, burger and sushi plates stand on their local +z axis (the placed copies are turned -90
# about x); the pizza lies flat on its local y.

FOOD_MODELS = {"Fry": "fries", "Burger": "burger", "Pizza": "pizza", "Sushi": "sushi"}

def held_food(name, tag, chef):
    flat = tag == "Pizza"
    comps = []
    # the plate and the food upright in the world, whichever way the held object is turned
    upright = {} if flat else {"rotation": [90, 0, 0]}
    plate = [obj("Plate", (0, 0, 0), [model("plate")], **upright)]
    food = obj("Food", (0, 0, 0), [model(FOOD_MODELS[tag], (0, 0.035, 0))], **upright)
    if chef:
        comps.append({"type": "FoodController"})
    o = obj(name, (0, 1.0, 0.45), comps, plate + [food], tag=tag, active=False)
    if not flat:
        o["rotation"] = [-90, 0, 0]
    return o

def block(size, centre):
    """An obstacle that agents walk round: a unit box scaled to size, with no collider, so that
    the ray casts of every frame have less to test."""
    return obj("Block", centre, [{"type": "NavMeshObstacle"}], scale=list(size))

def prop(name, pos, kind, size, color):
    return obj(name, pos, [shape(kind, size, color)], active=False)

def shadow(radius):
    """A soft blob shadow on the ground: a darker core inside a fainter rim. Flat discs a little
    above the floor patches, drawn after the opaque shapes without writing depth."""
    return obj("Shadow", (0, 0, 0), [shape("Cylinder", (radius * 2, 0.002, radius * 2), (0, 0, 0, 0.16), (0, 0.035, 0)),
                                     shape("Cylinder", (radius * 1.4, 0.002, radius * 1.4), (0, 0, 0, 0.2), (0, 0.037, 0))])

def staff_model(root, chef, apron):
    # the chef's tall hat and dark neckerchief, the waiter's bow tie and long dark apron: the
    # model's own; the coat takes the level colour
    children = [obj("Body", (0, 0, 0), [model("chef" if chef else "waiter", color=apron)])]
    fields = {}
    if chef:
        children += [
            prop("FryBasket", (0.25, 0.95, 0.4), "Box", (0.3, 0.15, 0.3), STEEL),
            prop("Spatula", (0.3, 1.0, 0.35), "Box", (0.08, 0.02, 0.35), STEEL),
            prop("Patty", (-0.1, 0.95, 0.5), "Cylinder", (0.25, 0.06, 0.25), FOOD_COLORS["Burger"]),
            prop("Peel", (0, 0.95, 0.55), "Box", (0.4, 0.02, 0.6), WOOD),
            prop("Fish", (0, 0.95, 0.5), "Capsule", (0.15, 0.5, 0.15), (0.55, 0.6, 0.7, 1)),
            prop("Knife", (0.3, 1.0, 0.4), "Box", (0.04, 0.02, 0.3), STEEL),
        ]
        fields.update({"frayBox": f"{root}/Model/FryBasket", "spatula": f"{root}/Model/Spatula",
                       "meat": f"{root}/Model/Patty", "kurek": f"{root}/Model/Peel",
                       "maguro": f"{root}/Model/Fish", "knife": f"{root}/Model/Knife"})
    children += [held_food("Fries", "Fry", chef), held_food("BurgerPlate", "Burger", chef),
                 held_food("PizzaPlate", "Pizza", chef), held_food("SushiPlate", "Sushi", chef),
                 prop("Money", (0.25, 0.95, 0.35), "Cylinder", (0.25, 0.12, 0.25), GOLD)]
    fields.update({"cips": f"{root}/Model/Fries", "Burger": f"{root}/Model/BurgerPlate",
                   "pizza": f"{root}/Model/PizzaPlate", "susi": f"{root}/Model/SushiPlate",
                   "money": f"{root}/Model/Money"})
    return obj("Model", (0, 0, 0), [{"type": "Animator"},
                                    {"type": "AnimationController", "fields": fields},
                                    {"type": "TypeController", "fields": {
                                        "rend": f"{root}/Model/Body", "meshCollor": LEVEL_COLORS}}],
               children)

# The level colours, by level (entry 0 is never shown by placed staff; levels past the end show
# the last one). Channels 0-255; they tint the body, so the chef's white apron shows them as they
# are and the waiter's pale one nearly so. Hues of a palette that stays apart for the common
# colour-vision deficiencies, and of different lightness, so that levels differ in grey too.
LEVEL_COLORS = [[255, 255, 255, 255], [245, 245, 245, 255], [0, 170, 125, 255],
                [86, 180, 233, 255], [240, 228, 66, 255], [204, 121, 167, 255],
                [213, 94, 0, 255]]

DRAG_HEIGHT = 0.8  # how high a carried staff member's feet hover over the floor

def staff_template(root, chef):
    select = [{"target": {"object": root, "component": "DragManager"}, "action": "Sellected"}]
    deselect = [{"target": {"object": root, "component": "DragManager"}, "action": "DeSellected"}]
    comps = [
        {"type": "NavMeshAgent", "fields": {"speed": 2.5, "acceleration": 16, "angularSpeed": 720,
                                            "stoppingDistance": 0.35, "radius": 0.3, "height": 1.8}},
        {"type": "ChefController", "fields": {"Chef": chef, "Whither": not chef,
                                              "layerMask": 1 << STATION_LAYER}},
        {"type": "DragManager", "fields": {"graundFloat": 12}},
        {"type": "AI", "fields": {"isChef": chef, "isWaiter": not chef, "nawMeshRayDistance": 1.5,
                                  "GemPrefab": {"template": "Gem"}}},
        # what a finger presses on; above the feet, so the downward rays from the feet miss it
        {"type": "BoxCollider", "fields": {"size": [0.7, 1.6, 0.7], "center": [0, 1.0, 0], "isTrigger": True}},
        {"type": "FingerSelectable", "fields": {"onSelect": select, "onDeselect": deselect}},
        # carried just above the floor under the finger, where the station below it lights up
        {"type": "FingerDragAlong", "fields": {"screenDepth": 12, "overPlane": True, "planeHeight": DRAG_HEIGHT}},
        {"type": "Speeder"},
        {"type": "ReferenceController"},
    ]
    apron = (1, 1, 1, 1) if chef else (0.8, 0.88, 1.0, 1)
    return obj(root, None, comps, [staff_model(root, chef, apron), shadow(0.42)], tag="Staff")

# Template names stay as they are (scenes refer to them); the clothes are muted two-tone mixes
# that none of the staff's level colours (saturated, single-coloured coats) come near.
CUSTOMER_LOOKS = [("Customer", ((0.55, 0.25, 0.32, 1), (0.25, 0.25, 0.3, 1), (0.25, 0.16, 0.1, 1))),
                  ("CustomerGreen", ((0.42, 0.45, 0.22, 1), (0.45, 0.32, 0.2, 1), (0.1, 0.08, 0.06, 1))),
                  # a dark denim, not the teal that a level 2 waiter's green would be taken for
                  ("CustomerBlue", ((0.28, 0.3, 0.48, 1), (0.55, 0.5, 0.4, 1), (0.55, 0.4, 0.2, 1))),
                  ("CustomerPurple", ((0.72, 0.62, 0.45, 1), (0.3, 0.22, 0.35, 1), (0.35, 0.2, 0.12, 1)))]

FRY_RED = (0.8, 0.15, 0.12, 1)
MEAT = (0.35, 0.18, 0.08, 1)
NORI = (0.1, 0.14, 0.1, 1)
RICE = (0.97, 0.97, 0.92, 1)

def part(name, kind, size, color, pos, rotation=None):
    extra = {"rotation": list(rotation)} if rotation else {}
    return obj(name, pos, [shape(kind, size, color)], **extra)

ICON_POSES = {  # the food's model in the bubble: tipped towards the viewer, and its scale
    "Fry": ([25, 0, 0], 1.3), "Burger": ([25, 0, 0], 1.05), "Pizza": ([75, 0, 0], 0.8), "Sushi": ([35, 0, 0], 1.15)}

def order_icon(name, tag):
    """A food's icon in the order bubble: the food's own model, in the bubble's plane (x right, y
    up, z towards the viewer) and tipped to show its top, so that the four foods differ by
    outline as they do on the plates: fries upright in a carton, the burger a domed stack, the
    pizza a round pie, the sushi three rolls."""
    rotation, scale = ICON_POSES[tag]
    food = obj("Food", (0, -0.12, 0.12), [model(FOOD_MODELS[tag], scale=(scale, scale, scale))], rotation=rotation)
    return obj(name, (0, 0, 0), None, [food], active=False)

# The bubble faces a seated customer's viewer: customers sit turned round (towards the
# camera), and the bubble leans back by the camera's pitch so that it is seen face on.
BUBBLE_TILT = -62
BUBBLE_SCALE = 2.2

EATING_TIME = 16  # seconds a guest holds its table eating

# The customers' models (make_models.py keeps their clothes to the looks above).
MODEL_NAMES = {"Customer": "customer", "CustomerGreen": "customer_green", "CustomerBlue": "customer_blue",
               "CustomerPurple": "customer_purple"}

def customer_template(root, look):
    icons = [order_icon(name, tag) for name, tag in (("FryIcon", "Fry"), ("BurgerIcon", "Burger"),
                                                     ("PizzaIcon", "Pizza"), ("SushiIcon", "Sushi"))]
    # just above the seated customer's head, with a small dot that ties it to the head; large
    # enough that its food reads on a phone from the restaurant view
    bubble = obj("Bubble", (0, 1.55 + 0.5 * BUBBLE_SCALE, 0), [shape("Sphere", (0.62, 0.62, 0.16), WHITE),
                                         shape("Sphere", (0.12, 0.12, 0.08), WHITE, (0, -0.38, 0))],
                 icons, active=False, rotation=[BUBBLE_TILT, 0, 0], scale=[BUBBLE_SCALE] * 3)
    body = obj("Model", (0, 0, 0), [{"type": "Animator"}, {"type": "AnimationController"}], [
        obj("Body", (0, 0, 0), [model(MODEL_NAMES[root])]),
    ])
    comps = [
        {"type": "NavMeshAgent", "fields": {"speed": 2.2, "acceleration": 12, "angularSpeed": 540,
                                            "stoppingDistance": 0.3, "radius": 0.3, "height": 1.7}},
        {"type": "DragManager", "fields": {"used": True}},
        {"type": "AI", "fields": {"eatingTime": EATING_TIME, "orderCanvas": f"{root}/Bubble",
                                  "cips": f"{root}/Bubble/FryIcon", "burger": f"{root}/Bubble/BurgerIcon",
                                  "pizza": f"{root}/Bubble/PizzaIcon", "susi": f"{root}/Bubble/SushiIcon"}},
    ]
    return obj(root, None, comps, [body, bubble, shadow(0.38)], tag="Customer")

def write(path, data, header):
    with open(path, "w") as f:
        f.write("// " + "\n// ".join(header.split("\n")) + "\n")
        text = json.dumps(data, indent=1)
        # short lists of numbers on one line
        text = re.sub(r"\[\s*(-?[0-9.e]+(?:,\s*-?[0-9.e]+)*)\s*\]",
                      lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
        f.write(text + "\n")

write(f"{ROOT}/templates/Chef.json", staff_template("Chef", True),
      "A chef: cooks at the benches of its station. Its model is its first child.")
write(f"{ROOT}/templates/Waiter.json", staff_template("Waiter", False),
      "A waiter: carries plates, payments and cleaning jobs. Its model is its first child.")
for name, color in CUSTOMER_LOOKS:
    write(f"{ROOT}/templates/{name}.json", customer_template(name, color),
          "A customer in one of its looks; placed from the start (DragManager used).")
write(f"{ROOT}/templates/Gem.json",
      obj("Gem", None, [shape("Sphere", (0.3, 0.3, 0.3), (0.3, 0.9, 1.0, 1))]),
      "The gem that flies to the gem counter when a payment is taken.")

# ---- balancing tables: walking speed and cook time (seconds) by level 0 to 6 ----------------------

WALK_SPEEDS = [2.3, 2.3, 2.9, 3.5, 4.2, 5.0, 6.0]
COOK_TIMES = [18.0, 18.0, 15.0, 12.5, 11.0, 10.0, 9.0]

def write_table(path, values):
    with open(path, "w") as f:
        f.write("\n".join(f"{v:g}" for v in values))

write_table(f"{ROOT}/tables/walk_speed.txt", WALK_SPEEDS)
write_table(f"{ROOT}/tables/cook_speed.txt", COOK_TIMES)

# ---- the restaurant ------------------------------------------------------------------------------

FOODS = [("Fry", (-4.5, 10.0)), ("Burger", (4.5, 10.0)), ("Pizza", (-4.5, 6.6)), ("Sushi", (4.5, 6.6))]
COUNTER_Z = 3.0

def points(name, coords, parent="", **extra):
    """A point pool object with its points as children; parent is the path of its parent."""
    path = f"{parent}/{name}" if parent else name
    kids = [obj(f"P{i}", p) for i, p in enumerate(coords)]
    pts = [{"TargetPosition": f"{path}/P{i}"} for i in range(len(coords))]
    return obj(name, (0, 0, 0), [{"type": "GetPointController", "fields": {"points": pts}}], kids, **extra)

def roster(key, template, spawn, levels=None):
    """A station's roster of staff levels, kept under key; levels seed a game with no save."""
    fields = {"myKey": key, "ground": 12, "referanceObje": {"template": template}, "referancePos": spawn}
    if levels:
        fields["startLevels"] = levels
    return {"type": "SaveAndLoad", "fields": fields}

# Each food's bench: fries in a fryer, burgers on a stove, pizza in an oven, sushi at a counter.
STATION_MODELS = {"Fry": "fryer", "Burger": "stove", "Pizza": "oven", "Sushi": "sushi_counter"}

# Each open station's drop pad: a floor patch in the row in front of the counter, just above the
# board, where a chef dragged up from the board reaches with a short move of the thumb. A drop on
# the pad is a drop on its station (the pad is the station's collider too, on its layer); the
# order from left to right follows the stations' places (the left ones left, the front ones
# inside).
DROP_PAD_Z = 1.5
DROP_PAD_SIZE = (2.6, 0.1, 1.6)
DROP_PAD_X = {"Fry": -4.8, "Pizza": -1.6, "Sushi": 1.6, "Burger": 4.8}

# The waiters' station has one too, in the restaurant view's near right corner, beside the exit.
WAITER_PAD_AT = (5.8, 0, -13.0)
WAITER_PAD_COLOR = (0.3, 0.55, 0.95, 1)

def drop_pad(tag, cx, cz, at=None, color=None):
    at = at or (DROP_PAD_X[tag] - cx, 0, DROP_PAD_Z - cz)
    return obj("Drop Pad", at, [
        shape("Box", (DROP_PAD_SIZE[0], 0.004, DROP_PAD_SIZE[2]), color or FOOD_COLORS[tag], (0, PATCH_Y, 0)),
        {"type": "BoxCollider", "fields": {"size": list(DROP_PAD_SIZE), "isTrigger": True}}],
        layer=STATION_LAYER)

def drop_pad_label(tag, station=None, panel="Canvas/Kitchen Panel", dark=True):
    station = station or f"{tag} Station"
    return obj(f"{station} Pad Label", None, [rect([0.5, 0.5], [0, 0], [240, 60]),
        {"type": "Text", "fields": {"text": tag, "fontSize": 40, "color": list(DARK if dark and tag != "Burger" else (1, 1, 1, 1))}},
        {"type": "ScreenAnchor", "fields": {"target": f"{station}/Drop Pad", "offset": [0, 0.05, 0], "view": panel}}])

def kitchen_station(tag, centre, active, name=None, counter_z=None, key=None, levels=None, marked=False):
    cx, cz = centre
    name = name or f"{tag} Station"
    COUNTER_Z = counter_z if counter_z is not None else globals()["COUNTER_Z"]
    benches = []
    for i, dx in enumerate((-1.0, 1.0)):
        bx = cx + dx
        bench_name = f"Bench {i + 1}"
        path = f"{name}/{bench_name}"
        benches.append(obj(bench_name, (dx, 0, 0.6), [
            {"type": "BenchController", "fields": {
                "referance": f"{name}/Menu",
                "lookAt": f"{path}/Top",
                "prop": f"{path}/Top/Prop",
                "_buildController": name,
                "tablePosition": f"{path}/To Counter",
                "dropPosition": f"{path}/Counter Drop",
                "areaPosition": f"{path}/Rest"}}],
            [obj("Top", (0, 0, 0.95), [model(STATION_MODELS[tag])],
                 [block((1.3, 0.9, 0.7), (0, 0.45, 0)), box_shadow((1.3, 0.7)),
                  obj("Prop", (0, 0.95, 0), [shape("Box" if tag != "Pizza" else "Cylinder", (0.35, 0.15, 0.35), FOOD_COLORS[tag])])]),
             # kitchen side of the counter, in front of this bench's column
             obj("To Counter", (0, 0, COUNTER_Z + 1.0 - (cz + 0.6))),
             obj("Counter Drop", (0, 1.0, COUNTER_Z - (cz + 0.6))),
             # where this bench's chef waits after serving: in its own column, so that the
             # chefs of neighbouring benches never meet on one spot
             obj("Rest", (0, 0, -1.4))],
            tag=tag))
    area = obj("Area", (0, 0, -0.8))
    floor = obj("Floor Area", (0, 0, 0.3), [shape("Box", (4.2, 0.004, 2.6), STATION_FLOOR, (0, PATCH_Y, 0))])
    arrow = obj("Arrow", (0, 0.05, 0.3), [shape("Box", (4.0, 0.04, 2.4), (0.3, 0.9, 0.4, 0.6))], active=False)
    full_arrow = obj("Full Arrow", (0, 0.05, 0.3), [shape("Box", (4.0, 0.04, 2.4), FULL_RED)], active=False)
    menu = obj("Menu", (0, 0, 0), tag=tag)
    pool = points("Idle Points", [(-0.7, 0, -0.8), (0.7, 0, -0.8)], name)
    station = {"points": f"{name}/Idle Points", "arrow": f"{name}/Arrow"}
    children = [floor, arrow, menu, area] + benches + [pool]
    if marked:  # a player's restaurant: a chef a bench, and a drop on a full station is refused
        station.update({"fullArrow": f"{name}/Full Arrow", "places": len(benches)})
        children.insert(2, full_arrow)
        children.append(drop_pad(tag, cx, cz))
    comps = [{"type": "BuildController", "fields": station},
             {"type": "BoxCollider", "fields": {"size": [4.2, 0.1, 2.6], "center": [0, 0, 0.3], "isTrigger": True}},
             roster(key or f"staff.{tag.lower()}", "Chef", f"{name}/Area", levels)]
    if marked:
        comps.append(station_marker(name, "kitchen", "Place a chef here", "Full: this chef goes back"))
    return obj(name, (cx, 0, cz), comps, children,
               layer=STATION_LAYER, active=active)

FULL_RED = (0.9, 0.25, 0.2, 0.6)

# A station's marker: a label pinned to the station in its view's panel (StationMarker on the
# station shows it while nobody works there, or while a staff member that the full station
# refuses hovers over it).
MARKER_OFFSET = {"kitchen": (0, 0.3, -0.3), "restaurant": (0, 0.3, -1.2)}

def marker_path(station, view):
    panel = "Canvas/Kitchen Panel" if view == "kitchen" else "Canvas/Restaurant Panel"
    return f"{panel}/{station} Marker"

def station_marker(station, view, empty_text, full_text):
    path = marker_path(station, view)
    return {"type": "StationMarker", "fields": {"station": station, "marker": path, "text": f"{path}/Tag/Text",
                                                "emptyText": empty_text, "fullText": full_text}}

def marker_ui(station, view):
    panel = "Canvas/Kitchen Panel" if view == "kitchen" else "Canvas/Restaurant Panel"
    tag = obj("Tag", None, [rect([0.5, 0.5], [0, 0], [460, 72]),
                            {"type": "Image", "fields": {"sprite": "round", "color": [0.1, 0.1, 0.15, 0.85], "raycastTarget": False}},
                            {"type": "ScreenAnchor", "fields": {"target": station, "offset": list(MARKER_OFFSET[view]), "view": panel}}],
              [label("Text", "", [450, 66], 36, color=GOLD)])
    return obj(f"{station} Marker", None, None, [tag], active=False)

def box_shadow(size):
    """A shadow under a box standing on the floor (size: its width and depth); one slab, as
    furniture stands still and a hard edge shows less there than under a moving agent."""
    w, d = size
    return obj("Shadow", (0, 0, 0), [shape("Box", (w + 0.25, 0.002, d + 0.25), (0, 0, 0, 0.2), (0, 0.035, 0))])

# Floor layers, each a thin slab with its own height so that no two faces share a plane: the
# floor's top at 0, the kitchen's tiles, the station and waiter patches, then shadows and marks.
KITCHEN_Y, PATCH_Y, MARK_Y = 0.008, 0.02, 0.028
KITCHEN_FLOOR = (0.45, 0.5, 0.56, 1)
STATION_FLOOR = (0.64, 0.55, 0.47, 1)
ENTRANCE_BLUE = (0.15, 0.45, 0.85, 1)
EXIT_ORANGE = (0.95, 0.6, 0.1, 1)

def arrow_mark(inward, color):
    """A flat arrow on a door mat: pointing into the room (+z) at the entrance, out at the exit."""
    sign = 1 if inward else -1
    return [obj("Arrow Left", (-0.15, MARK_Y, 0.08 * sign), [shape("Box", (0.12, 0.004, 0.45), color)], rotation=[0, 45 * sign, 0]),
            obj("Arrow Right", (0.15, MARK_Y, 0.08 * sign), [shape("Box", (0.12, 0.004, 0.45), color)], rotation=[0, -45 * sign, 0]),
            obj("Arrow Stem", (0, MARK_Y, -0.12 * sign), [shape("Box", (0.12, 0.004, 0.5), color)])]

def table(i, x, z, active):
    name = f"Table {i + 1}"
    return obj(name, (x, 0, z), [
        {"type": "TableController", "fields": {"addToList": True, "indicators": {
            "targetPos": f"{name}/Seat", "TargetRotation": [0, 180, 0],
            "platerPoint": f"{name}/Plate Spot", "directionPos": f"{name}/Service",
            "moneys": f"{name}/Money"}}}],
        [obj("Top", (0, 0, -1.05), [model("table")],
             [block((1.1, 0.78, 1.1), (0, 0.39, 0)),
          obj("Shadow", (0, 0, 0), [shape("Cylinder", (1.45, 0.002, 1.45), (0, 0, 0, 0.2), (0, 0.035, 0))])]),
         obj("Chair", (0, 0, 0.05), [model("chair")]),
         obj("Seat", (0, 0, 0)),
         obj("Plate Spot", (0, 0.8, -0.95)),
         obj("Service", (1.25, 0, -1.05)),
         obj("Money", (-0.3, 0.8, -0.8), [shape("Cylinder", (0.2, 0.08, 0.2), GOLD)], active=False)],
        active=active)

PLANTS = [(-8.4, -13.0), (-8.4, -6.0), (-8.4, 1.0), (-8.4, 8.0), (8.4, -13.0), (8.4, -6.0), (8.4, 1.0), (8.4, 8.0)]

TABLES = [(-4.2, -1.0), (0.2, -1.0), (-4.2, -4.2), (0.2, -4.2),
          (-4.2, -7.4), (0.2, -7.4), (-4.2, -10.6), (0.2, -10.6)]

# ---- the landscape arrangement: on a screen wider than tall the UI is laid out in a 1920 x 1080
# reference, where the board's panel and the view buttons stand in a column of SIDE pixels at the
# right and the rest (1080 wide, as a portrait screen) shows the view, with the top bar, the hints
# and the panels over it. Each element that moves carries its landscape place (LandscapeRect);
# the others keep their place in their parent. -------------------------------------------------
SIDE = 840
SIDE_PANEL_Y = 540      # the board panel's centre, from the bottom
SIDE_BUTTONS_Y = 120    # the view buttons' centre, from the bottom

def wide(anchor, pos, size):
    return {"type": "LandscapeRect", "fields": {"anchor": list(anchor), "anchoredPosition": list(pos), "size": list(size)}}

def over_view(pos, size, top=True):
    """The landscape place of an element anchored at the top (or middle) centre of a portrait
    screen: the same offset from the view part's top (or middle) centre."""
    return wide((0, 1 if top else 0.5), (1080 / 2 + pos[0], pos[1]), size)

def beside_panel(pos, size):
    """The landscape place of a point given from the bottom centre of a portrait screen, near
    the board's panel: the same offset from the panel's centre."""
    return wide((1, 0), (-SIDE / 2 + pos[0], SIDE_PANEL_Y + pos[1] - PANEL_MIDDLE), size)

def ui(board_keys="board"):
    def element(name, anchor, pos, size, comps, children=None, **extra):
        return obj(name, None, [{"type": "RectTransform", "fields": {"anchor": anchor, "anchoredPosition": pos, "size": size}}] + comps, children, **extra)
    safe = {"type": "SafeArea"}
    def image(color, sprite="", target=False):
        return {"type": "Image", "fields": {"color": list(color), "sprite": sprite, "raycastTarget": target}}
    def label(text, size, align="Center", color=(1, 1, 1, 1)):
        return {"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": align, "color": list(color)}}
    def click(path, component, action):
        return {"type": "Button", "fields": {"onClick": [{"target": {"object": path, "component": component}, "action": action}]}}
    # The bar is solid and framed, and reaches up behind a phone's notch; its icons, labels and
    # button stay inside the safe area below it.
    bar = element("Top Bar", [0.5, 1], [0, -80], [1080, 160], [image((0.16, 0.2, 0.3, 1), "panel"), {"type": "SafeArea", "fields": {"extendToEdge": True}},
                                                               over_view((0, -80), (1080, 160))])
    # Anchored to the top centre, so that on a wide window they stay on the bar, which is as wide
    # as a portrait screen.
    money_icon = element("Money Icon", [0.5, 1], [-450, -80], [90, 90], [image(GOLD, "coin"), safe, over_view((-450, -80), (90, 90))])
    money = element("Money", [0.5, 1], [-210, -80], [360, 110], [label("58", 72, "Left"), safe, over_view((-210, -80), (360, 110))])
    gem_icon = element("Gem Icon", [0.5, 1], [40, -80], [90, 90], [image((0.3, 0.9, 1.0, 1), "gem"), safe, over_view((40, -80), (90, 90))])
    gems = element("Gems", [0.5, 1], [250, -80], [300, 110], [label("20", 72, "Left"), safe, over_view((250, -80), (300, 110))])
    settings = element("Settings Button", [0.5, 1], [460, -80], [TOUCH, TOUCH], [
        image((0.92, 0.92, 0.95, 1), "gear", True), safe, over_view((460, -80), (TOUCH, TOUCH)),
        click("Canvas/Settings Button", "PanelSwitch", "Toggle"),
        {"type": "PanelSwitch", "fields": {"panel": "Canvas/Settings Panel"}}])
    # Larger text and vibration (which a desktop has not) start off.
    OFF_BY_DEFAULT = ("settings.largeText", "settings.haptics")
    def row(i, name, text, key):
        y = 230 - 150 * i
        path = f"Canvas/Settings Panel/{name}"
        return [element(f"{name} Label", [0.5, 0.5], [-110, y], [420, 100], [label(text, 56, "Left")]),
                element(name, [0.5, 0.5], [230, y], [170, TOUCH], [
                    image((0.2, 0.7, 0.35, 1), "toggle_on", True), click(path, "PreferenceToggle", "Flip"),
                    {"type": "PreferenceToggle", "fields": {"key": key, "defaultOn": key not in OFF_BY_DEFAULT}}])]
    panel_children = [element("Title", [0.5, 1], [0, -80], [700, 100], [label("Settings", 64)])]
    for i, (name, text, key) in enumerate((("Sound", "Sound", "settings.sound"), ("Music", "Music", "settings.music"),
                                           ("Larger Text", "Larger text", "settings.largeText"),
                                           ("Vibration", "Vibration", "settings.haptics"))):
        panel_children += row(i, name, text, key)
    panel_children.append(element("Close", [0.5, 0], [0, 95], [320, TOUCH], [
        image((0.3, 0.36, 0.5, 1), "panel", True), label("Close", 52),
        click("Canvas/Settings Button", "PanelSwitch", "Toggle")]))
    # The panel takes every press on it, so that nothing behind it is picked up meanwhile.
    panel = element("Settings Panel", [0.5, 0.5], [0, 100], [820, 900], [image((0.16, 0.2, 0.3, 0.97), "panel", True),
                                                                         over_view((0, -20), (820, 900), top=False)],
                    panel_children, active=False)
    return obj("Canvas", None, [{"type": "Canvas"}], [bar, money_icon, money, gem_icon, gems, settings, panel] + board_ui(board_keys))

# ---- the merge boards: a chefs' board in the kitchen view's panel, a waiters' board in the
# restaurant view's panel, each with its buy button; the envoy that carries placed staff back;
# the node that dragged icons hang under (last, so drawn over everything) --------------------------

BOARD_COLUMNS, BOARD_ROWS = 4, 3
CELL, CELL_STEP, ICON = 120, 130, 100

def ui_element(name, anchor, pos, size, comps, children=None, **extra):
    return obj(name, None, [{"type": "RectTransform", "fields": {"anchor": anchor, "anchoredPosition": pos, "size": size}}] + comps, children, **extra)

def level_text(size):
    return ui_element("Level", [0.5, 0.5], [0, 0], [size, size],
                      [{"type": "Text", "fields": {"text": "", "fontSize": 52, "color": list(DARK)}}])

# The icon pictures by level 0 to 6: a rounded tile in the level's colour (the staff's colours)
# with a picture of the staff member on it ("chef", "waiter"; "staff" for the carried icon,
# which may be either), and the level's number, which the window draws in a badge.
def icon_images(picture):
    images = [{"sprite": picture, "color": [round(c / 255, 3) for c in col[:3]] + [1]} for col in LEVEL_COLORS]
    images[0] = {"sprite": picture, "color": [0.6, 0.6, 0.6, 1]}
    return images

ICON_IMAGES = icon_images("staff")
STAFF_ICONS = {"Chef": icon_images("chef"), "Waiter": icon_images("waiter")}

def board_collider(near):
    return [{"type": "BoxCollider", "fields": {"isTrigger": True}},
            {"type": "BoardCollider", "fields": {"near": near}}]

def board_cell(panel_path, kind, index, x, y, template, keys):
    name = f"Cell {index + 1}"
    path = f"{panel_path}/{name}"
    icon_path = f"{path}/Icon"
    manager = {"object": icon_path, "component": "SlotManager"}
    icon = ui_element("Icon", [0.5, 0.5], [0, 0], [ICON, ICON], [
        {"type": "Image", "fields": {"sprite": STAFF_ICONS[template][1]["sprite"], "color": ICON_IMAGES[1]["color"]}},
        {"type": "FingerSelectable", "fields": {"onDeselect": [{"target": manager, "action": "DeSellected"}]}},
        {"type": "FingerDownDetector", "fields": {"onFingerDown": [{"target": manager, "action": "SellectedSlot"}]}},
        {"type": "SlotManager", "fields": {"chefPrefab": {"template": template}, "movingParent": "Canvas/Moving",
                                           "Sprites": STAFF_ICONS[template], "levelText": f"{icon_path}/Level",
                                           "layer": 1 << BOARD_LAYER}},
        {"type": "SlotSaveLink"}], [level_text(ICON)], tag="Icon", active=False)
    return ui_element(name, [0.5, 0.5], [x, y], [CELL, CELL], [
        {"type": "Image", "fields": {"sprite": "round", "color": [1, 1, 1, 0.25]}},
        {"type": "Slot"},
        {"type": "SlotSave", "fields": {"slotKey": f"{keys}.{kind}.{index + 1}", "cc": "Views"}}] + board_collider(10),
        [icon], tag="Slot", layer=BOARD_LAYER)

def board_contents(panel_path, kind, title, template, buy_label, keys):
    """A board's title, cells and buy button, centred in its view's panel."""
    path = panel_path
    cells = []
    for row in range(BOARD_ROWS):
        for col in range(BOARD_COLUMNS):
            x = (col - (BOARD_COLUMNS - 1) / 2) * CELL_STEP
            y = 175 - row * CELL_STEP
            cells.append(board_cell(path, kind, len(cells), x, y, template, keys))
    button_path = f"{path}/Buy"
    button = ui_element("Buy", [0.5, 0.5], [0, -225], [480, TOUCH], [
        {"type": "Image", "fields": {"sprite": "round", "color": [0.2, 0.62, 0.3, 1]}},
        {"type": "Button", "fields": {"onClick": [{"target": {"object": button_path, "component": "RightButton"}, "action": "GetAStafIcon"}]}},
        {"type": "RightButton", "fields": {"costText": f"{button_path}/Price", kind: True,
                                           "slots": [f"{path}/Cell {i + 1}/Icon" for i in range(len(cells))]}}], [
        ui_element("Label", [0, 0.5], [140, 0], [260, 90], [{"type": "Text", "fields": {"text": buy_label, "fontSize": 44, "alignment": "Left"}}]),
        ui_element("Coin", [1, 0.5], [-190, 0], [50, 50], [{"type": "Image", "fields": {"sprite": "circle", "color": list(GOLD), "raycastTarget": False}}]),
        ui_element("Price", [1, 0.5], [-80, 0], [150, 90], [{"type": "Text", "fields": {"text": "", "fontSize": 48, "alignment": "Left"}}])])
    heading = ui_element("Title", [0.5, 0.5], [0, 275], [500, 60], [{"type": "Text", "fields": {"text": title, "fontSize": 44}}])
    return [heading] + cells + [button]

BOARDS = {"kitchen": ("chef", "Chefs", "Chef", "Buy chef"), "restaurant": ("waiter", "Waiters", "Waiter", "Buy waiter")}

def board_ui(keys):
    """The envoy and the node that dragged icons hang under; the boards themselves are in the
    views' panels (views_ui). keys: the prefix of the cells' save keys."""
    envoy = ui_element("Envoy", [0.5, 0.5], [0, 0], [ICON, ICON], [
        {"type": "Image", "fields": {"sprite": "staff", "raycastTarget": False}},
        {"type": "EnvoyController", "fields": {"video": True, "layer": 1 << BOARD_LAYER, "sprites": ICON_IMAGES,
                                               "levelText": "Canvas/Envoy/Level",
                                               "staffTemplates": [{"template": "Chef"}, {"template": "Waiter"}]}}],
        [level_text(ICON)])
    moving = ui_element("Moving", [0.5, 0.5], [0, 0], [0, 0], [])
    return [envoy, moving]

# ---- the two views, the view buttons and the unlocks ----------------------------------------------
# Both views look down at 62 degrees with a field of view of 58 on a 9:16 screen. PCam keeps
# the world width of that screen on any other: taller screens widen the lens, wider ones keep
# the 9:16 height. Each view frames what works in it in the band of the screen between the top
# bar and the view's panel (the board goes there), from 9:16 to 9:21 portrait and on a landscape
# window (tests/onboarding/framing_test.cpp checks it on the scene).
VIEW_PITCH = 62
VIEW_FOV = 58
FOCUS = 20.0
TOP_BAR = 160          # reference pixels at the top: money and gems
VIEW_BUTTONS = 180     # reference pixels at the bottom: the two view buttons
PANEL_TOP = 800        # reference pixels from the bottom: the view's panel (the board) ends here
KITCHEN_VIEW = (0, 22.0, -9.5)
RESTAURANT_VIEW = (0.2, 26.25, -26.25)

def fit_width():
    """The world width at the focus distance that the 9:16 lens shows."""
    import math
    half_height = FOCUS * math.tan(math.radians(VIEW_FOV) / 2)
    return round(half_height / (0.5 * 1920 / 1080), 4), round(half_height, 4)

# On a landscape screen the view's work is framed in the middle of the height under the top bar,
# not in the band above a portrait board: the lens moves the picture down by the difference of
# the two bands' centres (both lenses keep the 9:16 height, so half-screen units match).
LANDSCAPE_SHIFT_Y = round(-TOP_BAR / 1080 - (PANEL_TOP - TOP_BAR) / 1920, 4)

def view_camera(name, position, priority):
    width, half_height = fit_width()
    return obj(name, position, [
        {"type": "VirtualCamera", "fields": {"priority": priority, "fieldOfView": VIEW_FOV}},
        {"type": "PCam", "fields": {"sceneWidth": width, "focusDistance": FOCUS, "minHalfHeight": half_height, "sidePanel": SIDE,
                                    "landscapeShiftY": LANDSCAPE_SHIFT_Y}}],
        rotation=[VIEW_PITCH, 0, 0])

def rect(anchor, pos, size):
    return {"type": "RectTransform", "fields": {"anchor": anchor, "anchoredPosition": pos, "size": size}}

def label(name, text, size, font, pos=(0, 0), anchor=(0.5, 0.5), color=None, align="Center"):
    fields = {"text": text, "fontSize": font, "alignment": align}
    if color: fields["color"] = list(color)
    return obj(name, None, [rect(list(anchor), list(pos), list(size)), {"type": "Text", "fields": fields}])

def button(name, anchor, pos, size, color, actions, children):
    return obj(name, None, [rect(anchor, pos, size), {"type": "Image", "fields": {"color": list(color), "sprite": "round"}},
                            {"type": "Button", "fields": {"onClick": actions}}], children)

def action(path, component, name):
    return {"target": {"object": path, "component": component}, "action": name}

GEM_COLOR = (0.3, 0.9, 1.0, 1)
GREY = (0.55, 0.55, 0.58, 0.45)

# What each locked slot unlocks: slot name, the object it shows, its kind, its outline and the
# point its button stands on (in the slot's own space).
def station_outline():
    return [shape("Box", (4.2, 0.03, 2.6), GREY, (0, 0.02, 0.3)),
            shape("Box", (1.3, 0.9, 0.7), GREY, (-1.0, 0.45, 1.55)),
            shape("Box", (1.3, 0.9, 0.7), GREY, (1.0, 0.45, 1.55))]

def table_outline():
    return [shape("Cylinder", (1.2, 0.78, 1.2), GREY, (0, 0.39, -1.05)),
            shape("Box", (0.5, 0.45, 0.5), GREY, (0, 0.22, 0.05))]

def locked_slots():
    slots = []
    for tag, centre in FOODS:
        slots.append({"name": f"{tag} Slot", "unlocks": f"{tag} Station", "kind": tag.lower(),
                      "at": (centre[0], 0, centre[1]), "outline": station_outline(),
                      "button": (0, 1.0, 0.3), "title": f"{tag} Station", "view": "kitchen"})
    for i, (x, z) in enumerate(TABLES):
        if i < 4:
            continue
        slots.append({"name": f"Table {i + 1} Slot", "unlocks": f"Table {i + 1}", "kind": "table",
                      "at": (x, 0, z), "outline": table_outline(), "button": (0, 1.0, -0.6),
                      "title": f"Table {i + 1}", "view": "restaurant"})
    return slots

def purchase_panel(slot):
    """The slot's purchase panel, under the purchase canvas: what it unlocks, its gem price, buy
    and close."""
    path = f"Purchase Canvas/{slot['name']} Panel"
    slot_path = slot["name"]
    return obj(f"{slot['name']} Panel", None, [
        rect([0.5, 0.5], [0, 260], [820, 620]), over_view((0, -40), (820, 620), top=False),
        {"type": "Image", "fields": {"color": [0.12, 0.13, 0.18, 0.94]}},
        {"type": "ClosePanel", "fields": {"panels": [path]}}], [
        label("Title", f"Unlock {slot['title']}", [760, 90], 56, (0, 220)),
        obj("Gem Icon", None, [rect([0.5, 0.5], [-90, 90], [70, 70]),
                               {"type": "Image", "fields": {"sprite": "gem", "color": list(GEM_COLOR), "raycastTarget": False}}]),
        label("Price", "0", [220, 90], 72, (60, 90), align="Left"),
        label("Fee", "", [760, 50], 34, (0, 25)),
        button("Buy", [0.5, 0.5], [0, -85], [440, 140], (0.25, 0.7, 0.35, 1),
               [action(slot_path, "BuySlot", "Sellected")], [label("Text", "Unlock", [400, 110], 56)]),
        button("Close", [0.5, 0.5], [0, -230], [320, TOUCH], (0.4, 0.4, 0.45, 1),
               [action(path, "ClosePanel", "ClosePanelAllPanel")], [label("Text", "Close", [280, 80], 44)])],
        active=False)

def view_panel_of(slot):
    return "Canvas/Kitchen Panel" if slot["view"] == "kitchen" else "Canvas/Restaurant Panel"

def unlock_button(slot):
    """The slot's unlock button, in its view's panel (so it shows in that view only), standing
    on the slot's place and hidden with the slot once bought."""
    name = slot["name"]
    width = 250 if slot["view"] == "kitchen" else 200  # the tables stand closer together
    unlock = button(f"{name} Unlock", [0.5, 0.5], [0, 0], [width, TOUCH], (0.16, 0.18, 0.26, 0.92),
                    [action(name, "BuySlot", "Sellected")], [
                        label("Caption", slot["title"], [width - 10, 40], 30, (0, 28)),
                        obj("Gem Icon", None, [rect([0.5, 0.5], [-50, -22], [40, 40]),
                                               {"type": "Image", "fields": {"sprite": "gem", "color": list(GEM_COLOR), "raycastTarget": False}}]),
                        label("Price", "0", [120, 56], 46, (45, -22), align="Left")])
    unlock["components"].append({"type": "ScreenAnchor", "fields": {"target": name, "offset": list(slot["button"])}})
    return unlock

def slot_object(slot, all_panels):
    """The locked slot in the world: a greyed outline of what it unlocks, standing where that
    will stand."""
    name = slot["name"]
    panel = f"Purchase Canvas/{name} Panel"
    others = [p for p in all_panels if p != panel]
    fields = {"key": f"slot.{name.lower().replace(' ', '.')}", "obje": slot["unlocks"], "buyPanel": panel,
              "panels": others, slot["kind"]: True, "gemCostText": f"{panel}/Price",
              "priceTag": f"{view_panel_of(slot)}/{name} Unlock/Price", "feeText": f"{panel}/Fee"}
    return obj(name, slot["at"], slot["outline"] + [{"type": "BuySlot", "fields": fields}])

def views_ui(slots, board_keys):
    """The view buttons, the views' panels (each holds its view's board and unlock buttons) and
    the purchase panels."""
    panels = [f"Purchase Canvas/{s['name']} Panel" for s in slots]
    def panel(name, shown, view):
        buttons = [unlock_button(s) for s in slots if s["view"] == view]
        stations = [f"{tag} Station" for tag, _ in FOODS] if view == "kitchen" else ["Waiter Station"]
        buttons += [marker_ui(station, view) for station in stations]
        if view == "kitchen":
            buttons += [drop_pad_label(tag) for tag, _ in FOODS]
        else:
            buttons.append(drop_pad_label("Waiters", "Waiter Station", "Canvas/Restaurant Panel", dark=False))
        board = board_contents(f"Canvas/{name}", *BOARDS[view], board_keys)
        return obj(name, None, [rect([0.5, 0], [0, VIEW_BUTTONS + (PANEL_TOP - VIEW_BUTTONS) / 2], [1080, PANEL_TOP - VIEW_BUTTONS]),
                                wide((1, 0), (-SIDE / 2, SIDE_PANEL_Y), (SIDE, PANEL_TOP - VIEW_BUTTONS)),
                                {"type": "Image", "fields": {"sprite": "round", "color": [0.1, 0.1, 0.15, 0.9]}}] + board_collider(30),
                   board + buttons, active=shown, tag="Panel", layer=BOARD_LAYER)
    kitchen = button("Kitchen", [0.5, 0], [-270, VIEW_BUTTONS / 2], [500, 150], (0.95, 0.6, 0.2, 1),
                     [action("Views", "CamController", "ChangeKit"), action("Views/To Kitchen", "ClosePanel", "ClosePanelAllPanel"),
                      action("Views/To Kitchen", "ShowPanels", "ShowAllPanels")],
                     [label("Text", "Kitchen", [460, 120], 60)])
    kitchen["components"].append(wide((1, 0), (-SIDE * 3 / 4, SIDE_BUTTONS_Y), (SIDE / 2 - 40, 150)))
    dining = button("Restaurant", [0.5, 0], [270, VIEW_BUTTONS / 2], [500, 150], (0.3, 0.55, 0.95, 1),
                    [action("Views", "CamController", "ChangeRes"), action("Views/To Restaurant", "ClosePanel", "ClosePanelAllPanel"),
                     action("Views/To Restaurant", "ShowPanels", "ShowAllPanels")],
                    [label("Text", "Restaurant", [460, 120], 60)])
    dining["components"].append(wide((1, 0), (-SIDE / 4, SIDE_BUTTONS_Y), (SIDE / 2 - 40, 150)))
    ui = [panel("Kitchen Panel", True, "kitchen"), panel("Restaurant Panel", False, "restaurant"), kitchen, dining]
    controls = obj("Views", None, [{"type": "CamController", "fields": {"kitCam": "Kitchen View", "resCam": "Restaurant View"}}], [
        obj("To Kitchen", None, [{"type": "ClosePanel", "fields": {"panels": ["Canvas/Restaurant Panel"] + panels}},
                                 {"type": "ShowPanels", "fields": {"panels": ["Canvas/Kitchen Panel"]}}]),
        obj("To Restaurant", None, [{"type": "ClosePanel", "fields": {"panels": ["Canvas/Kitchen Panel"] + panels}},
                                    {"type": "ShowPanels", "fields": {"panels": ["Canvas/Restaurant Panel"]}}])])
    purchases = obj("Purchase Canvas", None, [{"type": "Canvas", "fields": {"sortingOrder": 5}}, {"type": "BuyCanvas"}],
                    [purchase_panel(s) for s in slots])
    return ui, controls, purchases

# ---- the tutorial's hints ------------------------------------------------------------------------
# A new game of the restaurant starts the tutorial at step 0; the demo, with everything open, has
# none. The board objects it watches: the first chef bought shows the kitchen board's first
# icon (merge1, merge2), a second one lands in the second cell (slot1; slot2 the third, where
# the first chef may have been moved meanwhile), the first waiter bought shows the restaurant
# board's first icon (merge3).
#
# A new game has no station open: the tutorial's first purchase is the fry station, where its
# chef goes, so that every food that customers can order has a cook (a station open without a
# chef would have its orders wait for ever, and with them the one waiter that carries them).
# Its two purchases (the fry station at step 0, a table at step 9) come before any waiter can
# earn a gem, so the first fry station and the first table are priced 0 in the balancing
# tables: each takes only the tutorial's fee of 10, and the 20 gems that a new game starts with
# pay for both. The chefs and the waiter that it asks for (12 + 16 + 25) fit in the starting 58.
TUTORIAL_STEP = 0
TUTORIAL_BOARD = {"merge1": "Canvas/Kitchen Panel/Cell 1/Icon", "merge2": "Canvas/Kitchen Panel/Cell 1/Icon",
                  "slot1": {"object": "Canvas/Kitchen Panel/Cell 2", "component": "Slot"},
                  "slot2": {"object": "Canvas/Kitchen Panel/Cell 3", "component": "Slot"},
                  "merge3": "Canvas/Restaurant Panel/Cell 1/Icon"}

# Where the boards' controls stand on the reference screen, from the panel's layout (board_contents,
# views_ui): beside the buy button, and beside the first cell, left of it. The chefs' buy hand
# stands left of the button, over the kitchen's own view button, the waiters' right of it, over
# the restaurant's, so that neither seems to point at the other view's button.
PANEL_MIDDLE = VIEW_BUTTONS + (PANEL_TOP - VIEW_BUTTONS) / 2
BUY_AT = (240 + 100, PANEL_MIDDLE - 225)
CHEF_BUY_AT = (-BUY_AT[0], BUY_AT[1])
CELLS_AT = (-1.5 * CELL_STEP - CELL / 2 - 90, PANEL_MIDDLE + 175)
# The Restaurant button's tag stands on the button's upper right corner: on the control it points
# at and clear of the buy button above (its lower edge 210 from the bottom, its right edge at x
# 240), which a tap on the tag would otherwise reach.
RESTAURANT_TAG_AT = (400, VIEW_BUTTONS - 15)
# On a landscape screen likewise, on the Restaurant button's upper right, inside it.
RESTAURANT_TAG_WIDE = wide((1, 0), (-SIDE / 4 + 100, SIDE_BUTTONS_Y + 75), (150, 80))

def hint_text(name, text):
    """A hint's text, under the top bar: inside the safe area like the bar's labels, so that on a
    tall phone it moves down with them."""
    return obj(name, None, [rect([0.5, 1], [0, -TOP_BAR - 90], [1000, 150]), {"type": "SafeArea"},
                            over_view((0, -TOP_BAR - 90), (1000, 150)),
                            {"type": "Image", "fields": {"color": [0.1, 0.1, 0.15, 0.85], "raycastTarget": False}},
                            {"type": "Text", "fields": {"text": text, "fontSize": 44}}])

def hand(name, shown=True, anchor=None, at=(0.5, 0), pos=(0, 0), word="TAP", landscape=None):
    """A pointing hand: a bright tag that says what to do where, on a world point (anchor: target
    path, offset and the panel of the view the point is seen in) or at a place of the screen.
    A pinned tag shows and hides itself with its point, so the tutorial shows and hides the
    hand's own object around it. A tag at a place of the screen stands, on a landscape screen,
    at `landscape` (a LandscapeRect), else at the same place beside the board's panel."""
    comps = [rect(list(at), list(pos), [150, 80]),
             {"type": "Image", "fields": {"color": list(GOLD), "raycastTarget": False}}]
    tag = [label("Text", word, [140, 70], 44, color=DARK)]
    if not anchor:
        comps.append(landscape or beside_panel(pos, (150, 80)))
        return obj(name, None, comps, tag, active=shown)
    comps.append({"type": "ScreenAnchor", "fields": {"target": anchor[0], "offset": list(anchor[1]),
                                                      "view": anchor[2]}})
    return obj(name, None, None, [obj("Tag", None, comps, tag)], active=shown)

def cells_of(panel):
    return [f"{panel}/Cell {i + 1}" for i in range(BOARD_ROWS * BOARD_COLUMNS)]

def unlock_controls(slot, panel):
    """What answers while a hint asks for a slot's unlock: the slot, its button and its panel."""
    return [slot, f"{panel}/{slot} Unlock", f"Purchase Canvas/{slot} Panel"]

# While the tutorial runs, only what the shown hint asks for answers a press (TutorialGate): each
# group names its controls, so that a stray tap cannot buy a chef that the waiter's money pays
# for, nor leave the view that the step needs. The settings answer throughout.
TUTORIAL_ALWAYS = ["Canvas/Settings Button", "Canvas/Settings Panel"]

def tutorial():
    base = "Tutorial/Hints"
    def group(name, text, *hands, shown=False, controls=()):
        comps = [{"type": "HintControls", "fields": {"controls": list(controls)}}] if controls else None
        return obj(name, None, comps, [hint_text("Text", text)] + list(hands), active=shown)
    # The chefs' step is two hints in one group: buying the second chef (hend1), then merging and
    # placing (hend2, with the board's hand that shows once a second chef is there).
    kitchen, dining = "Canvas/Kitchen Panel", "Canvas/Restaurant Panel"
    chefs = obj("Step Chefs", None, None, [
        group("Buy Second", "Buy a second chef: tap Buy chef again.",
              hand("Hand", pos=CHEF_BUY_AT), shown=True, controls=[f"{kitchen}/Buy"]),
        group("Merge And Place", "Drag one chef onto the other to merge them, then drag your chef onto the Fry Station.",
              hand("Hand", anchor=("Fry Station", (0, 1.5, 0.3), kitchen), word="DROP"),
              controls=cells_of(kitchen)),
        hand("Hand Board", shown=False, pos=CELLS_AT, word="DRAG")], active=False)
    hints = [
        group("Step Unlock", "Open your first kitchen: tap the Fry Station, then Unlock.",
              hand("Hand", anchor=("Fry Slot", (0, 3.4, 0.3), kitchen)),
              controls=unlock_controls("Fry Slot", kitchen)),
        group("Step Buy", "Buy a chef: tap Buy chef.", hand("Hand", pos=CHEF_BUY_AT), controls=[f"{kitchen}/Buy"]),
        chefs,
        group("Step Restaurant", "Now open the restaurant: tap Restaurant.",
              hand("Hand", at=(0.5, 0), pos=RESTAURANT_TAG_AT, landscape=RESTAURANT_TAG_WIDE), controls=["Canvas/Restaurant"]),
        group("Step Table", "Unlock Table 5 for more guests: tap its button, then Unlock.",
              hand("Hand", anchor=("Table 5 Slot", (0, 3.2, -0.6), dining)),
              controls=unlock_controls("Table 5 Slot", dining)),
        group("Step Waiter", "Buy a waiter: tap Buy waiter.", hand("Hand", pos=BUY_AT), controls=[f"{dining}/Buy"]),
        group("Step Place Waiter", "Drag your waiter onto the waiters' station to serve the guests.",
              hand("Hand Board", pos=CELLS_AT, word="DRAG"),
              hand("Hand", anchor=("Waiter Station", (0, 1.5, 0), dining), word="DROP"),
              controls=cells_of(dining) + [f"{dining}/Buy"]),  # a waiter to place, should none be left
    ]
    fields = {"tutorialCount": TUTORIAL_STEP,
              "set1": [f"{base}/Step Unlock"], "set2": [f"{base}/Step Buy"], "set4": [f"{base}/Step Chefs"],
              "set5": f"{base}/Step Chefs/Hand Board", "set6": f"{base}/Step Restaurant", "set7": [f"{base}/Step Table"],
              "set8": f"{base}/Step Waiter", "set10": f"{base}/Step Place Waiter",
              "hend1": f"{base}/Step Chefs/Buy Second", "hend2": f"{base}/Step Chefs/Merge And Place",
              "bc": "Fry Station", "_cc": "Views",
              "resPanel": "Canvas/Restaurant Panel", "kitPAnel": "Canvas/Kitchen Panel"}
    fields.update(TUTORIAL_BOARD)
    return obj("Tutorial", None, [{"type": "Tutorial", "fields": fields},
                                  {"type": "TutorialGate", "fields": {"always": TUTORIAL_ALWAYS}}],
               [obj("Hints", None, [{"type": "Canvas", "fields": {"sortingOrder": 4}}], hints)])

GOAL_BAR = 600

def next_goal_ui():
    """The next goal's line under the top bar, where the tutorial's hints stood: its text and a
    bar of the gems towards the next unlock (the fill grows from the bar's left end)."""
    path = "Canvas/Next Goal"
    bar = obj("Bar", None, [rect([0.5, 0.5], [0, -42], [GOAL_BAR, 26]),
                            {"type": "Image", "fields": {"sprite": "round", "color": [0.25, 0.27, 0.35, 1], "raycastTarget": False}}],
              [obj("Fill", None, [rect([0, 0.5], [0, 0], [0, 26]),
                                  {"type": "Image", "fields": {"sprite": "round", "color": list(GEM_COLOR), "raycastTarget": False}}])])
    return obj("Next Goal", None, [rect([0.5, 1], [0, -TOP_BAR - 75], [1000, 130]), {"type": "SafeArea"},
                                   over_view((0, -TOP_BAR - 75), (1000, 130)),
                                   {"type": "Image", "fields": {"color": [0.1, 0.1, 0.15, 0.85], "raycastTarget": False}}],
               [label("Text", "", [980, 70], 44, (0, 22)), bar], active=False)

def next_goal(tutorial_path):
    path = "Canvas/Next Goal"
    fields = {"panel": path, "text": f"{path}/Text", "barBack": f"{path}/Bar", "bar": f"{path}/Bar/Fill",
              "barWidth": GOAL_BAR, "counter": "TablePoints"}
    if tutorial_path:
        fields["tutorial"] = tutorial_path
    return obj("Goals", None, [{"type": "NextGoal", "fields": fields}])

def service_objects(customer_time):
    """The dispatcher, the customers' spawner (one every customer_time seconds) and the balancing
    tables: the same in every restaurant scene."""
    return [obj("TableManager", None, [{"type": "TableManager", "fields": {
                "paymentPoint": "Cashier", "waiterWaitPoint": "Wait Point", "tablePos": "Entrance"}}]),
            obj("Customers", None, [{"type": "CrowdedManager", "fields": {
                "customerTime": customer_time,
                "customerPrefab": [{"template": name} for name, _ in CUSTOMER_LOOKS],
                "spawnPos": "Entrance", "exitPosition": "Exit"}}]),
            obj("Balancing", None, [{"type": "AI_Data", "fields": {
                "cookSpeed_Txt": "tables/cook_speed.txt", "walkSpeed_Txt": "tables/walk_speed.txt",
                "chefCost_Txt": "tables/chef_cost.txt", "waiterCost_Txt": "tables/waiter_cost.txt",
                "fry_Txt": "tables/fry_cost.txt", "burger_Txt": "tables/burger_cost.txt",
                "pizza_Txt": "tables/pizza_cost.txt", "sushi_Txt": "tables/sushi_cost.txt",
                "table_Txt": "tables/table_cost.txt"}}])]

WAITER_PLACES = [(x, 0, z) for z in (1.6, 0.0, -1.6) for x in (-0.55, 0.55)]

def restaurant(all_open, staff=None, customer_time=1.5, keys="staff", waiter_places=WAITER_PLACES):
    """keys: the prefix of the stations' roster keys, so that two scenes never share a roster."""
    staff = staff or {}
    objects = []
    objects.append(obj("Main Camera", (0, 26, -17), [{"type": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": [0.55, 0.75, 0.85, 1]}}],
                       tag="MainCamera", rotation=[62, 0, 0]))
    # the views drive the main camera: the kitchen first
    objects.append(view_camera("Kitchen View", KITCHEN_VIEW, 10))
    objects.append(view_camera("Restaurant View", RESTAURANT_VIEW, 1))
    objects.append(obj("Navigation", None, [{"type": "NavMeshSettings", "fields": {"agentRadius": 0.3, "cellSize": 0.15, "cellHeight": 0.05}}]))
    objects.append(obj("Floor", (0, -0.1, -1), [
        # the planks from the entrance to the counter; the kitchen's tiles lie beyond
        model("floor_wood", (0, 0.1, -5.0)),
        {"type": "BoxCollider", "fields": {"size": [16, 0.2, 30]}},
        {"type": "NavMeshFloor"}]))
    objects.append(obj("Kitchen Floor", (0, KITCHEN_Y, 8.5), [model("floor_tiles")]))
    objects.append(obj("Walls", None, None, [
        obj("Back Wall", (0, 0, 13.8), [model("wall_back")]),
        obj("Left Wall", (-7.8, 0, -1), [model("wall_side")]),
        obj("Right Wall", (7.8, 0, -1), [model("wall_side")])]))
    # plants along the outside of the side walls, where nobody walks
    objects.append(obj("Plants", None, None, [
        obj(f"Plant {i + 1}", (x, 0, z), [model("plant")]) for i, (x, z) in enumerate(PLANTS)]))
    objects.append(obj("Counter", (0, 0, COUNTER_Z), [model("counter")],
                       [block((10.5, 1.0, 0.8), (0, 0.5, 0))]))
    objects.append(points("TablePoints", [(x * 1.25, 1.02, COUNTER_Z) for x in range(-4, 5)]))
    objects.append(points("Points", [(x, 0, COUNTER_Z - 1.0) for x in (-3.0, -1.0, 1.0, 3.0)]))
    objects.append(points("W8Points_Waiter", [(6.2, 0, -1.0), (6.2, 0, -4.0), (3.0, 0, -12.0)]))
    for tag, centre in FOODS:
        objects.append(kitchen_station(tag, centre, all_open,
                                       key=f"{keys}.{tag.lower()}", levels=staff.get(tag), marked=True))
    # the waiters' station
    wx, wz = 5.6, -4.5
    objects.append(obj("Waiter Station", (wx, 0, wz), [
        {"type": "BuildController", "fields": {"isWaiterBuild": True, "points": "Waiter Station/Waiting Points", "arrow": "Waiter Station/Arrow"}},
        {"type": "BoxCollider", "fields": {"size": [2.4, 0.1, 5.0], "isTrigger": True}},
        roster(f"{keys}.waiters", "Waiter", "Waiter Station/Staff Spawn", staff.get("Waiter")),
        # the waiters' station takes any number of waiters: it is never full
        station_marker("Waiter Station", "restaurant", "Place a waiter here", "")],
        [obj("Floor Area", (0, 0, 0), [shape("Box", (2.4, 0.004, 5.0), (0.62, 0.7, 0.8, 1), (0, PATCH_Y, 0))]),
         obj("Staff Spawn", (0, 0, 0)),
         drop_pad("Waiters", wx, wz, (WAITER_PAD_AT[0] - wx, 0, WAITER_PAD_AT[2] - wz), WAITER_PAD_COLOR),
         obj("Arrow", (0, 0.05, 0), [shape("Box", (2.2, 0.04, 4.8), (0.3, 0.9, 0.4, 0.6))], active=False),
         # six places in two columns: the dining room's eight tables keep six waiters at work
         points("Waiting Points", waiter_places, "Waiter Station")],
        layer=STATION_LAYER))
    objects.append(obj("Cashier", (5.6, 0, -9.6), None, [
        obj("Desk", (1.0, 0, 0), [model("cashier_desk")],
            [block((0.9, 1.1, 1.6), (0, 0.55, 0)), box_shadow((0.9, 1.6))])]))
    objects.append(obj("Wait Point", (4.4, 0, -2.0)))
    # Entrance and exit differ by colour (blue and orange, apart for the common colour-vision
    # deficiencies) and by their arrows: in at the entrance, out at the exit.
    objects.append(obj("Entrance", (-5.8, 0, -14.2), [shape("Box", (1.6, 0.004, 1.0), ENTRANCE_BLUE, (0, PATCH_Y, 0))],
                       arrow_mark(True, WHITE) + [obj("Door", (0, 0, -0.4), [model("door_frame", color=ENTRANCE_BLUE)])]))
    objects.append(obj("Exit", (3.4, 0, -14.2), [shape("Box", (1.6, 0.004, 1.0), EXIT_ORANGE, (0, PATCH_Y, 0))],
                       arrow_mark(False, DARK) + [obj("Door", (0, 0, -0.4), [model("door_frame", color=EXIT_ORANGE)])]))
    for i, (x, z) in enumerate(TABLES):
        objects.append(table(i, x, z, all_open or i < 4))
    objects += service_objects(customer_time)
    board_keys = "board" if keys == "staff" else keys.replace("staff", "board")
    slots = [] if all_open else locked_slots()
    view_ui, controls, purchases = views_ui(slots, board_keys)
    canvas = ui(board_keys)
    # the views' panels and buttons under the settings and over the top bar's labels; dragged
    # icons (the last children) over everything
    hud = canvas["children"]
    settings_at = next(i for i, c in enumerate(hud) if c["name"] == "Settings Button")
    hud[settings_at:settings_at] = view_ui
    if not all_open:
        hud.insert(settings_at, next_goal_ui())
    objects.append(canvas)
    objects.append(controls)
    objects.append(purchases)
    all_panels = [f"Purchase Canvas/{s['name']} Panel" for s in slots]
    for slot in slots:
        objects.append(slot_object(slot, all_panels))
    if not all_open:
        objects.append(tutorial())
        objects.append(next_goal("Tutorial"))
        controls["components"][0]["fields"]["tut"] = "Tutorial"
    objects.append(obj("Wallet", None, [{"type": "GameData", "fields": {"moneyText": "Canvas/Money", "gemText": "Canvas/Gems"}}]))
    return {"objects": objects}

write(f"{ROOT}/scenes/restaurant.json", restaurant(False),
      "The restaurant: a kitchen of four food stations (two benches each) behind the counter, and\n"
      "the dining room with its tables, the waiters' station, the cashier, the entrance and the exit.\n"
      "Four tables are open from the start; the stations and the other tables wait to be unlocked\n"
      "(the tutorial's first step unlocks the fry station).")
write(f"{ROOT}/scenes/restaurant_demo.json",
      restaurant(True, {"Fry": [1, 3], "Burger": [2, 4], "Pizza": [3, 5], "Sushi": [4, 6],
                        "Waiter": [1, 2, 4, 6]}, customer_time=3.0, keys="demo.staff",
                 waiter_places=[(0, 0, 1.8 - 1.2 * i) for i in range(4)]),
      "The restaurant with every station and table open and staff of a few levels at each\n"
      "station from the start.")
write(f"{ROOT}/scenes/startup.json", {"objects": [
    obj("Main Camera", (0, 0, -10), [{"type": "Camera", "fields": {"backgroundColor": [0.55, 0.75, 0.85, 1]}}], tag="MainCamera"),
    obj("Events", None, [{"type": "ZelvoEvent"}]),
    obj("Canvas", None, [{"type": "Canvas"}], [
        obj("Title", None, [{"type": "RectTransform", "fields": {"size": [900, 160]}},
                            {"type": "Text", "fields": {"text": "Idle Restaurant", "fontSize": 96}}])])]},
    "The start-up scene: sets up the analytics clients and loads the restaurant (build index 1).")


# ---- the stress scene for benchmarks: 100 tables, 60 chefs and 40 waiters -------------------------

def stress():
    objects = [
        obj("Navigation", None, [{"type": "NavMeshSettings", "fields": {"agentRadius": 0.3, "cellSize": 0.2, "cellHeight": 0.05}}]),
        obj("Floor", (0, -0.1, 0), [{"type": "BoxCollider", "fields": {"size": [44, 0.2, 64]}}, {"type": "NavMeshFloor"}]),
    ]
    counter_z = 10.0
    objects.append(obj("Counter", (0, 0, counter_z), None, [block((36, 1.0, 0.8), (0, 0.5, 0))]))
    objects.append(points("TablePoints", [(x * 1.2, 1.02, counter_z) for x in range(-14, 15)]))
    objects.append(points("Points", [(x * 1.6, 0, counter_z - 1.0) for x in range(-10, 11)]))
    objects.append(points("W8Points_Waiter", [(19.0, 0, z) for z in (-20.0, -5.0, 5.0)]))
    foods = ["Fry", "Burger", "Pizza", "Sushi"]
    for i in range(12):
        tag = foods[i % 4]
        x = -16.5 + 3.0 * i
        name = f"{tag} Station {i // 4 + 1}"
        objects.append(kitchen_station(tag, (x, 14.0 + 4.0 * (i % 2)), True, name, counter_z,
                                       key=f"stress.staff.{tag.lower()}.{i // 4 + 1}",
                                       levels=[1 + (j + i) % 6 for j in range(5)]))
    objects.append(obj("Waiter Station", (19.0, 0, -8.0), [
        {"type": "BuildController", "fields": {"isWaiterBuild": True, "points": "Waiter Station/Waiting Points"}},
        {"type": "BoxCollider", "fields": {"size": [3, 0.1, 24], "isTrigger": True}},
        roster("stress.staff.waiters", "Waiter", "Waiter Station", [1 + j % 6 for j in range(40)])],
        [points("Waiting Points", [(0, 0, 11.0 - 0.6 * i) for i in range(40)], "Waiter Station")],
        layer=STATION_LAYER))
    objects.append(obj("Cashier", (19.0, 0, 6.0)))
    objects.append(obj("Wait Point", (16.0, 0, 0.0)))
    objects.append(obj("Entrance", (-18.0, 0, -30.0)))
    objects.append(obj("Exit", (16.0, 0, -30.0)))
    for i in range(100):
        x = -15.5 + 3.2 * (i % 10)
        z = 6.0 - 3.3 * (i // 10)
        objects.append(table(i, x, z, True))
    objects += service_objects(0.5)
    objects.append(obj("Wallet", None, [{"type": "GameData"}]))
    return {"objects": objects}

if len(sys.argv) > 2:
    write(f"{sys.argv[2]}/restaurant_stress.json", stress(),
          "A stress scene for the benchmarks: 100 tables, 12 kitchen stations with 60 chefs, 40 waiters\n"
          "and a customer every half second. Templates and tables come from content/.")


# ---- scaled restaurants for benchmarks: the demo's tables and staff times 1, 2, 4, 8 and 16 -------

DEMO_STAFF = {"Fry": [1, 3], "Burger": [2, 4], "Pizza": [3, 5], "Sushi": [4, 6], "Waiter": [1, 2, 4, 6]}

def scaled(k):
    """k copies of the demo's dining room and kitchen side by side along x, sharing one counter
    row of point pools, one dispatcher, cashier, entrance and exit; a customer k times as often."""
    width = 16.0
    offsets = [width * b - width * (k - 1) / 2 for b in range(k)]
    objects = [
        obj("Navigation", None, [{"type": "NavMeshSettings", "fields": {"agentRadius": 0.3, "cellSize": 0.15, "cellHeight": 0.05}}]),
        obj("Floor", (0, -0.1, -1), [{"type": "BoxCollider", "fields": {"size": [width * k, 0.2, 30]}}, {"type": "NavMeshFloor"}]),
    ]
    table_points, counter_points, patrol = [], [], []
    for b, ox in enumerate(offsets):
        objects.append(obj(f"Counter {b + 1}", (ox, 0, COUNTER_Z), None, [block((10.5, 1.0, 0.8), (0, 0.5, 0))]))
        table_points += [(ox + x * 1.25, 1.02, COUNTER_Z) for x in range(-4, 5)]
        counter_points += [(ox + x, 0, COUNTER_Z - 1.0) for x in (-3.0, -1.0, 1.0, 3.0)]
        patrol += [(ox + 6.2, 0, -1.0), (ox + 6.2, 0, -4.0), (ox + 3.0, 0, -12.0)]
        for tag, (cx, cz) in FOODS:
            objects.append(kitchen_station(tag, (ox + cx, cz), True, f"{tag} Station {b + 1}",
                                           key=f"scaled.staff.{tag.lower()}.{b + 1}",
                                           levels=DEMO_STAFF[tag]))
        station = f"Waiter Station {b + 1}"
        objects.append(obj(station, (ox + 5.6, 0, -4.5), [
            {"type": "BuildController", "fields": {"isWaiterBuild": True, "points": f"{station}/Waiting Points"}},
            {"type": "BoxCollider", "fields": {"size": [2.4, 0.1, 5.0], "isTrigger": True}},
            roster(f"scaled.staff.waiters.{b + 1}", "Waiter", station, DEMO_STAFF["Waiter"])],
            [points("Waiting Points", [(0, 0, 1.8 - 1.2 * i) for i in range(4)], station)],
            layer=STATION_LAYER))
        for i, (x, z) in enumerate(TABLES):
            objects.append(table(8 * b + i, ox + x, z, True))
    objects.append(points("TablePoints", table_points))
    objects.append(points("Points", counter_points))
    objects.append(points("W8Points_Waiter", patrol))
    objects.append(obj("Cashier", (5.6, 0, -9.6)))
    objects.append(obj("Wait Point", (4.4, 0, -2.0)))
    objects.append(obj("Entrance", (-5.8, 0, -14.2)))
    objects.append(obj("Exit", (3.4, 0, -14.2)))
    objects += service_objects(3.0 / k)
    objects.append(obj("Wallet", None, [{"type": "GameData"}]))
    return {"objects": objects}

if len(sys.argv) > 2:
    for k in (1, 2, 4, 8, 16):
        write(f"{sys.argv[2]}/restaurant_scaled_{k}x.json", scaled(k),
              f"A benchmark restaurant of {k} times the demo's tables and staff: {k} copies of its\n"
              "dining room and kitchen side by side. Templates and tables come from content/.")
