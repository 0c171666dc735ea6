// Figures of the web page in headless Chromium: the page's weight (what the browser fetches,
// gzip-compressed as a server would send it), the time from navigation to the first frame on the
// canvas, and the processor time of the page's main thread while the title screen waits.
// Usage: node bench/web_figures.mjs PAGE_DIR (e.g. build-web/page; web/test's npm packages,
// `npm ci` there, and Debian's chromium).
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
const runs = 7, idleSeconds = 10;

const files = ['index.html', 'kwplay.js', 'kwplay.wasm', 'kwplay.data'];
let raw = 0, packed = 0;
for (const f of files) {
  const data = fs.readFileSync(path.join(dir, f));
  raw += data.length;
  packed += zlib.gzipSync(data, {level: 9}).length;
}
console.log(`page weight: ${(raw / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(3)} MB`);

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const server = http.createServer((req, res) => {
  const file = path.join(dir, path.normalize(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  res.end(fs.readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kwweb-figures-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: process.env.KW_CHROMIUM || '/usr/bin/chromium',
                                        ignoreDefaultArgs: true, args, pipe: true});
try {
  const page = await browser.newPage();
  await page.setCacheEnabled(false); // every load fetches the whole page again
  const first = [];
  for (let i = 0; i < runs; i++) {
    await page.goto(base);
    await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
    first.push(await page.evaluate('Module.kwFirstFrame')); // ms since navigation started
  }
  first.sort((a, b) => a - b);
  console.log(`navigation to first frame: median ${first[runs >> 1].toFixed(0)} ms ` +
              `(best ${first[0].toFixed(0)}, worst ${first[runs - 1].toFixed(0)}, ${runs} loads)`);

  // Past the opening to the title, then the title waits for the player.
  await page.goto(`${base}?script=${encodeURIComponent('key Space\nwait 20\n')}`);
  await new Promise((r) => setTimeout(r, 3000));
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
                                .find((m) => m.name === 'TaskDuration').value;
  const pid = browser.process().pid;
  const t0 = performance.now(), b0 = await busy(), c0 = treeSeconds(pid);
  await new Promise((r) => setTimeout(r, idleSeconds * 1000));
  const wall = (performance.now() - t0) / 1000;
  const share = (await busy() - b0) / wall, all = (treeSeconds(pid) - c0) / wall;
  // The browser alone, on an empty page, for the part that is not the game's.
  await page.goto('about:blank');
  await new Promise((r) => setTimeout(r, 3000));
  const t1 = performance.now(), c1 = treeSeconds(pid);
  await new Promise((r) => setTimeout(r, idleSeconds * 1000));
  const blank = (treeSeconds(pid) - c1) / ((performance.now() - t1) / 1000);
  console.log(`title waiting: the page's main thread ${(share * 100).toFixed(2)}% of a core, ` +
              `the whole browser ${(all * 100).toFixed(1)}% (an empty page: ` +
              `${(blank * 100).toFixed(1)}%), ${idleSeconds} s each`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
