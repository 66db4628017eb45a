// The score page's hearing of a 10-minute recording at 48 kHz (PARIS 200 times at 20 WPM, made
// by copyspeed-send: 28.8 million samples, 57.6 MB), in headless Chromium: the time from the
// choice of the file to the figures on screen, and of window.copyspeedAudio.listen on the same
// bytes, each beside two anchors measured in the same run: the native copyspeed-listen on the
// same file, and the same page reading the file whole (file.arrayBuffer()), what any page pays
// to hold it. Figures printed, nothing asserted.
//
// Usage: node browser_tests/listen_bench.mjs [--runs N]   (after scripts/build-web.sh and the
//        native build; best and median of N runs, default 5)

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { ROOT, launchBrowser, newPage } from './browser.mjs';

const PAGE = path.resolve(ROOT, process.env.COPYSPEED_SCORE_PAGE ?? 'build-web/copyspeed-score.html');
const LISTEN = path.resolve(ROOT, process.env.COPYSPEED_LISTEN ?? 'build/copyspeed-listen');
const SEND = path.resolve(ROOT, process.env.COPYSPEED_SEND ?? 'build/copyspeed-send');
const runsAt = process.argv.indexOf('--runs');
const RUNS = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;

const best = (times) => Math.min(...times);
const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
const seconds = (value) => `${value.toFixed(3)} s`;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-listen-bench-'));
try {
  const text = path.join(scratch, 'ten.txt');
  fs.writeFileSync(text, `${'PARIS '.repeat(200)}\n`);
  const made = spawnSync(SEND, ['--speed', '20', '--quiet', '--output', path.join(scratch, 'ten.wav'), text]);
  if (made.status !== 0) {
    throw new Error(`copyspeed-send: ${made.stderr}`);
  }
  // One name per run: choosing the same file twice is no change.
  const files = Array.from({ length: RUNS }, (_, run) => {
    const file = path.join(scratch, `ten-${run}.wav`);
    fs.copyFileSync(path.join(scratch, 'ten.wav'), file);
    return file;
  });

  const native = files.map((file) => {
    const started = process.hrtime.bigint();
    const run = spawnSync(LISTEN, ['--format', 'json', file], { maxBuffer: 1 << 24 });
    if (run.status !== 0) {
      throw new Error(`copyspeed-listen: ${run.stderr}`);
    }
    return Number(process.hrtime.bigint() - started) / 1e9;
  });

  const chromium = await launchBrowser();
  const page = await newPage(chromium.browser);
  await page.goto(pathToFileURL(PAGE).href);
  await page.waitForFunction(() => window.copyspeedAudio?.listen !== undefined);
  // The first hearing starts the worker and compiles the program: once before the runs.
  await page.evaluate(() => window.copyspeedAudio.listen(new Uint8Array(0), {}));

  const chosen = [];
  const reading = [];
  const listened = [];
  for (const file of files) {
    await page.evaluate(() => {
      window.benchStarted = performance.now();
      window.benchSeconds = null;
      document.getElementById('recording').addEventListener('change', () => {
        window.benchStarted = performance.now();
      }, { once: true, capture: true });
      new MutationObserver((changes, observer) => {
        if (!document.getElementById('listen-figures').hidden) {
          observer.disconnect();
          window.benchSeconds = (performance.now() - window.benchStarted) / 1000;
        }
      }).observe(document.getElementById('listen-figures'), { attributes: true });
    });
    await (await page.$('#recording')).uploadFile(file);
    await page.waitForFunction(() => window.benchSeconds !== null, { timeout: 120000 });
    chosen.push(await page.evaluate(() => window.benchSeconds));
    // The anchor and the script's way, on the file just chosen.
    const [read, heard] = await page.evaluate(async () => {
      const recording = document.getElementById('recording').files[0];
      let started = performance.now();
      const bytes = new Uint8Array(await recording.arrayBuffer());
      const readSeconds = (performance.now() - started) / 1000;
      started = performance.now();
      await window.copyspeedAudio.listen(bytes, {});
      return [readSeconds, (performance.now() - started) / 1000];
    });
    reading.push(read);
    listened.push(heard);
  }
  await chromium.close();

  console.log(`10 minutes at 48 kHz (${fs.statSync(files[0]).size} bytes), ${RUNS} runs, best and median:`);
  const rows = [
    ['native copyspeed-listen', native],
    ['the page reading the file whole', reading],
    ['the page: chosen to figures on screen', chosen],
    ['the page: copyspeedAudio.listen(bytes)', listened],
  ];
  for (const [name, times] of rows) {
    console.log(`  ${name.padEnd(40)} ${seconds(best(times))}  ${seconds(median(times))}` +
      `  x${(median(times) / median(native)).toFixed(2)} native, x${(median(times) / median(reading)).toFixed(1)} reading`);
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
