// Prints the web build's download size (raw and gzip) and the time from page load to the game's
// first frame in headless Chromium (median of a few cold loads, each in a fresh browser profile).
// Usage: node figures.mjs [web build folder] [loads]
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchChromium, phone } from './browser.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const folder = process.argv[2] ?? join(here, '../../build/web/src');
const loads = Number(process.argv[3] ?? 5);
if (!Number.isInteger(loads) || loads < 1) {
  console.error(`loads: "${process.argv[3]}" is not a positive whole number`);
  process.exit(2);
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
} finally {
  await browser.close();
  site.server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame after page load: median ${median.toFixed(0)} ms of ${loads} loads ` +
            `(${times.map((t) => t.toFixed(0)).join(', ')} ms; goal: within 1500 ms)`);
