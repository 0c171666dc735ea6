// Plays the web page in headless Chromium and holds its screens against the native headless run
// of the same seed and input script, pixel for pixel: the files the game writes (the script's
// shots) and the canvas the player sees. A second visit, a reload in the same browser profile,
// must find the settings and the scoreboard entry of the first in the browser's storage.
// Usage: node tour.mjs PAGE_DIR NATIVE_GAME_DIR OUT_DIR     (exit 0 pass, 1 fail)
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const [pageDir, gameDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
const seed = 35;
const visits = ['visit1.txt', 'visit2.txt'].map((f) => fs.readFileSync(path.join(here, f), 'utf8'));
// The player's own visit, with the browser's keys, mouse and touch: past the opening, a click on
// the title's "2) Crazy8s", a quick tap on the 2 of spades once dealt, F12. Natively a script.
const click = {x: 100, y: 300}, tap = {x: 280, y: 280};
const byHand = `key Space\nwait 30\nclick ${click.x} ${click.y}\nwait 120\n` +
               `click ${tap.x} ${tap.y}\nwait 60\nshot v3-f12.png\n`;
fs.mkdirSync(outDir, {recursive: true});

// The names the script's `shot` commands write, in order.
const shotsOf = (script) => [...script.matchAll(/^shot\s+(\S+)/gm)].map((m) => m[1]);

// The page from a server of our own on 127.0.0.1, any free port.
function serve(dir) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A 52 Pickup board whose lowest entry is below 0, so that a game quit at once makes the list.
const lowBoard = Array.from({length: 19}, (_, k) => `P${k + 1}\n${999 - k}\n`).join('') + 'LOW\n-5\n';

// Both visits natively, one after the other in one fresh copy of the game directory.
function native() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kwweb-native-'));
  fs.cpSync(gameDir, dir, {recursive: true});
  fs.rmSync(path.join(dir, 'kwcards.ini'), {force: true});
  fs.writeFileSync(path.join(dir, 'data5.cgs'), lowBoard);
  for (const [i, script] of [...visits, byHand].entries()) {
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    const mouse = i < visits.length ? ['--no-mouse'] : [];
    const r = spawnSync('./kwplay', ['--video=headless', `--seed=${seed}`, ...mouse,
                                     '--script=script.txt'],
                        {cwd: dir, encoding: 'utf8', env: {...process.env, KWCARDS_LP: 'true'}});
    if (r.status !== 0 && r.status !== 3) throw new Error(`native visit ${i + 1}: ${r.stderr}`);
  }
  return dir;
}

function pixels(buffer) {
  const png = PNG.sync.read(Buffer.from(buffer));
  if (png.width !== 640 || png.height !== 480) throw new Error(`a ${png.width} x ${png.height} shot`);
  return png.data;
}

// The printer notice names how the file goes out: the print command in the native game, the
// browser in the page. That line (x1, y1, x2, y2) is the one place where the two may differ.
const unlike = {'v1-printer.png': [0, 68, 639, 100]};

// The number of pixels that differ (RGB), and a picture of them for a look.
function differ(want, got, name) {
  let bad = 0, first = -1;
  const diff = new PNG({width: 640, height: 480});
  const skip = unlike[name.replace(/^canvas-/, '')];
  for (let i = 0; i < 640 * 480 * 4; i += 4) {
    const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
    const masked = skip && x >= skip[0] && x <= skip[2] && y >= skip[1] && y <= skip[3];
    const same = masked ||
        (want[i] === got[i] && want[i + 1] === got[i + 1] && want[i + 2] === got[i + 2]);
    if (!same && first < 0) first = i / 4;
    bad += same ? 0 : 1;
    diff.data.set(same ? [0, 0, 0, 255] : [255, 0, 255, 255], i);
  }
  if (bad) fs.writeFileSync(path.join(outDir, `diff-${name}`), PNG.sync.write(diff));
  return bad ? `${bad} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})` : '';
}

