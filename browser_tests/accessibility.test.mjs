// Every page in each state that it shows, held to the WCAG 2.0, 2.1 and 2.2 rules of levels A and
// AA as axe-core checks them in headless Chromium: one table of states, each the page and the
// steps that bring it there after its load. A state that a page gains is a row here.
//
// Usage: node --test browser_tests/accessibility.test.mjs   (after scripts/build-web.sh; pages
//        at build-web/, or where COPYSPEED_PAGE and COPYSPEED_SCORE_PAGE say)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pathToFileURL } from 'node:url';
import { PAGE, ROOT, launchBrowser, newPage, setField } from './browser.mjs';

const SCORE_PAGE = path.resolve(ROOT, process.env.COPYSPEED_SCORE_PAGE ?? 'build-web/copyspeed-score.html');
// The native program, which makes the report held to the same rules.
const SCORE_PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SCORE ?? 'build/copyspeed-score');
// The native copyspeed-send, which makes the recording the score page hears.
const SEND_PROGRAM = path.resolve(ROOT, process.env.COPYSPEED_SEND ?? 'build/copyspeed-send');
const AXE = fs.readFileSync(path.join(ROOT, 'browser_tests/node_modules/axe-core/axe.min.js'), 'utf-8');
const WCAG_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];
const WORKED_EXAMPLE = 'x\r\r20\r1\rPARIS PARIS\r*\rYES\r';

// The terminal page once `keys` are typed and a row of the screen holds `shows`.
function terminalAfter(keys, shows) {
  return async (page) => {
    await page.waitForFunction(() => window.copyspeedScreen?.().some((row) => row.includes('COPYSPEED')));
    await page.keyboard.type(keys);
    await page.waitForFunction((text) => window.copyspeedScreen().some((row) => row.includes(text)),
      { timeout: 5000 }, shows);
  };
}

async function choose(page, id, files) {
  await (await page.$(`#${id}`)).uploadFile(...files);
}

// The copies that the score page's states are shown with, written once into a scratch folder.
const COPIES = [
  ['plain.txt', 'PARIS PARIS\n'],
  ['illegal.txt', 'PA*S-\n'],
  ['many errors.txt', 'QRL QRL QRL\n'],
  ['sent.txt', 'PARIS PARIS\n'],
];
let scratch;
const copy = (name) => path.join(scratch, name);

