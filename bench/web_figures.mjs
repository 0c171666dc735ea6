// Figures of the web page in headless Chromium: the page's weight (what the browser fetches,
// gzip-compressed as a server would send it), the time from navigation to the first frame on the
// canvas, and the processor time of the whole browser while the page waits on each screen: the
// opening left alone, the title after a real key (the sound started, the title's music playing),
// a Solitaire deal with the music off, and the screen saver; beside them a bare canvas that
// changes one row every frame, the browser's own cost of any animation. Each is the median of several runs, each run
// beside an empty page measured in the same round.
// Usage: node bench/web_figures.mjs PAGE_DIR (e.g. build-web/page; web/test's npm packages,
// `npm ci` there, and Debian's chromium). KW_WEB_RUNS (5), KW_WEB_IDLE_S (8) and KW_WEB_SAVER=0
// (leaves out the saver, which waits the idle watch's 132 s first).
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

// Processor time (s) of the browser and every process under it, from /proc.
function treeSeconds(root) {
  const stats = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map((pid) => {
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return {pid: +pid, ppid: +f[1], ticks: +f[11] + +f[12]};
    } catch {
      return null;
    }
  }).filter(Boolean);
  const inTree = new Set([root]);
  for (let grown = true; grown;) {
    grown = false;
    for (const s of stats)
      if (!inTree.has(s.pid) && inTree.has(s.ppid)) grown = inTree.add(s.pid) && true;
  }
  return stats.filter((s) => inTree.has(s.pid)).reduce((t, s) => t + s.ticks, 0) / 100;
}

const require = createRequire(new URL('../web/test/package.json', import.meta.url));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;
const dir = path.resolve(process.argv[2] || 'build-web/page');
const runs = +(process.env.KW_WEB_RUNS || 5), idleSeconds = +(process.env.KW_WEB_IDLE_S || 8);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
const range = (v) => `${Math.min(...v).toFixed(2)}-${Math.max(...v).toFixed(2)}`;

const files = fs.readdirSync(dir).filter((f) => !f.endsWith('.png') || f.startsWith('icon'));
let raw = 0, packed = 0;
for (const f of files) {
  const data = fs.readFileSync(path.join(dir, f));
  raw += data.length;
  packed += zlib.gzipSync(data, {level: 9}).length;
}
console.log(`page weight: ${(raw / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(3)} MB ` +
            `(${files.length} files)`);

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.json': 'application/manifest+json', '.webmanifest': 'application/manifest+json',
               '.png': 'image/png'};
