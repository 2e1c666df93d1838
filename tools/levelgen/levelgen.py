#!/usr/bin/env python3
"""Writes the generated days of the campaign as scene files.

A level comes from a day number, a seed and a few parameters (tools/levelgen/campaign.json):
the same inputs give the same file, byte for byte. The scene it writes is an ordinary level
scene, built from the same prefabs as the hand-made days and loaded by the same loader.

  tools/levelgen/levelgen.py                       writes content/scenes/day4.json … day30.json
  tools/levelgen/levelgen.py --out DIR             writes them into DIR instead
  tools/levelgen/levelgen.py --day 7 --out DIR     one day
  tools/levelgen/levelgen.py --check               compares the checked-in files with a fresh run
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CAMPAIGN = os.path.join(ROOT, "tools", "levelgen", "campaign.json")
FIRST_GENERATED = 4
LAST_DAY = 30

# Track geometry shared by every level: the track prefab is 100 m long from its origin.
TRACK_START = -32.0
PLAYER_FORTRESS_Z = -20.0
GATE_BEFORE_FORTRESS = 14.0
LANE_HALF_WIDTH = 4.5


class Rng:
    """splitmix64: small, fast and the same on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() >> 11) / float(1 << 53)

    def integer(self, lo, hi):
        """lo..hi, both included."""
        return lo + self.next() % (hi - lo + 1)

    def choice(self, items):
        return items[self.next() % len(items)]


def r2(v):
    """Two decimals, and -0 written as 0."""
    v = round(v, 2)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def vec(*values):
    return [r2(v) for v in values]


def colour(rgb, a=1):
    return [r2(c) for c in rgb] + [a]


def mix(a, b, t):
    return [x + (y - x) * t for x, y in zip(a, b)]


def lit(rgb):
    return {"shader": "lit", "color": colour(rgb)}


def mesh(shape, rgb):
    return {"type": "MeshRenderer", "shape": shape, "material": lit(rgb)}


def ref(i, component=None):
    return {"ref": i, "component": component} if component else {"ref": i}


# The three themes of the first days and what varies in them from day to day.
THEMES = {
    "meadow": {
        "title": "the meadow",
        "skyTop": [0.22, 0.46, 0.88], "horizon": [0.78, 0.9, 0.99], "fog": [0.78, 0.9, 0.99],
        "fogStart": 80, "fogEnd": 300, "light": [-0.45, -1, 0.35], "ambient": 0.55,
        "ground": [0.36, 0.38, 0.44], "wall": [0.86, 0.82, 0.74], "land": [0.42, 0.68, 0.3],
        # the variations: (name, sky and land tint, tint strength)
        "variations": [("morning", [1.0, 0.85, 0.7], 0.25), ("noon", [0.9, 0.95, 1.0], 0.1),
                       ("late summer", [0.95, 0.8, 0.4], 0.3), ("after rain", [0.6, 0.7, 0.75], 0.3)],
    },
    "desert": {
        "title": "the desert road",
        "skyTop": [0.3, 0.38, 0.75], "horizon": [1, 0.74, 0.48], "fog": [0.98, 0.76, 0.55],
        "fogStart": 60, "fogEnd": 260, "light": [0.7, -0.6, 0.35], "ambient": 0.5,
        "ground": [0.3, 0.28, 0.3], "wall": [0.72, 0.5, 0.34], "land": [0.86, 0.7, 0.44],
        "variations": [("midday glare", [1.0, 0.95, 0.8], 0.3), ("red dusk", [0.9, 0.4, 0.3], 0.3),
                       ("sandstorm", [0.8, 0.65, 0.45], 0.45), ("cool dawn", [0.6, 0.65, 0.9], 0.25)],
    },
    "snow": {
        "title": "snow",
        "skyTop": [0.06, 0.07, 0.22], "horizon": [0.5, 0.42, 0.66], "fog": [0.46, 0.4, 0.6],
        "fogStart": 40, "fogEnd": 210, "light": [-0.6, -0.7, 0.45], "ambient": 0.42,
        "ground": [0.26, 0.27, 0.36], "wall": [0.6, 0.66, 0.78], "land": [0.86, 0.89, 0.96],
        "variations": [("at dusk", [0.5, 0.42, 0.66], 0.0), ("in a blizzard", [0.8, 0.82, 0.88], 0.45),
                       ("under a clear sky", [0.45, 0.6, 0.95], 0.35), ("by moonlight", [0.2, 0.25, 0.5], 0.35)],
    },
}
THEME_ORDER = ["meadow", "desert", "snow"]


