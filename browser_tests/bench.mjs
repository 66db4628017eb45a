// Figures of the page, each beside an anchor measured in the same run: a plain xterm.js page
// with the same terminal options that echoes what is typed. Prints; asserts nothing.
//   the page's size, and gzipped
//   the title: from the navigation to the terminal's rows showing it (the echo page: its prompt)
//   a typed key: from its keydown to its letter in the terminal's rows, median and p95 over 200 keys
// Usage: node browser_tests/bench.mjs   (after scripts/build-web.sh)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { PAGE, PAGE_URL, ROOT, XTERM, launchBrowser, newPage, recordTitleShown } from './browser.mjs';

const LOADS = 20;
const KEYS = 200;
// Enter after this many letters, so that the copy's lines stay within 80 characters.
const LINE = 40;

// The page's terminal options, read from its script so that both pages use the same.
function echoPage() {
  const script = fs.readFileSync(path.join(ROOT, 'web/page/copyspeed-page.js'), 'utf-8');
  const options = script.match(/const TEXT_MODE_THEME = \{[\s\S]*?\n\};/)[0] +
    script.match(/const terminal = new Terminal\(\{[\s\S]*?\n\}\);/)[0]
      .replace(/\bROWS\b/, '25').replace(/\bCOLUMNS\b/, '80');
  const html = `<!DOCTYPE html><html><head><meta charset="utf-8"><style>
${fs.readFileSync(path.join(XTERM, 'css/xterm.css'), 'utf-8')}</style></head>
<body style="margin:0;background:#000"><main style="padding:16px"><div id="terminal"></div></main>
<script>${fs.readFileSync(path.join(XTERM, 'lib/xterm.js'), 'utf-8')}</script>
<script>${options}
terminal.open(document.getElementById('terminal'));
terminal.onData((data) => terminal.write(data.replace(/\\r/g, '\\r\\n')));
terminal.write('COPYSPEED echo');
terminal.focus();</script></body></html>`;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-echo-'));
  const file = path.join(folder, 'echo.html');
  fs.writeFileSync(file, html);
  return { url: pathToFileURL(file).href, remove: () => fs.rmSync(folder, { recursive: true }) };
}

async function open(browser, url) {
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(recordTitleShown);
  await page.goto(url);
  await page.waitForFunction(() => window.titleShownAt !== undefined, { timeout: 10000 });
  return page;
}

async function titleTimes(browser, url) {
  const times = [];
  for (let load = 0; load < LOADS; load += 1) {
    const page = await open(browser, url);
    times.push(await page.evaluate(() => window.titleShownAt));
    await page.close();
  }
  return times;
}

// Each letter's time from its keydown to the first change of the text in the terminal's rows
// (a redraw of the cursor alone does not count).
async function keyTimes(browser, url, before) {
  const page = await open(browser, url);
  await page.keyboard.type(before);
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.evaluate(() => {
    window.keyTimes = [];
    const rows = document.querySelector('.xterm-rows');
    let pressed = null;
    document.addEventListener('keydown', (event) => {
      pressed = event.key.length === 1 ? { at: performance.now(), text: rows.textContent } : null;
    }, true);
    new MutationObserver(() => {
      if (pressed !== null && rows.textContent !== pressed.text) {
        window.keyTimes.push(performance.now() - pressed.at);
        pressed = null;
      }
    }).observe(rows, { subtree: true, childList: true, characterData: true });
  });
  const times = [];
  const letters = 'PARIS';
  for (let key = 0; key < KEYS; key += 1) {
    if (key > 0 && key % LINE === 0) {
      await page.keyboard.press('Enter');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    times.push(await press(page, letters[key % letters.length]));
  }
  await page.close();
  return times;
}

async function press(page, key) {
  const seen = await page.evaluate(() => window.keyTimes.length);
  await page.keyboard.press(key);
  await page.waitForFunction((count) => window.keyTimes.length > count, { timeout: 5000, polling: 'mutation' }, seen);
  return page.evaluate(() => window.keyTimes.at(-1));
}

function median(values) {
  return quantile(values, 0.5);
}
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil(q * sorted.length) - 1)];
}
const ms = (value) => `${value.toFixed(1)} ms`;

const page = fs.readFileSync(PAGE);
const gzipped = zlib.gzipSync(page, { level: 9 }).length;
console.log(`bench: page ${page.length} bytes (${(page.length / 1024).toFixed(0)} KiB), gzipped ${gzipped} bytes (${(gzipped / 1024).toFixed(0)} KiB)`);

const echo = echoPage();
const chromium = await launchBrowser();
try {
  const title = await titleTimes(chromium.browser, PAGE_URL);
  const echoTitle = await titleTimes(chromium.browser, echo.url);
  console.log(`bench: title shown, median of ${LOADS} loads: copyspeed ${ms(median(title))} ` +
    `(max ${ms(Math.max(...title))}), echo page ${ms(median(echoTitle))}, ratio ${(median(title) / median(echoTitle)).toFixed(2)}`);

  const keys = await keyTimes(chromium.browser, PAGE_URL, 'x\r\r20\r1\r');
  const echoKeys = await keyTimes(chromium.browser, echo.url, '');
  for (const [name, q] of [['median', 0.5], ['p95', 0.95]]) {
    const own = quantile(keys, q);
    const anchor = quantile(echoKeys, q);
    console.log(`bench: key on screen, ${name} of ${KEYS}: copyspeed ${ms(own)}, echo page ${ms(anchor)}, ratio ${(own / anchor).toFixed(2)}`);
  }
} finally {
  await chromium.close();
  echo.remove();
}
