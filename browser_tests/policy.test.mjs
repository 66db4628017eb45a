// Both pages under their Content-Security-Policy, in headless Chromium from file://: each works
// with it (no violation in use), and what the policy is there for is refused: a script put into
// the page, an inline handler and any request to the network.
//
// Usage: node --test browser_tests/policy.test.mjs   (after scripts/build-web.sh)

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { PAGE, ROOT, launchBrowser, newPage } from './browser.mjs';

const SCORE_PAGE = path.resolve(ROOT,
  process.env.COPYSPEED_SCORE_PAGE ?? 'build-web/copyspeed-score.html');

let chromium;
let scratch;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'copyspeed-policy-'));
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The page with every violation of its policy recorded, from its first script on.
async function openPage(file) {
  const page = await newPage(chromium.browser);
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      window.violations.push(`${event.effectiveDirective} ${event.blockedURI}`));
  });
  await page.goto(pathToFileURL(file).href);
  return page;
}

// What each page does in use, once it is open.
const PAGES = [
  {
    name: 'the terminal page',
    file: PAGE,
    wasm: true,
    use: async (page) => {
      await page.waitForFunction(
        () => document.querySelector('.xterm-rows')?.textContent.includes('COPYSPEED'),
        { timeout: 10000 });
    },
  },
  {
    name: 'the score page',
    file: SCORE_PAGE,
    wasm: true,
    use: async (page) => {
      const copy = path.join(scratch, 'copy.txt');
      fs.writeFileSync(copy, 'PARIS PARIS\n');
      await page.type('#speed', '20');
      await (await page.$('#copies')).uploadFile(copy);
      await page.waitForFunction(() => document.querySelectorAll('#scores tbody tr').length === 1,
        { timeout: 10000 });
      // Its audio's worker makes a recording, its listening worker hears it.
      const ratio = await page.evaluate(async () => {
        const { wav, listen } = window.copyspeedAudio;
        return (await listen(await wav('PARIS PARIS', { speed: 20 }), { speed: 20 })).ratio;
      });
      assert.equal(ratio, 1);
    },
  },
];

describe('the pages\' Content-Security-Policy', () => {
  for (const { name, file, wasm, use } of PAGES) {
    test(`${name} works under its policy and refuses what it does not hold`, async () => {
      const policy = fs.readFileSync(file, 'utf8')
        .match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)?.[1];
      assert.ok(policy, 'no policy in the page');
      const directives = Object.fromEntries(policy.split(';').map((part) => {
        const [directive, ...sources] = part.trim().split(/\s+/);
        return [directive, sources];
      }));
      assert.deepEqual(directives['default-src'], ["'none'"]);
      assert.deepEqual(directives['connect-src'], ["'none'"]);
      assert.ok(directives['script-src'].every((source) =>
        source.startsWith("'sha256-") || (wasm && source === "'wasm-unsafe-eval'")),
      directives['script-src'].join(' '));

      const page = await openPage(file);
      await use(page);
      assert.deepEqual(await page.evaluate(() => window.violations), [], 'in use');

      const refused = await page.evaluate(async () => {
        const script = document.createElement('script');
        script.textContent = 'window.injected = "script";';
        document.body.append(script);
        const button = document.createElement('button');
        button.setAttribute('onclick', 'window.injected = "handler"');
        document.body.append(button);
        button.click();
        let fetched = 'refused';
        try {
          await fetch('http://127.0.0.1:9/');
          fetched = 'fetched';
        } catch {
          // refused by the policy
        }
        return { injected: window.injected ?? 'refused', fetched };
      });
      assert.deepEqual(refused, { injected: 'refused', fetched: 'refused' });
      const violations = await page.evaluate(() => window.violations);
      for (const directive of ['script-src-elem', 'script-src-attr', 'connect-src']) {
        assert.ok(violations.some((violation) => violation.startsWith(`${directive} `)),
          `${directive} in ${violations.join(', ')}`);
      }
      await page.close();
    });
  }
});