def day_params(day, entry):
    """The parameters of a day: the campaign's shape for that day, then the day's own entry."""
    t = (day - FIRST_GENERATED) / float(LAST_DAY - FIRST_GENERATED)
    theme = THEME_ORDER[(day - 1) % 3]
    p = {
        "seed": entry["seed"],
        "theme": theme,
        "variation": entry.get("variation", (day // 3) % len(THEMES[theme]["variations"])),
        "length": 130 + round(40 * t / 5) * 5,
        "obstacleSpacing": r2(22 - 6 * t),
        "patterns": ["static", "gap"] + (["moving"] if day >= 6 else []) + (["rotating"] if day >= 9 else []),
        "movingSpeed": r2(0.8 + 0.6 * t),
        # The runner knocked down starts again from the last checkpoint it passed, and the
        # pick-ups come up ahead of the last one: later checkpoints make shorter rounds.
        "checkpoints": [0, 20] + ([round(0.22 * (130 + round(40 * t / 5) * 5))] if t > 0.5 else []),
        "playerClones": [4 + round(t), 9 + round(2 * t)],
        "playerCooldown": 8,
        "opponentClones": [2 + round(2 * t), 6 + round(3 * t)],
        "opponentCooldown": r2(10 - 2 * t),
        "opponentSpeed": r2(3 + 1.5 * t),
        "enemyCooldown": r2(6.5 - 2.5 * t),
        "enemyGroup": [1 + round(2 * t), 4 + round(2 * t)],
        "allyHealth": round(600 + 200 * t, -1),
        "enemyHealth": round(540 + 40 * t, -1),
    }
    for key, value in entry.items():
        if key != "seed":
            p[key] = value
    return p


class Level:
    def __init__(self, day, params):
        self.day = day
        self.p = params
        self.rng = Rng(params["seed"] * 1000003 + day)
        self.objects = []
        self.length = float(params["length"])

    def add(self, o):
        self.objects.append(o)
        return o

    # Layout along the track: z from 0 (the start) to the enemy's fortress at `length`.
    @property
    def gate_z(self):
        return self.length - GATE_BEFORE_FORTRESS

    def build(self):
        self.look = self.make_look()
        self.level_flow()
        self.fortresses()
        self.course()
        self.crowds()
        self.pickups()
        self.enemies()
        self.scenery()
        return self.objects

    def make_look(self):
        th = THEMES[self.p["theme"]]
        vname, tint, k = th["variations"][self.p["variation"] % len(th["variations"])]
        shade = self.rng.uniform(-0.04, 0.04)
        look = {
            "name": vname,
            "skyTop": mix(th["skyTop"], tint, k * 0.6),
            "horizon": mix(th["horizon"], tint, k),
            "fog": mix(th["fog"], tint, k),
            "fogStart": th["fogStart"] - 40 * k,
            "fogEnd": th["fogEnd"] - 80 * k,
            "light": th["light"],
            "ambient": th["ambient"] + shade,
            "ground": th["ground"],
            "wall": mix(th["wall"], tint, k * 0.3),
            "land": [min(1, max(0, c + shade)) for c in mix(th["land"], tint, k * 0.35)],
        }
        return look

    def level_flow(self):
        day, nxt = "Day %d" % self.day, "Day %d" % (1 if self.day == LAST_DAY else self.day + 1)
        self.add({"id": "levelManager", "name": "Level Manager", "tag": "LevelManager", "components": [
            {"type": "LevelManager", "currentLevel": day, "nextLevel": nxt,
             "checkPoint": ref("startCheckpoint", "CheckPoint")}]})
        look = self.look
        self.add({"id": "track", "prefab": "prefabs/level-track.json", "position": vec(0, 0, TRACK_START),
                  "scale": vec(1, 1, (self.length - TRACK_START + 16) / 100.0), "overrides": [
                      {"ref": "ground", "component": "MeshRenderer", "fields": {"material": lit(look["ground"])}},
                      {"ref": "leftWall", "component": "MeshRenderer", "fields": {"material": lit(look["wall"])}},
                      {"ref": "rightWall", "component": "MeshRenderer", "fields": {"material": lit(look["wall"])}}]})
        self.add({"id": "camera", "prefab": "prefabs/level-camera.json", "position": [0, 18, -50],
                  "rotation": [18, 0, 0], "overrides": [
                      {"ref": "camera", "component": "FollowCam",
                       "fields": {"player": ref("player"), "offset": [0, 10, -15], "cameraSmooth": 5}},
                      {"ref": "camera", "component": "Camera", "fields": {
                          "skyTopColor": colour(look["skyTop"]), "skyHorizonColor": colour(look["horizon"]),
                          "backgroundColor": colour(look["horizon"]), "fogColor": colour(look["fog"]),
                          "fogStart": r2(look["fogStart"]), "fogEnd": r2(look["fogEnd"]),
                          "lightDirection": vec(*look["light"]), "ambient": r2(look["ambient"])}}]})
        self.add({"id": "player", "prefab": "prefabs/player-runner.json", "position": [0, 0, 0],
                  "overrides": [{"ref": "trail", "component": "LineController",
                                 "fields": {"cloneDisplay": ref("hud/counter")}}],
                  "components": [
                      {"type": "PlayerShield", "abilityPermitted": False},
                      {"type": "PlayerDeath", "obstacleLayer": 13,
                       "vornFeedback": ref("deathPuff", "VornFeedback"), "anim": [ref("player", "Animator")]},
                      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8}],
                  "children": [{"id": "deathPuff", "name": "Knock-down Burst", "position": [0, 0.8, 0], "components": [
                      {"type": "VornFeedback", "cameraShake": ref("camera", "CameraShake"),
                       "particleSystems": [ref("deathPuff", "ParticleSystem")]},
                      {"type": "ParticleSystem", "startSize": 0.35, "startColor": [1, 0.75, 0.3, 1],
                       "startLifetime": 0.6, "startSpeed": 4, "burstCount": 30, "duration": 0.2, "gravity": 3}]}]})
        self.add({"id": "hud", "prefab": "prefabs/level-hud.json", "overrides": [
            {"ref": "title", "component": "UIText", "fields": {"text": day}},
            {"ref": "allyHealth", "component": "FortressHealthMirror",
             "fields": {"fortress": ref("allyFortress", "DestructableBox")}},
            {"ref": "enemyHealth", "component": "FortressHealthMirror",
             "fields": {"fortress": ref("enemyFortress", "DestructableBox")}},
            {"ref": "hud", "component": "PauseMenu", "fields": {"outcomeScreens": [ref("winScreen"), ref("loseScreen")]}},
            {"ref": "pauseButton", "component": "UIButton", "fields": {"onClick": [
                {"ref": "levelManager", "component": "LevelManager", "method": "StopGame"},
                {"ref": "hud", "component": "PauseMenu", "method": "Pause"}]}}]})
        self.add({"id": "winScreen", "prefab": "prefabs/level-win-screen.json", "overrides": [
            {"ref": "next", "component": "UIButton", "fields": {"onClick": [
                {"ref": "levelManager", "component": "LevelManager", "method": "GotoNextScene"}]}}]})
        self.add({"id": "loseScreen", "prefab": "prefabs/level-lose-screen.json",
                  "components": [{"type": "ReloadScene", "sceneName": day}], "overrides": [
                      {"ref": "retry", "component": "UIButton", "fields": {"onClick": [
                          {"ref": "levelManager", "component": "LevelManager", "method": "RestartLevel"},
                          {"ref": "loseScreen", "component": "ReloadScene", "method": "Reload"}]}}]})
        self.add({"id": "finish", "name": "Finish Game", "components": [
            {"type": "FinishGame", "enemy": ref("enemyFortress", "DestructableBox"),
             "ally": ref("allyFortress", "DestructableBox"), "EnemyWinUI": ref("loseScreen"),
             "AllyWinUI": ref("winScreen")}]})

    def fortresses(self):
        for side, name, z, health, roof, rot, text in (
                ("ally", "Player", PLAYER_FORTRESS_Z, self.p["allyHealth"], [0.25, 0.5, 0.95], 180, [0.6, 0.8, 1]),
                ("enemy", "Enemy", self.length, self.p["enemyHealth"], [0.9, 0.22, 0.2], 0, [1, 0.6, 0.55])):
            self.add({"id": side + "Fortress", "prefab": "prefabs/level-fortress.json", "name": name + " Fortress",
                      "position": vec(0, 4, z), "scale": [8, 8, 8], "overrides": [
                          {"ref": "fortress", "component": "DestructableBox", "fields": {
                              "health": health, "healthDisplay": ref(side + "FortressLook/health"),
                              "destroyEvent": [{"ref": "camera", "component": "FollowCam", "method": "Finished"}]}},
                          {"ref": "fortress", "component": "ScaleLerper", "fields": {"maxScale": [8.6, 8.6, 8.6]}},
                          {"ref": "fortress", "component": "ScaleDecrease", "fields": {"minScale": [6, 6, 6]}},
                          {"ref": "blast", "component": "VornFeedback",
                           "fields": {"cameraShake": ref("camera", "CameraShake")}}]})
            parts = [(p, roof) for p in ("keepRoof", "towerRoof1", "towerRoof2", "towerRoof3", "towerRoof4", "flag")]
            parts += [(p, self.look["wall"]) for p in ("wall", "keep", "tower1", "tower2", "tower3", "tower4",
                                                       "merlon1", "merlon2", "merlon3", "merlon4")]
            overrides = [{"ref": "look", "component": "FortressLook",
                          "fields": {"fortress": ref(side + "Fortress", "DestructableBox")}}]
            overrides += [{"ref": p, "component": "MeshRenderer", "fields": {"material": lit(c)}} for p, c in parts]
            overrides.append({"ref": "health", "component": "UIText", "fields": {"color": colour(text)}})
            self.add({"id": side + "FortressLook", "prefab": "prefabs/fortress-look.json",
                      "name": name + " Fortress Look", "position": vec(0, 4, z), "rotation": [0, rot, 0],
                      "scale": [0.85, 0.85, 0.85], "overrides": overrides})
        self.add({"id": "allyBackstop", "prefab": "prefabs/level-backstop.json", "name": "Player Backstop",
                  "position": vec(0, 0, PLAYER_FORTRESS_Z - 8)})
        self.add({"id": "enemyBackstop", "prefab": "prefabs/level-backstop.json", "name": "Enemy Backstop",
                  "position": vec(0, 0, self.length + 8)})
        self.add({"id": "gate", "prefab": "prefabs/level-gate.json", "position": vec(0, 0, self.gate_z)})

    def course(self):
        """Checkpoints and the obstacle patterns between the start and the gate."""
        self.add({"id": "startCheckpoint", "prefab": "prefabs/level-checkpoint.json", "name": "Start Checkpoint",
                  "position": [0, 0, 0]})
        self.checkpoints = [0.0]
        for n, z in enumerate(self.p["checkpoints"][1:], start=2):
            self.add({"id": "checkpoint%d" % n, "prefab": "prefabs/level-checkpoint.json",
                      "name": "Checkpoint %d" % n, "position": vec(0, 0, z)})
            self.checkpoints.append(float(z))
        # Obstacles never stand on a checkpoint, nor so close after one that a runner put back
        # there cannot steer round them. The runner steers at 2 m/s while it runs at 10 m/s: a
        # barrier over two lanes is followed by one on the same side, so that the way on is
        # the lane it already took.
        z = 10.0
        n = 0
        last_side = 1
        after_gap = False
        while z < self.gate_z - 6:
            if any(-3 < z - c < 12 for c in self.checkpoints):
                z += 3
                continue
            pattern = self.rng.choice(self.p["patterns"])
            if after_gap:
                side = last_side
            else:
                side = -last_side if self.rng.uniform(0, 1) < 0.7 else last_side
            last_side = side
            after_gap = pattern == "gap"
            n += 1
            oid, name = "obstacle%d" % n, "Obstacle %d" % n
            if pattern == "static":
                width = self.rng.choice([2.5, 3, 3.5])
                x = side * (LANE_HALF_WIDTH - width / 2) if self.rng.uniform(0, 1) < 0.75 else self.rng.uniform(-1, 1)
                self.add({"id": oid, "prefab": "prefabs/level-obstacle.json", "name": name,
                          "position": vec(x, 0.6, z), "scale": vec(width, 1.2, 1)})
            elif pattern == "gap":
                # A barrier over two lanes: the way on is the third.
                width = 5.5
                x = side * (LANE_HALF_WIDTH - width / 2)
                self.add({"id": oid, "prefab": "prefabs/level-obstacle.json", "name": name + " (gap)",
                          "position": vec(x, 0.6, z), "scale": vec(width, 1.2, 1)})
            elif pattern == "moving":
                # Slides across the middle of the track and back.
                width = 2.0
                swing = self.rng.choice([3, 3.5, 4])
                x = -swing / 2 - width / 2 + 0.5
                self.add({"id": oid, "prefab": "prefabs/level-obstacle.json", "name": name + " (moving)",
                          "position": vec(x, 0.6, z), "scale": vec(width, 1.2, 1),
                          "components": [{"type": "PingPongMovement", "speed": self.p["movingSpeed"],
                                          "length": r2(swing)}]})
            else:
                # A square post turning on the spot: its corners sweep a circle a little wider than it.
                size = 1.2
                x = side * self.rng.choice([1.5, 2.5])
                self.add({"id": oid, "prefab": "prefabs/level-obstacle.json", "name": name + " (turning)",
                          "position": vec(x, 0.6, z), "scale": vec(size, 1.2, size),
                          "components": [{"type": "Rotator", "speed": self.rng.choice([60, 90, -75])}]})
            z += self.p["obstacleSpacing"] * self.rng.uniform(0.85, 1.25) * (1.3 if after_gap else 1)

    def crowds(self):
        self.add({"id": "allyClone", "prefab": "prefabs/level-ally-clone.json", "position": [0, 0, -300],
                  "overrides": [{"ref": "clone", "component": "PlayerAutoMovement", "fields": {"autoMoveSpeed": 6}}]})
        self.add({"id": "enemyClone", "prefab": "prefabs/enemy-clone.json", "position": [0, 0, 400],
                  "rotation": [0, 180, 0],
                  "overrides": [{"ref": "clone", "component": "PlayerAutoMovement", "fields": {"autoMoveSpeed": 5}}]})
        for i, pos, col in (("allyBurst", -300, [0.4, 0.7, 1, 1]), ("enemyBurst", 400, [1, 0.4, 0.4, 1])):
            self.add({"id": i, "prefab": "prefabs/burst-effect.json", "position": [0, 0, pos],
                      "overrides": [{"ref": "burst", "component": "ParticleSystem", "fields": {"startColor": col}}]})
        self.add({"id": "enablerBurst", "prefab": "prefabs/burst-effect.json", "position": [0, 0, -300]})
        for i, name, kind, templ, amount in (
                ("allyPool", "Ally Clone Pool", "ObjectPool", "allyClone", 80),
                ("enemyPool", "Enemy Clone Pool", "EnemyPool", "enemyClone", 50),
                ("allyBurstPool", "Ally Burst Pool", "ParticlePool", "allyBurst", 30),
                ("enemyBurstPool", "Enemy Burst Pool", "EnemyParticlePool", "enemyBurst", 30),
                ("enablerBurstPool", "Pick-up Burst Pool", "EnablerParticlePool", "enablerBurst", 4)):
            self.add({"id": i, "name": name, "components": [{"type": kind, "objectToPool": ref(templ),
                                                             "amountToPool": amount}]})

    def spots(self, prefix, name, count, lo, hi, lanes):
        ids = []
        for k in range(count):
            z = lo + (hi - lo) * (k + self.rng.uniform(0.1, 0.9)) / count
            x = self.rng.choice(lanes)
            ids.append("%s%d" % (prefix, k + 1))
            self.add({"id": ids[-1], "name": "%s%d" % (name, k + 1), "position": vec(x, 0, z)})
        return ids

    def pickup_pair(self, n, clones, enemy, clone_at, shield_at):
        cid, sid = "clonePickup" + n, "shieldPickup" + n
        self.add({"id": cid, "prefab": "prefabs/clone-pickup.json", "position": vec(*clone_at), "overrides": [
            {"ref": "pickup", "component": "EnableCloning",
             "fields": {"numberOfClones": clones, "enemy": enemy, "enableShield": ref(sid)}},
            {"ref": "count", "component": "UIText", "fields": {"text": "+%d" % clones}}]})
        self.add({"id": sid, "prefab": "prefabs/shield-pickup.json", "position": vec(*shield_at),
                  "overrides": [{"ref": "pickup", "component": "EnableShield", "fields": {"enableCloning": ref(cid)}}]})
        return cid, sid

    def pickups(self):
        L = self.length
        lo, hi = self.p["playerClones"]
        lanes = [-2, -1.5, 0, 1.5, 2]
        # The player's two spawners: the first pair close to the start, the second mid-track.
        self.pickup_pair("", 6, False, (0, 0, 16), (2.5, 0, 9))
        first = self.checkpoints[-1] + 14
        last = self.gate_z - 12
        spots = self.spots("pickupSpot", "Pick-up Spot ", 7, first, last, lanes)
        self.add({"id": "enablerSpawner", "name": "Pick-up Spawner", "components": [
            {"type": "EnablerSpawner", "activateAI": False, "enabler": ref("clonePickup"),
             "shield": ref("shieldPickup"), "spawnCoolDown": self.p["playerCooldown"], "minClones": lo,
             "maxClones": hi, "spawnLocations": [ref(s) for s in spots]}]})
        mid = r2(max(0.45 * L, first + 6))
        self.pickup_pair("2", 5, False, (2, 0, mid), (-2, 0, r2(mid - 6)))
        spots = self.spots("pickupSpot2", "Pick-up Spot 2", 7, first + 2, last, lanes)
        self.add({"id": "enablerSpawner2", "name": "Pick-up Spawner", "components": [
            {"type": "EnablerSpawner", "activateAI": False, "enabler": ref("clonePickup2"),
             "shield": ref("shieldPickup2"), "spawnCoolDown": self.p["playerCooldown"] + 1, "minClones": lo,
             "maxClones": hi, "spawnLocations": [ref(s) for s in spots]}]})
        # The opposing runner's pick-ups, on its half of the track.
        olo, ohi = self.p["opponentClones"]
        self.pickup_pair("Opponent", olo + 2, True, (-2, 0, r2(0.74 * L)), (2, 0, r2(0.54 * L)))
        spots = self.spots("pickupSpotOpponent", "Pick-up Spot Opponent", 6, 0.34 * L, 0.8 * L, [-2.5, 0, 2.5])
        self.add({"id": "enablerSpawnerOpponent", "active": False, "name": "Pick-up Spawner (opponent)",
                  "components": [{"type": "EnablerSpawner", "activateAI": True, "enabler": ref("clonePickupOpponent"),
                                  "shield": ref("shieldPickupOpponent"), "spawnCoolDown": self.p["opponentCooldown"],
                                  "minClones": olo, "maxClones": ohi, "spawnLocations": [ref(s) for s in spots],
                                  "Ai": ref("opponent", "AIMovement")}]})
        self.add({"id": "opponent", "prefab": "prefabs/ai-runner.json", "position": vec(0, 0, L - 20),
                  "rotation": [0, 180, 0], "overrides": [
                      {"ref": "runner", "component": "AIMovement", "fields": {"autoMoveSpeed": self.p["opponentSpeed"]}}],
                  "components": [{"type": "PlayerShield", "abilityPermitted": False, "enemyLayer": 10}]})

    def enemies(self):
        L = self.length
        self.add({"id": "formation", "name": "Formation Anchor", "tag": "FollowTarget", "position": vec(0, 0, L - 18),
                  "components": [{"type": "FollowTarget", "increase": 0.6}]})
        spots = []
        for k, x in enumerate((-1.5, 0, 1.5)):
            spots.append("enemySpot1_%d" % (k + 1))
            self.add({"id": spots[-1], "name": "Enemy Spot 1.%d" % (k + 1), "position": vec(x, 0, L - 18)})
        lo, hi = self.p["enemyGroup"]
        self.add({"id": "enemySpawner1", "active": False, "name": "Enemy Spawner 1", "components": [
            {"type": "EnemySpawner", "spawnCoolDown": self.p["enemyCooldown"], "minEnemySpawn": lo,
             "maxEnemySpawn": hi, "spawnLocations": [ref(s) for s in spots]}]})
        self.add({"id": "runStart", "name": "Run Start", "components": [
            {"type": "RunStartActivator", "swipe": ref("player", "SwipeControl"),
             "activate": [ref("enemySpawner1"), ref("enablerSpawnerOpponent")], "deactivate": [ref("hud/hint")]}]})
        self.add({"id": "sounds", "name": "Sound Cues", "components": [
            {"type": "SoundCues",
             "pickups": [ref("clonePickup"), ref("shieldPickup"), ref("clonePickup2"), ref("shieldPickup2")],
             "counter": ref("hud/counter", "UIShowAnimation"),
             "burstPools": [ref("allyBurstPool", "ParticlePool"), ref("enemyBurstPool", "EnemyParticlePool")],
             "fortresses": [ref("allyFortress", "DestructableBox"), ref("enemyFortress", "DestructableBox")],
             "winScreen": ref("winScreen"), "loseScreen": ref("loseScreen")}]})

    # Scenery: the land, a few landmarks and random props along both sides.
    def scenery(self):
        L, look, theme = self.length, self.look, self.p["theme"]
        size = (L + 80) / 10.0
        self.add({"id": "land", "name": "Land", "position": vec(0, -0.03, L / 2), "scale": vec(size, 1, size),
                  "components": [mesh("plane", look["land"])]})
        count = 2 + int(L // 70)
        for k in range(count):
            z = L * (k + self.rng.uniform(0.2, 0.8)) / count
            side = -1 if k % 2 == 0 else 1
            x = side * self.rng.uniform(16, 22)
            kind = self.rng.choice({"meadow": ["windmill", "windmill", "wheel"], "desert": ["wheel", "mesa"],
                                    "snow": ["wheel", "windmill", "mesa"]}[theme])
            getattr(self, "landmark_" + kind)(k + 1, x, z)
        self.props()
        spots = 2 * int((L + 20) // 14)
        for k in range(spots):
            side = -1 if k % 2 == 0 else 1
            z = -4 + (L + 14) * (k // 2 + self.rng.uniform(0.1, 0.9)) / (spots // 2)
            x = side * self.rng.uniform(8.4, 12.6)
            self.add({"id": "scenerySpot%d" % (k + 1), "name": "Scenery Spot %d" % (k + 1), "position": vec(x, 0, z),
                      "rotation": [0, self.rng.integer(0, 359), 0], "components": [
                          {"type": "RandomGenerator", "possibleObjects": [ref("prop1"), ref("prop2"), ref("prop3")]}]})

    def landmark_windmill(self, n, x, z):
        i = "windmill%d" % n
        cap = self.rng.choice([[0.7, 0.25, 0.2], [0.3, 0.35, 0.6], [0.35, 0.5, 0.3]])
        self.add({"id": i, "name": "Windmill %d" % n, "position": vec(x, 0, z),
                  "rotation": [0, self.rng.integer(-30, 30), 0], "children": [
                      {"id": i + "Tower", "name": "Tower", "position": [0, 3.5, 0], "scale": [2.2, 7, 2.2],
                       "components": [mesh("cylinder", [0.92, 0.88, 0.8])]},
                      {"id": i + "Cap", "name": "Cap", "position": [0, 7.4, 0], "scale": [2.6, 1, 2.6],
                       "components": [mesh("cylinder", cap)]},
                      {"id": i + "Sails", "name": "Sails", "position": [0, 7, -1.4], "rotation": [90, 0, 0],
                       "components": [{"type": "Rotator", "speed": self.rng.integer(25, 55)}], "children": [
                           {"id": i + "SailA", "name": "Sail A", "scale": [0.6, 0.1, 9],
                            "components": [mesh("box", [0.96, 0.95, 0.92])]},
                           {"id": i + "SailB", "name": "Sail B", "scale": [9, 0.1, 0.6],
                            "components": [mesh("box", [0.96, 0.95, 0.92])]}]}]})

    def landmark_wheel(self, n, x, z):
        i = "wheel%d" % n
        radius = self.rng.choice([4, 5, 6])
        rim = self.rng.choice([[0.75, 0.45, 0.25], [0.8, 0.35, 0.3], [0.85, 0.82, 0.95], [0.4, 0.6, 0.85]])
        self.add({"id": i, "name": "Wheel %d" % n, "position": vec(x, radius + 1, z), "children": [
            {"id": i + "Leg", "name": "Stand", "position": vec(0, -(radius + 1) / 2.0, 0),
             "scale": vec(0.5, radius + 1, 0.5), "components": [mesh("box", [0.35, 0.32, 0.38])]},
            {"id": i + "Rim", "name": "Rim", "rotation": [0, 0, 90], "scale": vec(2 * radius, 0.4, 2 * radius),
             "components": [mesh("cylinder", rim),
                            {"type": "WheelController", "rotateDirection": [0, 1, 0],
                             "rotateSpeed": self.rng.choice([20, 30, -40]), "isRotating": True}],
             "children": [
                 {"id": i + "SpokeA", "name": "Spoke A", "position": [0, 0.8, 0], "scale": [1.04, 0.4, 0.06],
                  "components": [{"type": "MeshRenderer", "shape": "box",
                                  "material": {"shader": "unlit", "color": [0.95, 0.9, 0.7, 1]}}]},
                 {"id": i + "SpokeB", "name": "Spoke B", "position": [0, 0.8, 0], "scale": [0.06, 0.4, 1.04],
                  "components": [{"type": "MeshRenderer", "shape": "box",
                                  "material": {"shader": "unlit", "color": [0.95, 0.9, 0.7, 1]}}]}]}]})

    def landmark_mesa(self, n, x, z):
        i = "mesa%d" % n
        base = mix(self.look["land"], [0.45, 0.3, 0.25], 0.5)
        h = self.rng.uniform(5, 9)
        self.add({"id": i, "name": "Mesa %d" % n, "position": vec(x, 0, z), "children": [
            {"id": i + "Body", "name": "Body", "position": vec(0, h / 2, 0), "scale": vec(7, h, 6),
             "components": [mesh("box", base)]},
            {"id": i + "Top", "name": "Top", "position": vec(0, h + 0.3, 0), "scale": vec(7.6, 0.6, 6.6),
             "components": [mesh("box", mix(base, self.look["land"], 0.5))]}]})

    def props(self):
        theme = self.p["theme"]
        if theme == "meadow":
            crown = self.rng.choice([[0.22, 0.55, 0.22], [0.3, 0.5, 0.2], [0.55, 0.5, 0.2]])
            for n, c in ((1, crown), (2, mix(crown, [0.35, 0.62, 0.2], 0.5))):
                self.add({"id": "prop%d" % n, "name": "Tree", "active": False, "children": [
                    {"id": "prop%dTrunk" % n, "name": "Trunk", "position": [0, 1, 0], "scale": [0.5, 2, 0.5],
                     "components": [mesh("cylinder", [0.45, 0.3, 0.15])]},
                    {"id": "prop%dCrown" % n, "name": "Crown", "position": [0, 3.2, 0], "scale": [2.8, 2.6, 2.8],
                     "components": [mesh("sphere", c)]}]})
            self.add({"id": "prop3", "name": "House", "active": False, "children": [
                {"id": "prop3Body", "name": "Body", "position": [0, 1.5, 0], "scale": [4, 3, 3.5],
                 "components": [mesh("box", [0.95, 0.92, 0.85])]},
                {"id": "prop3Roof", "name": "Roof", "position": [0, 3.4, 0], "rotation": [0, 0, 45],
                 "scale": [2.9, 2.9, 3.7],
                 "components": [mesh("box", self.rng.choice([[0.75, 0.3, 0.22], [0.3, 0.35, 0.5]]))]}]})
        elif theme == "desert":
            rock = mix([0.7, 0.5, 0.35], self.look["land"], 0.3)
            self.add({"id": "prop1", "name": "Rock", "active": False, "position": [0, 0.7, 0], "scale": [2.4, 1.6, 2],
                      "components": [mesh("sphere", rock)]})
            self.add({"id": "prop2", "name": "Cactus", "active": False, "children": [
                {"id": "prop2Stem", "name": "Stem", "position": [0, 1.8, 0], "scale": [0.8, 3.6, 0.8],
                 "components": [mesh("cylinder", [0.3, 0.55, 0.3])]},
                {"id": "prop2Arm", "name": "Arm", "position": [0.7, 2.2, 0], "scale": [0.5, 1.6, 0.5],
                 "components": [mesh("cylinder", [0.3, 0.55, 0.3])]}]})
            self.add({"id": "prop3", "name": "Rock", "active": False, "position": [0, 0.7, 0], "scale": [2.4, 1.6, 2],
                      "components": [mesh("sphere", mix(rock, [0.5, 0.4, 0.38], 0.4))]})
        else:
            for n, c in ((1, [0.16, 0.36, 0.28]), (2, [0.2, 0.42, 0.32])):
                snowy = mix(c, [0.9, 0.92, 0.96], self.rng.uniform(0, 0.35))
                self.add({"id": "prop%d" % n, "name": "Pine", "active": False, "children": [
                    {"id": "prop%dTrunk" % n, "name": "Trunk", "position": [0, 1, 0], "scale": [0.5, 2, 0.5],
                     "components": [mesh("cylinder", [0.45, 0.3, 0.15])]},
                    {"id": "prop%dCrown" % n, "name": "Crown", "position": [0, 3.2, 0], "scale": [2.2, 3.6, 2.2],
                     "components": [mesh("sphere", snowy)]},
                    {"id": "prop%dTop" % n, "name": "Top", "position": [0, 5.2, 0], "scale": [1.3, 2.2, 1.3],
                     "components": [mesh("sphere", snowy)]}]})
            self.add({"id": "prop3", "name": "Rock", "active": False, "position": [0, 0.7, 0], "scale": [2.4, 1.6, 2],
                      "components": [mesh("sphere", [0.75, 0.8, 0.9])]})


def describe(day, p, look):
    th = THEMES[p["theme"]]
    shown = {k: p[k] for k in sorted(p)}
    return ("Day %d: %s, %s. Generated by tools/levelgen/levelgen.py (scripts/generate-levels); do not edit by "
            "hand, change tools/levelgen/campaign.json and regenerate. A %d m track from the player's fortress to "
            "the enemy's, obstacles of the kinds %s, clone pick-ups for both runners and enemy groups from one "
            "spawner. Seed and parameters: %s" % (
                day, th["title"], look["name"], p["length"], ", ".join(p["patterns"]),
                json.dumps(shown, sort_keys=True, separators=(", ", ": "))))


def scene_text(day, params):
    level = Level(day, params)
    objects = level.build()
    head = {"name": "Day %d" % day, "description": describe(day, params, level.look)}
    lines = ["{", '  "name": %s,' % json.dumps(head["name"]), '  "description": %s,' % json.dumps(head["description"]),
             '  "objects": [']
    for i, o in enumerate(objects):
        lines.append("    " + json.dumps(o, separators=(", ", ": ")) + ("," if i + 1 < len(objects) else ""))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def load_campaign():
    with open(CAMPAIGN, encoding="utf-8") as f:
        campaign = json.load(f)
    days = {}
    for entry in campaign["days"]:
        days[int(entry["day"])] = {k: v for k, v in entry.items() if k != "day"}
    missing = [d for d in range(FIRST_GENERATED, LAST_DAY + 1) if d not in days]
    if missing:
        sys.exit("%s: /days: no entry for day %s" % (CAMPAIGN, ", ".join(map(str, missing))))
    return days


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "scenes"))
    parser.add_argument("--day", type=int, action="append")
    parser.add_argument("--check", action="store_true", help="compare the checked-in files with a fresh run")
    args = parser.parse_args()
    days = load_campaign()
    chosen = args.day or list(range(FIRST_GENERATED, LAST_DAY + 1))
    differ = []
    for day in chosen:
        if day not in days:
            sys.exit("levelgen: --day %d: the generated days are %d to %d" % (day, FIRST_GENERATED, LAST_DAY))
        text = scene_text(day, day_params(day, days[day]))
        path = os.path.join(args.out, "day%d.json" % day)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                differ.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if differ:
        print("levelgen: not what the generator writes: " + ", ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
