// Where the board's cells are on the screen, and whether a pixel there has a team's colour.
//
// The cells' centres are at world (2x - 4, 0, 2y - 6) (x the column, y the row, row 0 nearest Blue). The
// match camera at rest is the stage's own on a 9:16 screen: at (0, 20, -24) looking at (0, 0, -1.5) with a
// horizontal field of view of 25 degrees (assets/Scenes/FlankfallStage.json). A taller screen takes the pose
// of its shape from the `framing.taller` rows of assets/Scenes/Presentation.json (aspect, eye, look-at;
// blended between the two rows around it), and a wider one keeps the 9:16 vertical view: as the game's
// camera fit does, so a cell's top face projects to a known point for any screen size.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const STAGE = path.join(__dirname, '..', '..', '..', 'assets', 'Scenes', 'FlankfallStage.json');
const PRESENTATION = path.join(__dirname, '..', '..', '..', 'assets', 'Scenes', 'Presentation.json');
const TILE_TOP = 0.3;  // the slabs' top face, a little above the board's plane

function camera(width = 9, height = 16) {
  const stage = JSON.parse(fs.readFileSync(STAGE, 'utf8'));
  const framing = JSON.parse(fs.readFileSync(PRESENTATION, 'utf8')).framing || {};
  const reference = framing.referenceAspect || 9 / 16;
  const cam = {eye: stage.camera.position, at: stage.camera.lookAt, horizontalFov: stage.camera.horizontalFov, reference};
  const aspect = width / height;
  if (!(aspect < reference)) return cam;
  const rows = framing.taller || [];
  let upperAspect = reference;
  let upper = {eye: cam.eye, at: cam.at};
  for (let i = 0; i + 7 <= rows.length; i += 7) {
    const next = {aspect: rows[i], eye: rows.slice(i + 1, i + 4), at: rows.slice(i + 4, i + 7)};
    if (!(next.aspect < upperAspect)) break;
    if (aspect >= next.aspect) {
      const t = (upperAspect - aspect) / (upperAspect - next.aspect);
      const mix = (a, b) => a.map((v, k) => v + (b[k] - v) * t);
      return {...cam, eye: mix(upper.eye, next.eye), at: mix(upper.at, next.at)};
    }
    upperAspect = next.aspect;
    upper = next;
  }
  return {...cam, eye: upper.eye, at: upper.at};
}

const sub = (a, b) => a.map((v, i) => v - b[i]);
const dot = (a, b) => a.reduce((s, v, i) => s + v * b[i], 0);
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const unit = (a) => {
  const l = Math.hypot(...a);
  return a.map((v) => v / l);
};

/// Screen point (CSS pixels from the top left) of the world point `p` on a `width` x `height` screen.
function project(p, width, height, cam = camera(width, height)) {
  const forward = unit(sub(cam.at, cam.eye));
  const right = unit(cross([0, 1, 0], forward));
  const up = cross(forward, right);
  const d = sub(p, cam.eye);
  const depth = dot(d, forward);
  // the width is fitted down to the 9:16 shape; a wider screen keeps that shape's vertical view
  const tanV = Math.tan((cam.horizontalFov * Math.PI) / 360) / Math.min(width / height, cam.reference || 9 / 16);
  const tanH = tanV * (width / height);
  return [(width / 2) * (1 + dot(d, right) / depth / tanH), (height / 2) * (1 - dot(d, up) / depth / tanV)];
}

function cellCentre(x, y) {
  return [2 * x - 4, TILE_TOP, 2 * y - 6];
}

/// The cell a world position is over, or null off the board.
function cellAt(wx, wz) {
  const x = Math.round((wx + 4) / 2);
  const y = Math.round((wz + 6) / 2);
  return x >= 0 && x < 5 && y >= 0 && y < 7 ? {x, y} : null;
}

// The team colours of the tiles' lit top faces: the design's colours, which the light and the ambient
// leave within a few steps (the neutral grey comes out a little darker)
const COLOURS = {
  B: [0x2f, 0x7b, 0xff],
  R: [0xff, 0x4a, 0x4a],
  N: [0xd8, 0xd2, 0xc4],
};
const TOLERANCE = 40;  // per channel

/// 'B', 'R', 'N' for a pixel within the tolerance of a tile colour, else null.
function classify([r, g, b]) {
  let best = null;
  let bestDistance = Infinity;
  for (const [key, c] of Object.entries(COLOURS)) {
    const d = Math.max(Math.abs(r - c[0]), Math.abs(g - c[1]), Math.abs(b - c[2]));
    if (d <= TOLERANCE && d < bestDistance) {
      best = key;
      bestDistance = d;
    }
  }
  return best;
}

/// The median colour of a (2r+1)^2 patch of an image around (x, y) in image pixels.
function patch(image, x, y, r) {
  const reds = [];
  const greens = [];
  const blues = [];
  for (let dy = -r; dy <= r; ++dy) {
    for (let dx = -r; dx <= r; ++dx) {
      const [pr, pg, pb] = image.at(Math.min(image.width - 1, Math.max(0, x + dx)), Math.min(image.height - 1, Math.max(0, y + dy)));
      reds.push(pr);
      greens.push(pg);
      blues.push(pb);
    }
  }
  const mid = (v) => v.sort((a, b) => a - b)[v.length >> 1];
  return [mid(reds), mid(greens), mid(blues)];
}

module.exports = {camera, project, cellCentre, cellAt, classify, patch, COLOURS, TOLERANCE};
