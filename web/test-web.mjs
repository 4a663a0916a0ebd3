// Serves the browser build on 127.0.0.1, opens a page in the system's headless Chromium and checks
// what a player and a host page would see.
//   node web/test-web.mjs BUILD_DIR probe   the toolchain probe: frames, image, font, mixer, bridge
//   node web/test-web.mjs BUILD_DIR game    the game page: it starts and draws frames
//   node web/test-web.mjs BUILD_DIR training   the game page on a phone: taps through the title and
//                                          the story, and walks the first lesson with the left thumb
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '.deps', 'node_modules', 'index.js'));
const { chromium } = require('playwright-core');

const buildDir = path.resolve(process.argv[2] || 'build-web');
const mode = process.argv[3] || 'probe';
const pageFile = mode === 'probe' ? 'probe.html' : 'zorvat.html';
const TIMEOUT_MS = 90000;

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// --- a static server that never leaves the build folder ---------------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };
function serve(root) {
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(root, '.' + urlPath);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- PNG reading, enough for Chromium's own screenshots ----------------------------------------------
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6)) throw new Error('unexpected PNG format');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

function colourStats(png) {
  const colours = new Map();
  for (let i = 0; i < png.pixels.length; i += png.channels) {
    const key = (png.pixels[i] << 16) | (png.pixels[i + 1] << 8) | png.pixels[i + 2];
    colours.set(key, (colours.get(key) || 0) + 1);
  }
  return colours;
}

function hasColour(colours, r, g, b, tolerance = 6) {
  for (const key of colours.keys()) {
    if (Math.abs(((key >> 16) & 255) - r) <= tolerance && Math.abs(((key >> 8) & 255) - g) <= tolerance &&
        Math.abs((key & 255) - b) <= tolerance) return true;
  }
  return false;
}

// Where the big amber button of a screen is: the middle of the rows that hold a long run of its
// colour (the title's START, the story's LET'S GO), or null.
const BUTTON = [255, 181, 71];
function near(png, i, rgb, tolerance) {
  const p = png.pixels;
  return Math.abs(p[i] - rgb[0]) <= tolerance && Math.abs(p[i + 1] - rgb[1]) <= tolerance &&
    Math.abs(p[i + 2] - rgb[2]) <= tolerance;
}
function amberButton(png) {
  let sx = 0, sy = 0, n = 0;
  for (let y = 0; y < png.height; y++) {
    let row = 0, rx = 0;
    for (let x = 0; x < png.width; x++) {
      if (near(png, (y * png.width + x) * png.channels, BUTTON, 8)) { row++; rx += x; }
    }
    if (row >= 120) { sx += rx; sy += y * row; n += row; }
  }
  return n ? { x: sx / n, y: sy / n } : null;
}
// Amber pixels in a ring about a point, from r0 to r1.
function amberIn(png, cx, cy, r0, r1) {
  let n = 0;
  for (let y = Math.max(0, Math.floor(cy - r1)); y < Math.min(png.height, cy + r1); y++) {
    for (let x = Math.max(0, Math.floor(cx - r1)); x < Math.min(png.width, cx + r1); x++) {
      const d = Math.hypot(x - cx, y - cy);
      if (d >= r0 && d <= r1 && near(png, (y * png.width + x) * png.channels, BUTTON, 36)) n++;
    }
  }
  return n;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium is not on PATH (set CHROMIUM to its path)');
}

// --- the run -----------------------------------------------------------------------------------------
// The host page's values hold characters that would break out of a script string if the game
// ever pasted them into script source.
const SAVE = { callsign: 'Ace "Q" \\ \' `${x}` </script> ★', credits: 7, loadout: { gun: 'pulse' } };

