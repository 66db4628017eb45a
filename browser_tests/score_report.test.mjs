// The score page's report and aligned views in headless Chromium, from file://: the report the
// page gives is the command line's `--format html` byte for byte for the same files, settings,
// title and date; a copy's row opens its aligned view, its marks shown by their letters.
//
// Usage: node --test browser_tests/score_report.test.mjs   (after scripts/build-web.sh and the
//        native build; the programs are found at build-web/copyspeed-score.html and
//        build/copyspeed-score, or where COPYSPEED_SCORE_PAGE and COPYSPEED_SCORE say)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { ROOT, launchBrowser, newPage, setField } from './browser.mjs';

const PAGE = path.resolve(ROOT, process.env.COPYSPEED_SCORE_PAGE ?? 'build-web/copyspeed-score.html');
const PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SCORE ?? 'build/copyspeed-score');
// The aligned view of a copy in the page, for the eye.
const SCREENSHOT = path.resolve(ROOT,
  process.env.COPYSPEED_VIEW_SCREENSHOT ?? 'build-web/score-aligned-view.png');

const SENT = 'CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST 579 NAME ANN QTH BOSTON MA K\n';
const COPIES = [
  ['solid.txt', 'CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST 579 NAME AN\n'],
  ['errors.txt', 'CQ CQ DE W1AV W1AW K\nW1AW DE K2XYS RST 578 NAME ANN QTH BOSTEN MA K\n'],
  ['<i>failed.txt', 'CQ CQ DE W1AW\nW1AW DE K2XY RST 559 NAME JAN QTH BOSTON\n*\nafter the end\n'],
  ['illegal.txt', 'CQ # DE\n'],
];

let chromium;
let folder;

before(async () => {
  assert.ok(fs.existsSync(PAGE), `${PAGE} is missing: run scripts/build-web.sh`);
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-score-report-'));
  fs.writeFileSync(path.join(folder, 'sent.txt'), SENT);
  for (const [name, text] of COPIES) {
    fs.writeFileSync(path.join(folder, name), text);
  }
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

test('the report is the command line\'s, and a row opens its aligned view', async () => {
  const page = await newPage(chromium.browser);
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(pathToFileURL(PAGE).href);
  await page.waitForFunction(() => window.copyspeedScore?.html !== undefined);
  await setField(page, 'speed', '5');
  // The page scores again once typing pauses: past that pause the files are chosen.
  await new Promise((resolve) => setTimeout(resolve, 400));
  await (await page.$('#sent')).uploadFile(path.join(folder, 'sent.txt'));
  await (await page.$('#copies')).uploadFile(...COPIES.map(([name]) => path.join(folder, name)));
  await page.waitForFunction(() => document.querySelectorAll('#scores tbody tr').length === 4);
  await setField(page, 'report-title', 'Club test <2 January>');
  const html = await page.evaluate(() => window.copyspeedScore.html());

  // The page's date is today's where it runs: the command line's the same day, from
  // SOURCE_DATE_EPOCH at that day's start.
  const date = /<time datetime="(\d{4}-\d{2}-\d{2})">/.exec(html)[1];
  const epoch = String(Date.parse(`${date}T00:00:00Z`) / 1000);
  const run = spawnSync(PROGRAM, ['--speed', '5', '--sent', 'sent.txt', '--format', 'html',
    '--title', 'Club test <2 January>', '--', ...COPIES.map(([name]) => name)],
  { cwd: folder, env: { ...process.env, SOURCE_DATE_EPOCH: epoch } });
  assert.equal(run.stderr.toString(), '');
  assert.equal(html, run.stdout.toString('utf8'));
  assert.equal(date, await page.evaluate(() => {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
  }));

  // The view of the copy with four errors, opened from its row by the keyboard.
  await page.waitForSelector('#scores tbody tr:nth-child(2) button.view-button');
  await page.focus('#scores tbody tr:nth-child(2) button.view-button');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('aligned-view').hidden);
  const shown = await page.evaluate(() => ({
    name: document.getElementById('aligned-name').textContent,
    rows: document.getElementById('aligned-rows').textContent,
    replaced: document.querySelectorAll('#aligned-rows .mark-r').length,
    focused: document.activeElement.id,
  }));
  assert.equal(shown.name, 'errors.txt');
  assert.equal(shown.rows,
    'Sent  : CQ CQ DE W1AW W1AW K W1AW DE K2XYZ RST 579 NAME ANN QTH BOSTON MA K\n' +
    'Copy  : CQ CQ DE W1AV W1AW K W1AW DE K2XYS RST 578 NAME ANN QTH BOSTEN MA K\n' +
    'Marks :             R ==== = ==== == ====R       R                  R      \n');
  // Each replaced column marked in all three rows.
  assert.equal(shown.replaced, 12);
  assert.equal(shown.focused, 'aligned-heading');
  // A name with markup stays text.
  assert.equal(await page.$eval('#scores tbody tr:nth-child(3) button.view-button',
    (button) => button.textContent), '<i>failed.txt');
  fs.mkdirSync(path.dirname(SCREENSHOT), { recursive: true });
  const view = await page.$('#aligned-view');
  await view.screenshot({ path: SCREENSHOT });
  assert.deepEqual(page.errors, []);
  await page.close();
});