const STATES = [
  { name: 'the terminal page at the title', url: PAGE, reach: terminalAfter('', 'Touch any key') },
  { name: 'the terminal page at an entry', url: PAGE, reach: terminalAfter('x\r\r20\r1\rPARIS', 'PARIS') },
  { name: 'the terminal page at the results', url: PAGE, reach: terminalAfter(WORKED_EXAMPLE, 'All input is legal.') },
  {
    name: 'the terminal page once the program has ended',
    url: PAGE,
    reach: async (page) => {
      await terminalAfter('x\rEXIT\r', '')(page);
      await page.waitForFunction(() => document.querySelector('#status').textContent !== '');
    },
  },
  {
    name: 'the score page empty',
    url: SCORE_PAGE,
    reach: (page) => page.waitForFunction(() => window.copyspeedScore !== undefined),
  },
  {
    name: 'the score page with a refused value',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.waitForFunction(() => window.copyspeedScore !== undefined);
      await choose(page, 'copies', [copy('plain.txt')]);
      await setField(page, 'speed', '4');
      await page.waitForFunction(() => document.getElementById('speed-error').textContent !== '');
    },
  },
  {
    name: 'the score page with a graded pile',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.waitForFunction(() => window.copyspeedScore !== undefined);
      await setField(page, 'speed', '20');
      await choose(page, 'sent', [copy('sent.txt')]);
      await setField(page, 'max-errors', '2');
      await choose(page, 'copies', ['plain.txt', 'illegal.txt', 'many errors.txt'].map(copy));
      await page.waitForFunction(() => document.querySelector('#scores th.passed') !== null);
    },
  },
  {
    name: 'the score page with a copy\'s aligned view open',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.waitForFunction(() => window.copyspeedScore !== undefined);
      // The speed last: the page scores again once typing pauses, and a scoring after the click
      // would close the view; without the speed nothing is scored before it.
      await choose(page, 'sent', [copy('sent.txt')]);
      await choose(page, 'copies', ['plain.txt', 'many errors.txt'].map(copy));
      await setField(page, 'speed', '20');
      await page.waitForSelector('#scores tbody tr:nth-child(2) button.view-button');
      await page.click('#scores tbody tr:nth-child(2) button.view-button');
      await page.waitForFunction(() => !document.getElementById('aligned-view').hidden);
    },
  },
  {
    name: 'the examiner\'s report',
    // Made by the native program in before(), into the scratch folder.
    get url() {
      return copy('report.html');
    },
    reach: (page) => page.waitForSelector('section.file'),
  },
  {
    name: 'the score page with a refused value of the audio',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.waitForFunction(() => window.copyspeedAudio !== undefined);
      await setField(page, 'speed', '20');
      await choose(page, 'sent', [copy('sent.txt')]);
      await setField(page, 'audio-tone', '20000');
      await page.click('#audio-download');
      await page.waitForFunction(() => document.getElementById('audio-tone-error').textContent !== '');
    },
  },
  {
    name: 'the score page playing the sent text',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.waitForFunction(() => window.copyspeedAudio !== undefined);
      await setField(page, 'speed', '20');
      await choose(page, 'sent', [copy('sent.txt')]);
      await setField(page, 'audio-farnsworth', '10');
      await page.click('#audio-play');
      await page.waitForFunction(() => !document.getElementById('audio-stop').disabled);
    },
  },
  {
    name: 'the score page with a recording heard and its ratio',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.waitForFunction(() => window.copyspeedAudio?.listen !== undefined);
      await setField(page, 'speed', '22');
      await choose(page, 'recording', [copy('paris.wav')]);
      await page.waitForFunction(() => !document.getElementById('listen-figures').hidden);
    },
  },
  {
    name: 'the score page with a recording it cannot read',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.waitForFunction(() => window.copyspeedAudio?.listen !== undefined);
      await choose(page, 'recording', [copy('plain.txt')]);
      await page.waitForFunction(() => document.getElementById('listen-error').textContent !== '');
    },
  },
  {
    name: 'the score page with a recording heard, in the dark theme',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      await STATES.find((state) => state.name === 'the score page with a recording heard and its ratio').reach(page);
    },
  },
  {
    name: 'the score page with a graded pile, in the dark theme',
    url: SCORE_PAGE,
    reach: async (page) => {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      await STATES.find((state) => state.name === 'the score page with a graded pile').reach(page);
    },
  },
];

let chromium;
before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-accessibility-'));
  for (const [name, text] of COPIES) {
    fs.writeFileSync(copy(name), text);
  }
  const report = spawnSync(SCORE_PROGRAM, ['--speed', '20', '--sent', 'sent.txt', '--format', 'html',
    'plain.txt', 'illegal.txt', 'many errors.txt'], { cwd: scratch });
  fs.writeFileSync(copy('report.html'), report.stdout);
  const recording = spawnSync(SEND_PROGRAM, ['--speed', '20', '--quiet'], { input: 'PARIS PARIS\n' });
  assert.equal(recording.status, 0, String(recording.stderr));
  fs.writeFileSync(copy('paris.wav'), recording.stdout);
  chromium = await launchBrowser();
});
after(async () => {
  await chromium?.close();
  if (scratch) {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

// Each violation as one line: the rule, its impact and the elements it was found on.
function described(violations) {
  return violations.map((violation) => `${violation.id} (${violation.impact}): ${violation.help}; at ` +
    violation.nodes.map((node) => node.target.join(' ')).join(', ')).join('\n');
}

describe('the pages held to WCAG 2.2 A and AA by axe-core', () => {
  for (const state of STATES) {
    it(state.name, { todo: state.todo }, async (t) => {
      assert.ok(fs.existsSync(state.url), `${state.url} is missing: run scripts/build-web.sh`);
      const page = await newPage(chromium.browser);
      await page.goto(pathToFileURL(state.url).href);
      await state.reach(page);
      await page.evaluate(AXE);
      const results = await page.evaluate((tags) => window.axe.run(document,
        { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] }), WCAG_TAGS);
      t.diagnostic(`axe ${results.testEngine.version}: ${results.violations.length} violations, ` +
        `${results.passes.length} rules passed, ${results.incomplete.length} to review by hand ` +
        `(${results.incomplete.map((rule) => rule.id).join(', ') || 'none'})`);
      assert.equal(results.violations.length, 0, described(results.violations));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});
