// copyspeed-score's examiner's report (--format html) in headless Chromium: valid for Debian's
// tidy, its style allowed by its Content-Security-Policy and nothing refused, and printed to PDF
// on A4 and on Letter with the roster first and every file's section on a page of its own, as
// pdftotext reads the pages.
//
// Usage: node --test browser_tests/report.test.mjs   (after the native build; the program is
//        build/copyspeed-score, or where COPYSPEED_SCORE says; needs tidy and pdftotext)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { ROOT, launchBrowser } from './browser.mjs';

const PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SCORE ?? 'build/copyspeed-score');
// A page of the report as Chromium shows it, for the eye.
const SCREENSHOT = path.resolve(ROOT,
  process.env.COPYSPEED_REPORT_SCREENSHOT ?? 'build-web/report-page.png');

const SENT = 'CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST 579 NAME ANN QTH BOSTON MA K\n';
const COPIES = [
  ['solid.txt', 'CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST 579 NAME AN\n'],
  ['errors.txt', 'CQ CQ DE W1AV W1AW K\nW1AW DE K2XYS RST 578 NAME ANN QTH BOSTEN MA K\n'],
  ['failed.txt', 'CQ CQ DE W1AW\nW1AW DE K2XY RST 559 NAME JAN QTH BOSTON\n'],
  // A long copy, whose section runs over more than one page.
  ['long.txt', `${'CQ CQ DE W1AW W1AW K\n'.repeat(60)}`],
  ['illegal.txt', 'CQ # DE\n'],
];

describe('the examiner\'s report', () => {
  let folder;
  let report;
  let launched;

  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-report-'));
    fs.writeFileSync(path.join(folder, 'sent.txt'), SENT);
    for (const [name, text] of COPIES) {
      fs.writeFileSync(path.join(folder, name), text);
    }
    const run = spawnSync(PROGRAM, ['--speed', '5', '--sent', 'sent.txt', '--format', 'html',
      '--title', 'Club test <2 January>', ...COPIES.map(([name]) => name)],
    { cwd: folder, env: { ...process.env, SOURCE_DATE_EPOCH: '1767225600' } });
    assert.equal(run.stderr.toString(), '');
    report = path.join(folder, 'report.html');
    fs.writeFileSync(report, run.stdout);
    launched = await launchBrowser();
  });

  after(async () => {
    await launched?.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  test('is valid HTML for tidy', () => {
    const tidy = spawnSync('tidy', ['-q', '-e', report]);
    assert.equal(tidy.error, undefined, 'tidy is missing (Debian: apt-get install tidy)');
    assert.equal(tidy.stderr.toString(), '');
    assert.equal(tidy.status, 0);
  });

  test('shows its style, loads nothing and runs nothing', async () => {
    const page = await launched.browser.newPage();
    const refused = [];
    page.on('console', (message) => refused.push(message.text()));
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.setViewport({ width: 1000, height: 1300 });
    await page.goto(pathToFileURL(report).href, { waitUntil: 'load' });
    assert.deepEqual(refused, []);
    assert.deepEqual(requests, [pathToFileURL(report).href]);
    const shown = await page.evaluate(() => ({
      title: document.title,
      scripts: document.scripts.length,
      // The style applies: the marks have their colour, the headings their size.
      replaced: getComputedStyle(document.querySelector('.r')).backgroundColor,
      sections: document.querySelectorAll('section.file').length,
    }));
    assert.deepEqual(shown, {
      title: 'Club test <2 January>', scripts: 0, replaced: 'rgb(255, 204, 204)', sections: 5,
    });
    fs.mkdirSync(path.dirname(SCREENSHOT), { recursive: true });
    await page.evaluate(() => document.querySelector('#file-2').scrollIntoView());
    await page.screenshot({ path: SCREENSHOT });
    await page.close();
  });

  for (const format of ['A4', 'Letter']) {
    test(`prints on ${format}, the roster first and each file on a page of its own`, async () => {
      const page = await launched.browser.newPage();
      await page.goto(pathToFileURL(report).href, { waitUntil: 'load' });
      const pdf = path.join(folder, `report-${format}.pdf`);
      await page.pdf({ path: pdf, format, printBackground: true });
      await page.close();
      const text = spawnSync('pdftotext', ['-layout', pdf, '-']);
      assert.equal(text.error, undefined, 'pdftotext is missing (Debian: apt-get install poppler-utils)');
      const pages = text.stdout.toString('utf8').split('\f').filter((p) => p.trim() !== '');
      assert.match(pages[0], /Roster/);
      // The roster's columns fit the page, the confusions near its right end too.
      assert.match(pages[0], /9>8:1/);
      assert.match(pages[0], /N>A:1/);
      // The page on which each file's section starts has its name first.
      const starts = COPIES.map(([name]) => pages.findIndex(
        (p) => p.trimStart().startsWith(name) && p.includes('SHA-256 of the file')));
      for (const [index, start] of starts.entries()) {
        assert.ok(start > 0, `${COPIES[index][0]} does not start a page on ${format}`);
      }
      assert.deepEqual([...starts].sort((a, b) => a - b), starts);
      // The long copy's section goes on over a page, and the next starts a page again.
      assert.ok(starts[4] - starts[3] >= 2, `the long section fits one ${format} page`);
      // No aligned view is cut on the page's right edge: every row is whole on the page.
      assert.match(pages[starts[1]], /Marks : +R ==== = ==== == ====R +R +R/);
    });
  }
});
