// Plays the web page in headless Chromium and holds its screens against the native headless run
// of the same seed and input script, pixel for pixel: the files the game writes (the script's
// shots) and the canvas the player sees. A second visit, a reload in the same browser profile,
// must find the settings and the scoreboard entry of the first in the browser's storage, and a
// Solitaire deal left by leaving the page must come back at the next visit. Then
// the speaker's output, a phone (the canvas's scale, taps, a drag, the touch keys and the
// device's keyboard), and the page again with the server stopped, before and after a new build.
// Usage: node tour.mjs PAGE_DIR NATIVE_GAME_DIR OUT_DIR     (exit 0 pass, 1 fail)
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const src = path.resolve(here, '../..');
const [pageDir, gameDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
const seed = 35;
const visits = ['visit1.txt', 'visit2.txt'].map((f) => fs.readFileSync(path.join(here, f), 'utf8'));
// The player's own visit, with the browser's keys, mouse and touch: past the opening, a click on
// the title's "2) Crazy8s", a quick tap on the 2 of spades once dealt, F12. Natively a script.
const click = {x: 100, y: 300}, tap = {x: 280, y: 280};
const byHand = `key Space\nwait 30\nclick ${click.x} ${click.y}\nwait 120\n` +
               `click ${tap.x} ${tap.y}\nwait 60\nshot v3-f12.png\n`;
// On a phone: the title (under a finger's drag), and the options page opened by a letter typed
// on the device's keyboard.
const typed = 'key Space\nwait 30\nshot v3-title.png\nkey o\nwait 30\nshot v4-options.png\n';
// A Solitaire deal left in play (deal 14769, its queen of clubs onto the king of diamonds), then
// the next visit: the question, Y, the table back and its move taken back, Q. Natively the deal
// is left by the window's close, in the page by leaving the page.
const corner = 'move 10 470\nwait 2\n';
const leftDeal = 'key Space\nwait 5\nkey 5\nwait 3\nkey n\nwait 3\nkey g\ntype 14769\nkey Enter\n' +
                 'wait 3\nclick 380 60\nwait 2\nclick 520 100\nwait 2\n' + corner + 'shot v5-left.png\n';
const dealBack = 'key Space\nwait 5\nkey 5\nwait 3\nshot v5-asked.png\nkey y\nwait 3\n' + corner +
                 'shot v5-back.png\nkey u\nwait 3\nshot v5-undone.png\nkey q\nwait 3\nkey n\nwait 5\n' +
                 'key Q\nwait 5\nkey Space\n';
fs.mkdirSync(outDir, {recursive: true});

// The names the script's `shot` commands write, in order.
const shotsOf = (script) => [...script.matchAll(/^shot\s+(\S+)/gm)].map((m) => m[1]);

// The page from a server of our own on 127.0.0.1, on `port` (0: any free port).
function serve(dir, port = 0) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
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
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// The network gone: the server stopped, its open connections cut.
function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A 52 Pickup board whose lowest entry is below 0, so that a game quit at once makes the list.
const lowBoard = Array.from({length: 19}, (_, k) => `P${k + 1}\n${999 - k}\n`).join('') + 'LOW\n-5\n';

// Both visits natively, one after the other in one fresh copy of the game directory.
function native() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kwweb-native-'));
  fs.cpSync(gameDir, dir, {recursive: true});
  fs.rmSync(path.join(dir, 'kwcards.ini'), {force: true});
  fs.writeFileSync(path.join(dir, 'data5.cgs'), lowBoard);
  for (const [i, script] of [...visits, byHand, typed, leftDeal + 'close\n', dealBack].entries()) {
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
// A copy of the page is served, so that a new build can be made of it.
const served = fs.mkdtempSync(path.join(os.tmpdir(), 'kwweb-page-'));
fs.cpSync(pageDir, served, {recursive: true});
let server = await serve(served);
const port = server.address().port;
const base = `http://127.0.0.1:${port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kwweb-profile-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking',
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
  // The page's shots of `script` against the native ones, the files and the canvas (the canvas
  // only with no mouse: it shows the pointer, which the screen's pictures leave out).
  async function compare(script, label, mouse = false) {
    const names = shotsOf(script);
    const got = await page.evaluate((names) => names.map((n) => ({
      file: Array.from(Module.FS.readFile('/kw/' + n)),
      canvas: Array.from(Module.kwCanvasShots['/kw/' + n] || []),
    })), names);
    for (const [k, name] of names.entries()) {
      const want = pixels(fs.readFileSync(path.join(nativeDir, name)));
      fs.writeFileSync(path.join(outDir, `web-${name}`), Buffer.from(got[k].file));
      const file = differ(want, pixels(got[k].file), name);
      if (file) failures.push(`${label}, ${name}: the page's shot: ${file}`);
      if (mouse) continue;
      const canvas = got[k].canvas.length ? differ(want, got[k].canvas, `canvas-${name}`) : 'none';
      if (canvas) failures.push(`${label}, ${name}: the canvas: ${canvas}`);
    }
  }
  // Visit i (0, 1) of the script, or the script itself; `label` names it in the failures.
  async function visit(i, label, mouse = false) {
    const script = typeof i === 'number' ? visits[i] : i;
    const url = `${base}?seed=${seed}${mouse ? '' : '&nomouse=1'}&script=${encodeURIComponent(script)}`;
    await page.goto(url);
    // The script ends by leaving the game; then the files are written out to the storage.
    try {
      await page.waitForFunction('window.Module && Module.kwEnded && !Module.kwSyncing',
                                 {timeout: +(process.env.KW_WEB_TIMEOUT || 120000), polling: 100});
    } catch (e) {
      await page.screenshot({path: path.join(outDir, `stuck-${label.replace(/\W+/g, '-')}.png`)});
      throw new Error(`${label} did not end: ${e.message}`);
    }
    // Printing offers the instructions' file as a download, as it is.
    const printed = await page.evaluate(() => (Module.kwDownloads || []).join(' '));
    if (script.includes('key p') && printed !== 'readme.doc') failures.push(`printing offered '${printed}'`);
    await compare(script, label, mouse);
  }
  await visit(0, 'visit 1');
  await visit(1, 'visit 2');
  // The deal left by going to another address while it is in play (the page is hidden, then
  // left); the next visit lays it back.
  await page.goto(`${base}?seed=${seed}&script=${encodeURIComponent(leftDeal + 'wait 100000\n')}`);
  await page.waitForFunction("window.Module && (Module.kwCanvasShots || {})['/kw/v5-left.png']",
                             {timeout: 60000, polling: 100});
  await compare(leftDeal, 'the deal left', true);
  await visit(dealBack, 'the deal back', true);

  // The screen's pixel (x, y) on the page, through the canvas's place and scale.
  const onPage = (x, y) => page.evaluate((x, y) => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.left + (x + 0.5) * r.width / 640, y: r.top + (y + 0.5) * r.height / 480};
  }, x, y);
  const start = async () => {
    await page.goto(`${base}?seed=${seed}`);
    await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
  };
  // The F12 picture (a download) against the native shot `name`.
  const f12 = async (label, name) => {
    await page.keyboard.press('F12');
    await page.waitForFunction('(Module.kwDownloads || []).length > 0', {timeout: 10000});
    const [downloads, png] = await page.evaluate(() => [Module.kwDownloads,
                                                        Array.from(Module.FS.readFile('/tmp/kwplay-000.png'))]);
    if (downloads[0] !== 'kwplay-000.png') failures.push(`${label}: F12 offered ${downloads[0]}`);
    fs.writeFileSync(path.join(outDir, `web-${name}`), Buffer.from(png));
    const bad = differ(pixels(fs.readFileSync(path.join(nativeDir, name))), pixels(png), name);
    if (bad) failures.push(`${label}, the F12 picture: ${bad}`);
    return pixels(png);
  };
  // Past the opening, a click on "2) Crazy8s", a tap on the 2 of spades once dealt: `first` is
  // the key that leaves the opening, `press` clicks or taps.
  const crazy8s = async (label, first, press) => {
    await start();
    await first();
    await sleep(1700);
    await press(await onPage(click.x, click.y));
    await sleep(6600);
    await press(await onPage(tap.x, tap.y));
    await sleep(3300);
    await f12(label, 'v3-f12.png');
  };

  // By hand: the same game from real key, mouse and touch events, its F12 picture a download.
  await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1, hasTouch: true});
  let tapNext = false; // the click by the mouse, the tap by a finger
  await crazy8s('by hand', () => page.keyboard.press('Space'), (p) => {
    tapNext = !tapNext;
    return tapNext ? page.mouse.click(p.x, p.y) : page.touchscreen.tap(p.x, p.y);
  });

  // The speaker: the title's music runs the output; muted, and on a silent screen, the output is
  // suspended and the game tells it nothing more.
  await start();
  const speaker = () => page.evaluate(() => {
    const s = Module.kwSpeaker;
    return {state: s && s.ctx ? s.ctx.state : 'none', tones: Module.kwTones || 0};
  });
  const mute = async () => {
    await page.keyboard.down('Control');
    await page.keyboard.press('F8');
    await page.keyboard.up('Control');
    await sleep(800);
  };
  await page.keyboard.press('Space');
  await sleep(1500);
  const music = await speaker();
  if (music.state !== 'running' || music.tones < 2) failures.push(`the title's music: ${JSON.stringify(music)}`);
  await mute();
  const muted = await speaker();
  await sleep(1000);
  const later = await speaker();
  if (muted.state !== 'suspended' || later.tones !== muted.tones)
    failures.push(`muted: ${JSON.stringify(muted)}, a second later ${JSON.stringify(later)}`);
  await mute();
  const unmuted = await speaker();
  if (unmuted.state !== 'running') failures.push(`unmuted: ${JSON.stringify(unmuted)}`);
  await page.keyboard.press('5'); // Solitaire's scoring question is silent
  await sleep(800);
  const silent = await speaker();
  if (silent.state !== 'suspended') failures.push(`a silent screen: ${JSON.stringify(silent)}`);

  // A phone or a tablet: the canvas at the largest whole or half factor of device pixels that
  // fits beside the touch keys (smoothed down only below 1), centred, in portrait and landscape.
  const scales = [
    {width: 390, height: 844, deviceScaleFactor: 3, k: 1.5},
    {width: 844, height: 390, deviceScaleFactor: 3, k: 2},
    {width: 1024, height: 768, deviceScaleFactor: 2, k: 2.5},
    {width: 360, height: 640, deviceScaleFactor: 2, k: 1},
    {width: 320, height: 480, deviceScaleFactor: 1, k: 0.5},
  ];
  for (const v of scales) {
    await page.setViewport({...v, isMobile: true, hasTouch: true});
    await start();
    const got = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {k: Module.kwScale, keys: !document.getElementById('keys').hidden, left: r.left,
              right: innerWidth - r.right, bottom: r.bottom, width: r.width,
              smooth: document.getElementById('screen').style.imageRendering === 'auto'};
    });
    const fits = Math.abs(got.left - got.right) < 1 && got.bottom <= v.height &&
                 Math.abs(got.width * v.deviceScaleFactor - 640 * v.k) < 1;
    if (got.k !== v.k || !got.keys || !fits || got.smooth !== v.k < 1)
      failures.push(`${v.width} x ${v.height} at ${v.deviceScaleFactor}: ${JSON.stringify(got)}, the scale ${v.k} wanted`);
  }
  // Played by touch alone on a phone held upright: the Space key on the screen, taps on the
  // canvas at its scale.
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await crazy8s('by touch', () => page.tap('#keys [data-code="Space"]'),
                (p) => page.touchscreen.tap(p.x, p.y));
  // A drag: the finger down on the title, moved, still down; the cursor follows it.
  await start();
  await page.tap('#keys [data-code="Space"]');
  await sleep(1700);
  const from = await onPage(600, 450), to = await onPage(500, 200);
  await page.touchscreen.touchStart(from.x, from.y);
  for (let k = 1; k <= 5; k++)
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * k / 5, from.y + (to.y - from.y) * k / 5);
  await sleep(500);
  const canvas = await page.evaluate(() => Array.from(Module.kwContext.getImageData(0, 0, 640, 480).data));
  const screen = await f12('the drag', 'v3-title.png');
  await page.touchscreen.touchEnd();
  let box = null; // where the canvas differs from the screen: the cursor
  for (let i = 0; i < 640 * 480 * 4; i += 4)
    if (canvas[i] !== screen[i] || canvas[i + 1] !== screen[i + 1] || canvas[i + 2] !== screen[i + 2]) {
      const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
      box = box ? {x: Math.min(box.x, x), y: Math.min(box.y, y)} : {x, y};
    }
  if (!box || Math.abs(box.x - 500) > 2 || Math.abs(box.y - 200) > 2)
    failures.push(`the drag left the cursor at ${JSON.stringify(box)}, not at (500, 200)`);
  // The device's keyboard: its key shows it, and a letter it types (text, no key named) is a key.
  await start();
  await page.tap('#keys [data-code="Space"]');
  await sleep(1700);
  await page.tap('#keyboard');
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'type') failures.push(`the keyboard key left the focus on '${focused}'`);
  await page.keyboard.sendCharacter('o');
  await sleep(1700);
  await f12('typed', 'v4-options.png');

  // With the network gone: the second visit again, from the service worker's cache.
  await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1});
  await start();
  const oldCache = await page.evaluate(() => navigator.serviceWorker.ready.then(() => caches.keys()));
  await stop(server);
  await visit(1, 'offline');
  // A new build: the next visit plays it, and then it plays offline.
  fs.appendFileSync(path.join(served, 'kwplay.js'), '\nModule.kwBuild = "next";\n');
  execFileSync('cmake', [`-DKW_WEB=${path.join(src, 'web')}`, `-DKW_PAGE=${served}`, '-P',
                         path.join(src, 'cmake', 'web_stamp.cmake')]);
  server = await serve(served, port);
  await start();
  if (await page.evaluate('Module.kwBuild') !== 'next') failures.push('the new build was not played');
  await page.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old[0]),
                             {timeout: 30000}, oldCache);
  await stop(server);
  await visit(1, 'offline, the new build');
  if (await page.evaluate('Module.kwBuild') !== 'next') failures.push('offline, the new build was not kept');
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(served, {recursive: true, force: true});
}
if (failures.length) {
  console.error(failures.join('\n'));
  console.error(`native screens in ${nativeDir}, the page's in ${outDir}`);
  process.exit(1);
}
fs.rmSync(nativeDir, {recursive: true, force: true});
console.log('the page showed every screen as the native run did, by touch on a phone and offline');