const server = await serve(buildDir);
const port = server.address().port;
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic'],
});
// A phone held sideways: a touch screen, and a browser that says it is on Android.
const PHONE = { width: 1280, height: 720 };
const ANDROID = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/120.0.0.0 Mobile Safari/537.36';
try {
  const context = mode === 'training'
    ? await browser.newContext({ viewport: PHONE, hasTouch: true, isMobile: true, userAgent: ANDROID })
    : await browser.newContext({ viewport: { width: 640, height: 360 } });
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (msg) => lines.push(msg.text()));
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.addInitScript((save) => {
    window.ZORVAT_SAVE = JSON.stringify(save);
    window.ZORVAT_GUEST = true;
    window.__calls = [];
    window.zorvatSave = function () { window.__calls.push(['zorvatSave', Array.from(arguments)]); };
  }, SAVE);
  await page.goto(`http://127.0.0.1:${port}/${pageFile}`);

  if (mode === 'probe') {
    const started = Date.now();
    while (!lines.includes('PROBE frames 30') && errors.length === 0 && Date.now() - started < TIMEOUT_MS) {
      await page.waitForTimeout(250);
    }
    const line = (step) => lines.find((l) => l.startsWith(`PROBE ${step} `)) || '(none)';
    check('no page errors', errors.length === 0, errors.join(' | '));
    check('frames are drawn', lines.includes('PROBE frames 30'), lines.filter((l) => l.startsWith('PROBE')).join(' | '));
    check('SDL renders through WebGL', line('sdl').startsWith('PROBE sdl ok opengles2'), line('sdl'));
    check('SDL_image reads PNG, JPEG and WebP', line('image') === 'PROBE image ok png=1 jpg=1 webp=1', line('image'));
    check('SDL_ttf renders a WOFF2 face', line('font').startsWith('PROBE font ok '), line('font'));
    check('SDL_mixer opens with MP3', line('mixer') === 'PROBE mixer ok mp3=1', line('mixer'));
    check('unknown page names are refused', line('bridge') === 'PROBE bridge ok refused-unknown', line('bridge'));

    const calls = await page.evaluate(() => window.__calls);
    const saves = calls.filter((c) => c[0] === 'zorvatSave');
    check('zorvatSave called once with one text argument',
      saves.length === 1 && saves[0][1].length === 1 && typeof saves[0][1][0] === 'string', JSON.stringify(calls));
    if (saves.length === 1) {
      const sent = JSON.parse(saves[0][1][0]);
      check('the bridge read ZORVAT_SAVE intact', JSON.stringify(sent.save) === JSON.stringify(SAVE),
        JSON.stringify(sent.save));
      check('the bridge read ZORVAT_GUEST as true', sent.guest === true);
      check('desktop Chromium is tagged web only', JSON.stringify(sent.tags) === '["web"]', JSON.stringify(sent.tags));
    }
  } else if (mode === 'training') {
    await playTraining(page, errors);
  } else {
    await page.waitForTimeout(8000);
    check('no page errors', errors.length === 0, errors.join(' | '));
  }

  const shot = await page.screenshot();
  fs.writeFileSync(path.join(buildDir, `test-web-${mode}.png`), shot);
  const colours = colourStats(decodePng(shot));
  check('the screenshot is not blank', colours.size >= 8, `${colours.size} colours`);
  if (mode === 'probe') check('the probe\'s bar is on screen', hasColour(colours, 255, 96, 32));
} finally {
  await browser.close();
  server.close();
}

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

// --- the first lesson on a phone ---------------------------------------------------------------------
async function screen(page) { return decodePng(await page.screenshot()); }

// Waits for a screen's amber button and taps it; whether it was there.
async function tapButton(page, name, seconds) {
  const started = Date.now();
  let at = null;
  while (!at && Date.now() - started < seconds * 1000) {
    await page.waitForTimeout(500);
    at = amberButton(await screen(page));
  }
  check(`${name} is on screen`, at !== null);
  if (at) await page.touchscreen.tap(Math.round(at.x), Math.round(at.y));
  return at !== null;
}

// The amber ring the lesson puts around the MELEE button, bottom right, r + 10 to r + 20 px out.
function meleeRing(png) {
  const r = 70;
  return amberIn(png, png.width - 104, png.height - 104, r + 8, r + 22);
}

async function playTraining(page, errors) {
  if (!await tapButton(page, 'START', TIMEOUT_MS / 1000)) return;
  await page.waitForTimeout(1500);
  if (!await tapButton(page, "LET'S GO", 10)) return;
  await page.waitForTimeout(3000);
  const before = meleeRing(await screen(page));
  check('the first lesson lights no button', before < 200, `${before} amber pixels about MELEE`);

  // The left thumb, put down afresh for each leg: down past the wall beside the drop point, right
  // along its foot, and up and right across the marker. A drag of 120 px holds the stick at full
  // tilt; the last leg crosses the marker's reach for most of a second, so frame pacing matters little.
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  const from = { x: 200, y: 480 };
  const legs = [[0, 120, 1000], [120, 0, 1500], [85, -85, 1500]];
  for (const [dx, dy, ms] of legs) {
    await touch('touchStart', from.x, from.y);
    for (let i = 1; i <= 4; i++) {
      await touch('touchMove', from.x + dx * i / 4, from.y + dy * i / 4);
      await page.waitForTimeout(20);
    }
    await page.waitForTimeout(ms);
    await touch('touchEnd', 0, 0);
  }

  // The next lesson asks for MELEE: its button pulses amber.
  let after = 0;
  const started = Date.now();
  while (after < 800 && Date.now() - started < 5000) {
    await page.waitForTimeout(250);
    after = meleeRing(await screen(page));
  }
  check('walking onto the marker passes the first lesson and lights MELEE', after >= 800,
    `${after} amber pixels about MELEE`);
  check('no page errors', errors.length === 0, errors.join(' | '));
}