const nativeDir = native();
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kwweb-profile-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
              '--window-size=640,480'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.KW_CHROMIUM || '/usr/bin/chromium', ignoreDefaultArgs: true, args,
  pipe: true,
});
const failures = [];
try {
  const page = await browser.newPage();
  await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1});
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  page.on('console', (m) => console.error(`page: ${m.text()}`));
  // The low board goes into the page's storage from a first look at the page, without a script;
  // the visits' pages must keep it (score files in the storage win over the packed ones).
  await page.goto(base);
  await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
  await page.evaluate((board) => {
    Module.FS.writeFile('/kw/data5.cgs', board);
    Module.kwSync();
  }, lowBoard);
  await page.waitForFunction('!Module.kwSyncing', {timeout: 60000});
  for (const [i, script] of visits.entries()) {
    const url = `${base}?seed=${seed}&nomouse=1&script=${encodeURIComponent(script)}`;
    await page.goto(url);
    // The script ends by leaving the game; then the files are written out to the storage.
    try {
      await page.waitForFunction('window.Module && Module.kwEnded && !Module.kwSyncing',
                                 {timeout: +(process.env.KW_WEB_TIMEOUT || 120000), polling: 100});
    } catch (e) {
      await page.screenshot({path: path.join(outDir, `stuck-visit${i + 1}.png`)});
      throw new Error(`visit ${i + 1} did not end: ${e.message}`);
    }
    // Printing offers the instructions' file as a download, as it is.
    const printed = await page.evaluate(() => (Module.kwDownloads || []).join(' '));
    if (script.includes('key p') && printed !== 'readme.doc') failures.push(`printing offered '${printed}'`);
    const names = shotsOf(script);
    const got = await page.evaluate((names) => names.map((n) => ({
      file: Array.from(Module.FS.readFile('/kw/' + n)),
      canvas: Array.from(Module.kwCanvasShots['/kw/' + n] || []),
    })), names);
    for (const [k, name] of names.entries()) {
      const want = pixels(fs.readFileSync(path.join(nativeDir, name)));
      fs.writeFileSync(path.join(outDir, `web-${name}`), Buffer.from(got[k].file));
      const file = differ(want, pixels(got[k].file), name);
      if (file) failures.push(`visit ${i + 1}, ${name}: the page's shot: ${file}`);
      const canvas = got[k].canvas.length ? differ(want, got[k].canvas, `canvas-${name}`) : 'none';
      if (canvas) failures.push(`visit ${i + 1}, ${name}: the canvas: ${canvas}`);
    }
  }
  // By hand: the same game from real key, mouse and touch events, its F12 picture a download.
  await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1, hasTouch: true});
  await page.goto(`${base}?seed=${seed}`);
  await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
  await page.keyboard.press('Space');
  await new Promise((r) => setTimeout(r, 1700));
  await page.mouse.click(click.x, click.y);
  await new Promise((r) => setTimeout(r, 6600));
  await page.touchscreen.tap(tap.x, tap.y);
  await new Promise((r) => setTimeout(r, 3300));
  await page.keyboard.press('F12');
  await page.waitForFunction('(Module.kwDownloads || []).length > 0', {timeout: 10000});
  const [downloads, f12] = await page.evaluate(() => [Module.kwDownloads,
                                                      Array.from(Module.FS.readFile('/tmp/kwplay-000.png'))]);
  if (downloads[0] !== 'kwplay-000.png') failures.push(`F12 offered ${downloads[0]}`);
  fs.writeFileSync(path.join(outDir, 'web-v3-f12.png'), Buffer.from(f12));
  const hand = differ(pixels(fs.readFileSync(path.join(nativeDir, 'v3-f12.png'))), pixels(f12), 'v3-f12.png');
  if (hand) failures.push(`by hand, the F12 picture: ${hand}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
if (failures.length) {
  console.error(failures.join('\n'));
  console.error(`native screens in ${nativeDir}, the page's in ${outDir}`);
  process.exit(1);
}
fs.rmSync(nativeDir, {recursive: true, force: true});
console.log('the page showed every screen of both visits as the native run did');
