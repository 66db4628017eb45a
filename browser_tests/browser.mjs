// Shared by the browser tests and the benchmark: Debian's chromium, headless, driven by
// puppeteer-core (which downloads no browser), and the paths of what is tested.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const PAGE = path.resolve(ROOT, process.env.COPYSPEED_PAGE ?? 'build-web/copyspeed.html');
export const PAGE_URL = pathToFileURL(PAGE).href;
export const SCORE_PAGE = path.resolve(ROOT, process.env.COPYSPEED_SCORE_PAGE ?? 'build-web/copyspeed-score.html');
// The native program, whose stream-mode dump the page's screens are held to.
export const NATIVE = path.resolve(ROOT, process.env.COPYSPEED ?? 'build/copyspeed');
// The terminal that the page inlines, as web/package-lock.json pins it.
export const XTERM = path.join(ROOT, 'web/node_modules/@xterm/xterm');

// CHROMIUM names the browser; otherwise the first of Debian's names on PATH.
function findChromium() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
      const candidate = path.join(folder, name);
      if (folder && fs.existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), nor CHROMIUM set');
}

// A browser with a profile of its own, which close() removes again.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// What the tests of a file share, made before the first and removed after the last: a browser
// (`shared.chromium`) and a scratch folder (`shared.scratch`), once the files `needed` are there.
export function sharedBrowser(name, needed) {
  const shared = {};
  before(async () => {
    for (const file of needed) {
      assert.ok(fs.existsSync(file), `${file} is missing: run scripts/build-web.sh and build the native programs`);
    }
    shared.scratch = fs.mkdtempSync(path.join(os.tmpdir(), `copyspeed-${name}-`));
    shared.chromium = await launchBrowser();
  });
  after(async () => {
    await shared.chromium?.close();
    if (shared.scratch) {
      fs.rmSync(shared.scratch, { recursive: true, force: true });
    }
  });
  return shared;
}

// The score page in a window of 1400 x 900, once `ready` (a function run in the page) holds.
export async function openScorePage(browser, ready) {
  const page = await newPage(browser);
  await page.setViewport({ width: 1400, height: 900 });
  await page.goto(pathToFileURL(SCORE_PAGE).href);
  await page.waitForFunction(ready);
  return page;
}

// A field given its text as typing gives it, with the input event that typing sends.
export async function setField(page, id, value) {
  await page.$eval(`#${id}`, (input, text) => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

// A page of its own, with the window the size of the 80 x 25 terminal and a margin.
export async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 560 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  return page;
}

// Run in a page before its scripts (evaluateOnNewDocument): records, from the start of the document, when the terminal's rows first show the title.
export function recordTitleShown() {
  new MutationObserver((_, observer) => {
    const rows = document.querySelector('.xterm-rows');
    if (rows && rows.textContent.includes('COPYSPEED')) {
      window.titleShownAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// Serves one file over http on a free port of the loopback interface.
export async function serveFile(file) {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/${path.basename(file)}`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      // The browser keeps its connection open; close() alone would wait for it.
      server.closeAllConnections();
    }),
  };
}

// The screen of that name in tests/support/screens.txt, which the Python and unit tests read too:
// its 25 rows, each {NAME} in them filled in from `values`.
export function expectedScreen(name, values = {}) {
  const lines = fs.readFileSync(path.join(ROOT, 'tests/support/screens.txt'), 'utf-8').split('\n');
  const start = lines.indexOf(`[${name}]`);
  assert.ok(start >= 0, `no screen [${name}] in tests/support/screens.txt`);
  const rows = Array(25).fill('');
  for (const line of lines.slice(start + 1)) {
    if (line === '') {
      break;
    }
    const [row, ...text] = line.split('|');
    if (row !== 'cursor') {
      rows[Number(row) - 1] = text.join('|').replace(/\{(\w+)\}/g, (all, key) => values[key] ?? all);
    }
  }
  return rows;
}

// The native program's stream-mode dump for `keys` (bytes): its 25 rows.
export function nativeScreen(keys) {
  const done = spawnSync(NATIVE, [], { input: Buffer.from(keys), timeout: 10000 });
  if (done.status !== 0) {
    throw new Error(`${NATIVE} ended with ${done.status}: ${done.stderr}`);
  }
  const rows = done.stdout.toString('utf-8').split('\n');
  rows.pop();
  return rows;
}
