import puppeteer from 'puppeteer-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {PNG} from 'pngjs';
const dir = '/work/main/build-test/web/page';
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const server = http.createServer((req, res) => {
  const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  const file = path.join(dir, name === '/' ? 'index.html' : name);
  if (!fs.existsSync(file)) { res.writeHead(404).end(); return; }
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  res.end(fs.readFileSync(file));
});
await new Promise((r) => server.listen(8931, '127.0.0.1', r));
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', ignoreDefaultArgs: true,
  args: ['--headless', '--disable-gpu', '--no-sandbox', '--user-data-dir=/tmp/dbgprof', '--window-size=640,480'], pipe: true});
const page = await browser.newPage();
await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1});
page.on('console', (m) => console.log('page:', m.text()));
page.on('pageerror', (e) => console.log('pageerror:', e.message));
const corner = 'move 10 470\nwait 2\n';
const leftDeal = 'key Space\nwait 5\nkey 5\nwait 3\nkey n\nwait 3\nkey g\ntype 14769\nkey Enter\n' +
                 'wait 3\nclick 380 60\nwait 2\nclick 520 100\nwait 2\n' + corner + 'shot v5-left.png\n';
await page.goto(`http://127.0.0.1:8931/index.html?seed=35&script=${encodeURIComponent(leftDeal + 'wait 100000\n')}`);
await page.waitForFunction("window.Module && (Module.kwCanvasShots || {})['/kw/v5-left.png']", {timeout: 60000, polling: 100});
const got = await page.evaluate(() => [Array.from(Module.kwCanvasShots['/kw/v5-left.png']), Array.from(Module.kwContext.getImageData(0, 0, 640, 480).data)]);
for (const [k, n] of [[0, 'atshot'], [1, 'now']]) { const p = new PNG({width: 640, height: 480}); p.data.set(got[k]); fs.writeFileSync(`/tmp/canvas-${n}.png`, PNG.sync.write(p)); }
fs.writeFileSync('/tmp/file-left.png', Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/kw/v5-left.png')))));
await page.goto(`http://127.0.0.1:8931/index.html?seed=35`);
await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
console.log(await page.evaluate(() => [Object.keys(localStorage), FS.readdir('/kw').filter((n) => /sol/.test(n)).join(' '), FS.readFile('/kw/solitaire.sav', {encoding: 'utf8'}).slice(0, 80)]));
await browser.close(); server.close();
