import puppeteer from 'puppeteer-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
const dir = '/work/main/build-test/web/page';
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const server = http.createServer((req, res) => {
  const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  const file = path.join(dir, name === '/' ? 'index.html' : name);
  if (!fs.existsSync(file)) { res.writeHead(404).end(); return; }
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  res.end(fs.readFileSync(file));
});
await new Promise((r) => server.listen(8932, '127.0.0.1', r));
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', ignoreDefaultArgs: true,
  args: ['--headless', '--disable-gpu', '--no-sandbox', '--user-data-dir=/tmp/dbgprof2', '--window-size=640,480'], pipe: true});
const page = await browser.newPage();
await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1});
page.on('pageerror', (e) => console.log('pageerror:', e.message));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
await page.goto(`http://127.0.0.1:8932/index.html?seed=35`);
await page.waitForFunction('window.Module && Module.kwFrames > 0', {timeout: 60000});
await page.keyboard.press('Space'); await sleep(1500);
await page.keyboard.press('5'); await sleep(1000);
await page.keyboard.press(process.argv[2] || 'n'); await sleep(4000);
for (let t = 0; t < 16; t++) {
  await sleep(10000);
  console.log(t, await page.evaluate(() => [Module.kwFrames, document.visibilityState]));
}
await page.screenshot({path: '/tmp/sv.png'});
await browser.close(); server.close();
