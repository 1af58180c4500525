// Runs DOSBox-X (the WebAssembly build of the `emulators` package) under Node.js, headless:
//   node run.mjs CONF DRIVE MARKER SECONDS
// CONF is a dosbox.conf whose autoexec mounts '.' as C:; every file below the folder DRIVE is put
// on that drive. The run ends when the autoexec has written the file MARKER onto the drive, or
// after SECONDS, or when the emulator breaks down; then the whole drive is written back into
// DRIVE. Exit status 0 when the marker came, 1 when the emulator broke down, 124 (as timeout's)
// when time ran out. DOSBox-X's own lines go to standard output.
//
// DOSBox-X traps now and then (a null function call in DOS_CloseFile under DOS_Terminate) when a
// program that wrote to a redirected standard output ends on a busy computer; a five-byte .COM
// that writes one line does it too. Such a run leaves the drive untouched and is run again, from
// the same files, within the same time.
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync, mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [confPath, drive, marker, secondsText] = process.argv.slice(2);
if (!confPath || !drive || !marker) {
  console.error('usage: node run.mjs CONF DRIVE MARKER SECONDS');
  process.exit(2);
}
const seconds = Number(secondsText ?? '120');

const kTrapped = 75;
const kAttempts = 6;
const attemptVariable = 'BEELDORAMA_DOSBOXX_ATTEMPT';
if (!process.env[attemptVariable]) {
  const deadline = Date.now() + seconds * 1000;
  let status = kTrapped;
  for (let attempt = 1; attempt <= kAttempts && status === kTrapped; ++attempt) {
    const left = Math.max(1, Math.ceil((deadline - Date.now()) / 1000));
    const run = spawnSync(process.execPath, [process.argv[1], confPath, drive, marker, String(left)], {
      env: { ...process.env, [attemptVariable]: String(attempt) }, stdio: 'inherit' });
    status = run.status ?? 1;
    if (status === kTrapped) console.log(`DOSBox-X trapped (attempt ${attempt} of ${kAttempts})`);
  }
  process.exit(status === kTrapped ? 1 : status);
}
for (const event of ['uncaughtException', 'unhandledRejection']) {
  process.on(event, (error) => {
    console.log(String(error?.stack ?? error));
    process.exit(kTrapped);
  });
}

// The package sets a global of its own rather than exporting one; its .wasm files lie beside it.
const require = createRequire(import.meta.url);
const main = require.resolve('emulators');
require(main);
const emulators = globalThis.emulators;
emulators.pathPrefix = path.dirname(main) + '/';

function filesBelow(folder, prefix = '') {
  const files = [];
  for (const name of readdirSync(folder)) {
    const full = path.join(folder, name);
    if (statSync(full).isDirectory()) files.push(...filesBelow(full, prefix + name + '/'));
    else files.push({ path: prefix + name, contents: new Uint8Array(readFileSync(full)) });
  }
  return files;
}

// The drive's own files and folders (these end in '/'), without the emulator's settings folder.
function drivePaths(node, prefix = '') {
  const paths = [];
  for (const child of node.nodes ?? []) {
    if (prefix === '' && child.name === '.jsdos') continue;
    if (child.nodes === null) paths.push(prefix + child.name);
    else paths.push(prefix + child.name + '/', ...drivePaths(child, prefix + child.name + '/'));
  }
  return paths;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const ci = await emulators.dosboxXNode([
  { dosboxConf: readFileSync(confPath, 'latin1'), jsdosConf: { version: emulators.version } },
  ...filesBelow(drive),
]);
ci.events().onStdout((line) => process.stdout.write(line.endsWith('\n') ? line : line + '\n'));
let brokeDown = false;
ci.events().onMessage((type, ...args) => {
  if (type === 'log') return;
  console.log(`[${type}]`, ...args);
  if (args.join(' ').includes('[panic]')) brokeDown = true;
});

const deadline = Date.now() + seconds * 1000;
let ended = false;
while (!ended && !brokeDown && Date.now() < deadline) {
  await sleep(250);
  ended = drivePaths(await ci.fsTree()).includes(marker);
}
// All of the drive read before any of it is written: a trap meanwhile leaves DRIVE as it was.
const back = [];
for (const entry of drivePaths(await ci.fsTree()))
  back.push([entry, entry.endsWith('/') ? null : await ci.fsReadFile(entry)]);
for (const [entry, contents] of back) {
  const target = path.join(drive, ...entry.split('/'));
  if (contents === null) mkdirSync(target, { recursive: true });
  else writeFileSync(target, contents);
}
if (brokeDown) console.log('DOSBox-X broke down');
else if (!ended) console.log(`the marker ${marker} did not come within ${seconds} s`);
await ci.exit().catch(() => {});
process.exit(ended ? 0 : brokeDown ? 1 : 124);
