// Prints the web build's download size (raw and gzip), the time from page load to the game's first
// frame in headless Chromium (median of a few cold loads, each in a fresh browser profile), and the
// frame rate while playing on the phone screen at 1, 2 and 3 device pixels per CSS pixel, with the
// drawing buffer the page chose, over a few spans of seconds (the page may step down on slow frames).
// Usage: node figures.mjs [web build folder] [loads]
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { gameState, launchChromium, phone } from './browser.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const folder = process.argv[2] ?? join(here, '../../build/web/src');
const loads = Number(process.argv[3] ?? 5);
if (!Number.isInteger(loads) || loads < 1) {
  console.error(`loads: "${process.argv[3]}" is not a positive whole number`);
  process.exit(2);
}

const spanMs = 3000;
const spans = 4;

// Starts a game on the phone in a browser of its own and gives, span by span, the canvas's buffer and
// the game's frame rate.
async function frameRates(deviceScaleFactor) {
  const own = await launchChromium();
  try {
    return await playAndCount(await own.newPage({ ...phone, deviceScaleFactor }));
  } finally {
    await own.close();
  }
}

async function playAndCount(page) {
  const ready = page.waitForEvent('console', {
    predicate: (message) => message.text().includes('Ready: first frame'), timeout: 60000 });
  await page.goto(site.url);
  await ready;
  const until = async (what, check) => {
    for (const start = Date.now(); ; await page.waitForTimeout(100)) {
      const state = await gameState(page);
      if (check(state)) return state;
      if (Date.now() - start > 120000) throw new Error(`timed out waiting for ${what}`);
    }
  };
  const menu = await until('the main menu', (s) => s.phase === 'MAIN_MENU' && s.buttons?.PlayButton);
  const box = await page.locator('#canvas').boundingBox();
  const [fx, fy] = menu.buttons.PlayButton;
  await page.touchscreen.tap(box.x + fx * box.width, box.y + fy * box.height);
  await until('the game phase', (s) => s.phase === 'GAME' && s.player);
  const sample = () => page.evaluate(() => ({
    frame: JSON.parse(Module.UTF8ToString(Module._airlands_state_dump())).frame,
    now: performance.now(), buffer: `${Module.canvas.width}×${Module.canvas.height}` }));
  const seen = [];
  let last = await sample();
  for (let i = 0; i < spans; ++i) {
    await page.waitForTimeout(spanMs);
    const next = await sample();
    seen.push(`${next.buffer} ${((next.frame - last.frame) * 1000 / (next.now - last.now)).toFixed(0)} fps`);
    last = next;
  }
  return seen.join(', ');
}

const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
let raw = 0;
let zipped = 0;
for (const name of ['airlands.wasm', 'airlands.js', 'airlands.data', 'index.html']) {
  const bytes = readFileSync(join(folder, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  zipped += gz;
  console.log(`${name.padEnd(14)} ${kb(bytes.length).padStart(10)} raw ${kb(gz).padStart(10)} gzip`);
}
console.log(`${'in all'.padEnd(14)} ${kb(raw).padStart(10)} raw ${kb(zipped).padStart(10)} gzip` +
            ` (goal: at most 4096 KiB gzip)`);

const site = await serve(folder);
const browser = await launchChromium();
const times = [];
const rates = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    // The game logs its ready line right after its first frame; performance.now() counts from navigation.
    await page.addInitScript(() => {
      for (const level of ['log', 'info', 'warn', 'error']) {
        const write = console[level];
        console[level] = (...args) => {
          if (window.firstFrameMs === undefined && String(args[0]).includes('Ready: first frame'))
            window.firstFrameMs = performance.now();
          write.apply(console, args);
        };
      }
    });
    await page.goto(site.url);
    times.push(await (await page.waitForFunction(() => window.firstFrameMs, null, { timeout: 60000 })).jsonValue());
    await context.close();
  }
  for (const deviceScaleFactor of [1, 2, 3])
    rates.push(`${deviceScaleFactor}×: ${await frameRates(deviceScaleFactor)}`);
} finally {
  await browser.close();
  site.server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame after page load: median ${median.toFixed(0)} ms of ${loads} loads ` +
            `(${times.map((t) => t.toFixed(0)).join(', ')} ms; goal: within 1500 ms)`);
console.log(`frame rate playing on a ${phone.viewport.width}×${phone.viewport.height} phone ` +
            `(buffer and frames a second, per ${spanMs / 1000} s span):`);
for (const line of rates) console.log(`  ${line}`);
