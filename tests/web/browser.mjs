// Headless Chromium for the web build: the one on PATH (or AIRLANDS_CHROMIUM), with software WebGL2
// and nothing that reaches for the network.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { chromium } from 'playwright-core';

export function findChromium() {
  const named = process.env.AIRLANDS_CHROMIUM;
  if (named) {
    if (!existsSync(named)) throw new Error(`AIRLANDS_CHROMIUM=${named}: no such file`);
    return named;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH: try the next name
    }
  }
  throw new Error('no Chromium found on PATH: install Debian\'s chromium or set AIRLANDS_CHROMIUM');
}

export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
}

// A phone in portrait: 390×844 CSS pixels at three device pixels each, touch screen.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The game's state dump (phase, player, buttons, save, ...), read from the running page.
export async function gameState(page) {
  return page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun
      ? JSON.parse(Module.UTF8ToString(Module._airlands_state_dump())) : {});
}
