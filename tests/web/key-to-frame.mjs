// The page's time from a key to the frame it brings on the canvas, for the benchmarks: key 9 on
// the list of the VGA (the 640 x 480 test pattern) and Space back to the list, some frames of
// each, in Chromium; and the browser's own part of such a frame, a 640 x 480 picture put on a
// canvas that was the list's 720 x 400 just before. Prints one line of JSON,
// {"pattern": [ms, ...], "list": [ms, ...], "canvas": [ms, ...]}.
//   node tests/web/key-to-frame.mjs BUILD-FOLDER FRAMES
import { createServer } from 'node:http';
import { readFileSync, existsSync } from 'node:fs';
import { join, extname, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const pageFolder = join(resolve(process.argv[2] ?? 'build/test'), 'web');
const frames = Number(process.argv[3] ?? 15);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

if (!existsSync(join(pageFolder, 'beeldorama.wasm'))) {
  console.error(`no page in ${pageFolder}: build the target web`);
  process.exit(2);
}
const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
  const file = normalize(join(pageFolder, path));
  if (!file.startsWith(pageFolder + '/') || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const browser = await chromium.launch({
  executablePath: process.env.BEELDORAMA_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--mute-audio'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.addInitScript(() => {
    window.seen = { screens: [], keys: [] };
    document.addEventListener('beeldorama:screen', () => window.seen.screens.push(performance.now()));
    window.addEventListener('keydown', () => window.seen.keys.push(performance.now()), true);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/?adapter=vga&sound=off`);
  const screens = () => page.evaluate(() => window.seen.screens.length);
  const press = async (key) => {
    const count = await screens();
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.seen.screens.length > n, count);
    // The frame's own end, not a later one: the first screen after the key.
    const delay = await page.evaluate((n) => window.seen.screens[n] - window.seen.keys.at(-1), count);
    await page.waitForTimeout(50);
    return delay;
  };
  await page.waitForFunction(() => window.seen.screens.length >= 1);
  await press('Space');
  const times = { pattern: [], list: [] };
  for (let frame = 0; frame < frames; ++frame) {
    times.pattern.push(await press('Digit9'));
    times.list.push(await press('Space'));
  }
  times.canvas = await page.evaluate((count) => {
    const canvas = document.createElement('canvas');
    document.body.appendChild(canvas);
    const context = canvas.getContext('2d');
    const [list, pattern] = [new ImageData(720, 400), new ImageData(640, 480)];
    pattern.data.fill(0x55);
    const spent = [];
    for (let frame = 0; frame < count; ++frame) {
      [canvas.width, canvas.height] = [720, 400];
      context.putImageData(list, 0, 0);
      const start = performance.now();
      [canvas.width, canvas.height] = [640, 480];
      context.putImageData(pattern, 0, 0);
      spent.push(performance.now() - start);
    }
    canvas.remove();
    return spent;
  }, frames);
  console.log(JSON.stringify(times));
} finally {
  await browser.close();
  server.close();
}
