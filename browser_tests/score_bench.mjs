// copyspeed-score's page with a pile of 1,000 copies of 2,000 characters, in headless Chromium:
// the time from the choice of the files to the table on screen, against two anchors measured in
// the same run: a plain page that reads the same files and shows a table of their names and
// sizes (what any page pays for the files and a table of 1,000 rows), and the native
// copyspeed-score on the same files.
//
// With --long, one pile as an examiner's worst day: 1,000 copies graded against a sent text of
// 100,000 characters, the page's longest wait between two frames while it is scored (a page that
// scored on its own thread would show the whole run here) and the browser's memory at its peak
// over what it held before, each beside the same for the anchor page.
//
// Usage: node browser_tests/score_bench.mjs [--runs N] [--long]   (after scripts/build-web.sh
//        and the native build)

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { ROOT, launchBrowser, newPage } from './browser.mjs';

const PAGE = path.resolve(ROOT, process.env.COPYSPEED_SCORE_PAGE ?? 'build-web/copyspeed-score.html');
const PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SCORE ?? 'build/copyspeed-score');
const COPIES = 1000;
const CHARACTERS = 2000;
const runsAt = process.argv.indexOf('--runs');
const RUNS = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;

// The anchor page: the same choice, the files read as the score page reads them, and a table of
// one row per file written as the score page writes its table; no scoring.
const ANCHOR_PAGE = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>anchor</title></head>
<body><input id="copies" type="file" multiple><table id="scores"></table><script>
'use strict';
window.lastSeconds = null;
document.getElementById('copies').addEventListener('change', async (event) => {
  const started = performance.now();
  const read = await Promise.all([...event.target.files].map(async (file) =>
    ({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) })));
  const escape = (text) => text.replace(/[&<>"]/g, (c) => '&#' + c.charCodeAt(0) + ';');
  document.getElementById('scores').innerHTML = '<thead><tr><th>file</th><th>bytes</th></tr>' +
    '</thead><tbody>' + read.map((file) => '<tr><td>' + escape(file.name) + '</td><td>' +
    file.bytes.length + '</td></tr>').join('') + '</tbody>';
  requestAnimationFrame(() => requestAnimationFrame(() => {
    window.lastSeconds = (performance.now() - started) / 1000;
  }));
});
</script></body></html>
`;

// A fixed pseudo-random sequence, so that every run scores the same pile.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// Words of legal characters, letters mostly, with digits and marks, to exactly `length`.
function copyText(random, length) {
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  const others = '0123456789.,?/';
  let text = '';
  while (text.length < length) {
    const size = 1 + Math.floor(random() * 7);
    for (let i = 0; i < size; ++i) {
      text += random() < 0.9 ? letters[Math.floor(random() * 26)] : others[Math.floor(random() * others.length)];
    }
    text += ' ';
  }
  return text.slice(0, length);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-score-bench-'));
  const random = generator(20261224);
  const sent = copyText(random, CHARACTERS);
  fs.writeFileSync(path.join(scratch, 'sent.txt'), sent);
  const files = [];
  for (let i = 0; i < COPIES; ++i) {
    // Each copy the sent text with a few characters miscopied, so that grading has work to do.
    const chars = [...sent];
    for (let k = 0; k < 20; ++k) {
      chars[Math.floor(random() * chars.length)] = 'E';
    }
    const name = path.join(scratch, `copy ${String(i + 1).padStart(4, '0')}.txt`);
    fs.writeFileSync(name, chars.join(''));
    files.push(name);
  }
  const anchorPage = path.join(scratch, 'anchor.html');
  fs.writeFileSync(anchorPage, ANCHOR_PAGE);

  const chromium = await launchBrowser();

  // One choice on a fresh page: the page's own figure (from the change event to the frame after
  // the one that drew the table) and the one seen from here (the files handed over, then the
  // rows there).
  async function choice(url, prepare, secondsIn) {
    const page = await newPage(chromium.browser);
    await page.goto(url);
    await prepare(page);
    const input = await page.$('#copies');
    const started = performance.now();
    await input.uploadFile(...files);
    await page.waitForFunction((n) => document.querySelectorAll('#scores tbody tr').length === n,
      { timeout: 60000 }, COPIES);
    const outside = (performance.now() - started) / 1000;
    await page.waitForFunction(secondsIn, { timeout: 60000 });
    const inside = await page.evaluate(secondsIn);
    await page.close();
    return { inside, outside };
  }

  const scorePage = (graded) => async (page) => {
    await page.$eval('#speed', (input) => {
      input.value = '20';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    if (graded) {
      await (await page.$('#sent')).uploadFile(path.join(scratch, 'sent.txt'));
    }
    // The program ready and the page at rest, as they are long before an examiner has chosen
    // the files.
    await page.evaluate(() => window.copyspeedScore.csv().catch(() => null));
    await new Promise((resolve) => setTimeout(resolve, 500));
  };
  const rows = {
    anchor: [],
    scored: [],
    graded: [],
  };
  const native = { scored: [], graded: [] };
  const names = files.map((file) => path.basename(file));
  for (let run = 0; run < RUNS; ++run) {
    rows.anchor.push(await choice(pathToFileURL(anchorPage).href, async () => {},
      () => window.lastSeconds));
    rows.scored.push(await choice(pathToFileURL(PAGE).href, scorePage(false),
      () => window.copyspeedScore.lastSeconds));
    rows.graded.push(await choice(pathToFileURL(PAGE).href, scorePage(true),
      () => window.copyspeedScore.lastSeconds));
    for (const [kind, extra] of [['scored', []], ['graded', ['--sent', 'sent.txt']]]) {
      const started = performance.now();
      const result = spawnSync(PROGRAM, ['--speed', '20', ...extra, '--format', 'csv', '--', ...names],
        { cwd: scratch, maxBuffer: 1 << 26 });
      native[kind].push((performance.now() - started) / 1000);
      if (result.status !== 0) {
        throw new Error(`copyspeed-score ended with ${result.status}: ${result.stderr}`);
      }
    }
  }
  await chromium.close();
  fs.rmSync(scratch, { recursive: true, force: true });

  const anchor = median(rows.anchor.map((r) => r.inside));
  console.log(`${COPIES} copies of ${CHARACTERS} characters, median of ${RUNS} runs, seconds ` +
    'from the choice of the files to the table on screen');
  console.log('                                   in page  seen from outside  / anchor page  / native');
  const line = (label, times, nativeTimes) => {
    const inside = median(times.map((r) => r.inside));
    const outside = median(times.map((r) => r.outside));
    const versusNative = nativeTimes ? (inside / median(nativeTimes)).toFixed(1) : '-';
    console.log(`${label.padEnd(34)} ${inside.toFixed(3).padStart(7)}  ${outside.toFixed(3).padStart(17)}` +
      `  ${(inside / anchor).toFixed(2).padStart(13)}  ${versusNative.padStart(7)}`);
  };
  line('anchor: read files, table of names', rows.anchor, null);
  line('score page', rows.scored, native.scored);
  line('score page, graded (--sent)', rows.graded, native.graded);
  console.log(`native copyspeed-score: ${median(native.scored).toFixed(3)} s, graded ` +
    `${median(native.graded).toFixed(3)} s`);
}

// The resident memory of the browser and every process under it, in bytes.
function browserMemory(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    try {
      const parent = Number(fs.readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // not a process, or gone
    }
  }
  let total = 0;
  const visit = (id) => {
    try {
      total += Number(fs.readFileSync(`/proc/${id}/statm`, 'utf8').split(' ')[1]) * 4096;
    } catch {
      // gone
    }
    for (const child of children.get(id) ?? []) {
      visit(child);
    }
  };
  visit(pid);
  return total;
}

async function long() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-score-long-'));
  const random = generator(20270102);
  const sent = copyText(random, 100000);
  fs.writeFileSync(path.join(scratch, 'sent.txt'), sent);
  const files = [];
  for (let i = 0; i < COPIES; ++i) {
    const start = Math.floor(random() * (sent.length - CHARACTERS));
    const chars = [...sent.slice(start, start + CHARACTERS)];
    for (let k = 0; k < 20; ++k) {
      chars[Math.floor(random() * chars.length)] = 'E';
    }
    const name = path.join(scratch, `copy ${String(i + 1).padStart(4, '0')}.txt`);
    fs.writeFileSync(name, chars.join(''));
    files.push(name);
  }
  const anchorPage = path.join(scratch, 'anchor.html');
  fs.writeFileSync(anchorPage, ANCHOR_PAGE);
  const chromium = await launchBrowser();
  const pid = chromium.browser.process().pid;

  async function measure(url, prepare, secondsIn) {
    const page = await newPage(chromium.browser);
    await page.goto(url);
    await prepare(page);
    // The longest wait between two frames from here on.
    await page.evaluate(() => {
      window.longestFrameGap = 0;
      let last = performance.now();
      const frame = (now) => {
        window.longestFrameGap = Math.max(window.longestFrameGap, now - last);
        last = now;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    const before = browserMemory(pid);
    let peak = before;
    const sampler = setInterval(() => {
      peak = Math.max(peak, browserMemory(pid));
    }, 100);
    await (await page.$('#copies')).uploadFile(...files);
    await page.waitForFunction((n) => document.querySelectorAll('#scores tbody tr').length === n,
      { timeout: 300000 }, COPIES);
    await page.waitForFunction(secondsIn, { timeout: 60000 });
    clearInterval(sampler);
    const result = {
      seconds: await page.evaluate(secondsIn),
      gap: await page.evaluate(() => window.longestFrameGap),
      memory: peak - before,
    };
    await page.close();
    return result;
  }
  const anchor = await measure(pathToFileURL(anchorPage).href, async () => {}, () => window.lastSeconds);
  const graded = await measure(pathToFileURL(PAGE).href, async (page) => {
    await page.$eval('#speed', (input) => {
      input.value = '20';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await (await page.$('#sent')).uploadFile(path.join(scratch, 'sent.txt'));
    await page.evaluate(() => window.copyspeedScore.csv().catch(() => null));
    await new Promise((resolve) => setTimeout(resolve, 500));
  }, () => window.copyspeedScore.lastSeconds);
  await chromium.close();
  fs.rmSync(scratch, { recursive: true, force: true });
  const mb = (bytes) => (bytes / 1e6).toFixed(0);
  console.log(`${COPIES} copies of ${CHARACTERS} characters graded against 100,000 characters, one run`);
  console.log('                      seconds  longest frame gap  memory at peak over before');
  for (const [label, r] of [['anchor page', anchor], ['score page, graded', graded]]) {
    console.log(`${label.padEnd(20)} ${r.seconds.toFixed(2).padStart(8)}  ${r.gap.toFixed(0).padStart(14)} ms` +
      `  ${mb(r.memory).padStart(21)} MB`);
  }
  console.log(`score page / anchor: ${(graded.seconds / anchor.seconds).toFixed(1)} in time, ` +
    `${(graded.gap / anchor.gap).toFixed(1)} in the longest frame gap`);
}

(process.argv.includes('--long') ? long() : main()).catch((error) => {
  console.error(error);
  process.exit(1);
});