const server = http.createServer((req, res) => {
  const file = path.join(dir, path.normalize(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  res.end(fs.readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kwweb-figures-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: process.env.KW_CHROMIUM || '/usr/bin/chromium',
                                        ignoreDefaultArgs: true, args, pipe: true});
const pid = browser.process().pid;

// The whole browser's share of a core over idleSeconds, the page's frames and the program's
// waits (its wake-ups) a second.
async function measure(page) {
  const counts = async () => (page.url().startsWith('about') ? [0, 0] :
                              page.evaluate('[Module.kwFrames || 0, Module.kwSleeps || 0]'));
  const n0 = await counts(), t0 = performance.now(), c0 = treeSeconds(pid);
  await sleep(idleSeconds * 1000);
  const wall = (performance.now() - t0) / 1000, n1 = await counts();
  return {cpu: (treeSeconds(pid) - c0) / wall * 100, fps: (n1[0] - n0[0]) / wall,
          wakes: (n1[1] - n0[1]) / wall};
}

async function load(page) {
  await page.goto(base);
  await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
}

// The page with the settings file given (null: the defaults), read at the game's start.
async function loadWith(page, settings) {
  await load(page);
  await page.evaluate((text) => {
    if (text) Module.FS.writeFile('/kw/kwcards.ini', text);
    else if (Module.FS.analyzePath('/kw/kwcards.ini').exists) Module.FS.unlink('/kw/kwcards.ini');
    // The Solitaire deal the last screen left is kept as the page is left: no continue question.
    if (Module.FS.analyzePath('/kw/solitaire.sav').exists) Module.FS.unlink('/kw/solitaire.sav');
    localStorage.removeItem('kwplay file solitaire.sav');
    Module.kwSync();
  }, settings);
  await page.waitForFunction('!Module.kwSyncing', {timeout: 60000});
  await load(page);
}
const musicOff = '2,5,3,0,1,1,1,2,3,4,5,6,7,8,'; // the fourth number: the music

// The browser's own cost of an animation: a bare canvas that changes one row every frame.
const bare = 'data:text/html,' + encodeURIComponent(
    '<canvas id=c width=640 height=480></canvas><script>var Module = {kwFrames: 0};' +
    'var g = document.getElementById("c").getContext("2d"), row = new ImageData(640, 1);' +
    'function step() { row.data.fill(Module.kwFrames++ & 255); g.putImageData(row, 0, 0);' +
    ' requestAnimationFrame(step); } step();</script>');

// Each screen: how to get there from a fresh page, and how long to let it settle.
const screens = {
  'an empty page': async (page) => {
    await page.goto('about:blank');
    await sleep(2000);
  },
  'a bare canvas changing a row a frame': async (page) => {
    await page.goto(bare);
    await sleep(2000);
  },
  'the opening, left alone': async (page) => {
    await loadWith(page, null);
    await sleep(2000);
  },
  'the title waiting after a key (music on)': async (page) => {
    await loadWith(page, null);
    await page.keyboard.press('Space');
    await sleep(3000);
  },
  'a Solitaire deal left alone (music off)': async (page) => {
    await loadWith(page, musicOff);
    await page.keyboard.press('Space');
    await sleep(1500);
    await page.keyboard.press('5');
    await sleep(1000);
    await page.keyboard.press('n'); // no scoring: the deal
    await sleep(4000);
  },
};

try {
  const page = await browser.newPage();
  // Every load fetches the whole page again, from the server (not the service worker's cache).
  await page.setCacheEnabled(false);
  await page.setBypassServiceWorker(true);
  const first = [];
  for (let i = 0; i < 7; i++) {
    await page.goto(base);
    await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
    first.push(await page.evaluate('Module.kwFirstFrame')); // ms since navigation started
  }
  first.sort((a, b) => a - b);
  console.log(`navigation to first frame: median ${first[3].toFixed(0)} ms ` +
              `(best ${first[0].toFixed(0)}, worst ${first[6].toFixed(0)}, 7 loads)`);

  const got = Object.fromEntries(Object.keys(screens).map((k) => [k, []]));
  for (let r = 0; r < runs; r++)
    for (const [name, reach] of Object.entries(screens)) {
      await reach(page);
      got[name].push(await measure(page));
    }
  // The saver: the idle watch starts it 132 s after the last key; its runs follow one another
  // on the same page.
  if (process.env.KW_WEB_SAVER !== '0') {
    got['the screen saver running'] = [];
    await screens['a Solitaire deal left alone (music off)'](page);
    await sleep(132000);
    for (let r = 0; r < runs; r++) got['the screen saver running'].push(await measure(page));
  }
  const blank = median(got['an empty page'].map((m) => m.cpu));
  console.log(`processor of the whole browser, % of a core over ${idleSeconds} s, median of ` +
              `${runs} runs (range), and above the empty page:`);
  for (const [name, ms] of Object.entries(got)) {
    const cpu = ms.map((m) => m.cpu), fps = median(ms.map((m) => m.fps));
    const wakes = median(ms.map((m) => m.wakes));
    const above = name === 'an empty page' ? '' : `, ${(median(cpu) - blank).toFixed(2)} above it`;
    console.log(`  ${name.padEnd(44)} ${median(cpu).toFixed(2)} % (${range(cpu)})${above}` +
                (fps ? `, ${fps.toFixed(1)} frames/s` : '') +
                (wakes ? `, ${wakes.toFixed(1)} wake-ups/s` : ''));
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
