// A seed means the same game on every build: a session that the robot played and recorded on
// the desktop build, replayed headless there and by the browser build's wasm under node (another
// compiler, standard library and maths library), ends in the same state.
// NATIVE_GAME names the desktop program (else build/ci's); the wasm one is build/web's.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const native = process.env.NATIVE_GAME || path.join(root, 'build/ci/src/app/restaurant');
const wasm = path.join(root, 'build/web/src/app/restaurant_node.js');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'restaurant-determinism-'));
after(() => fs.rmSync(folder, { recursive: true, force: true }));

// The run's summary; each run on a save of its own, so that none starts from another's.
function run(program, args, save) {
  const [file, first] = program.endsWith('.js') ? [process.execPath, [program]] : [program, []];
  const out = execFileSync(file, [...first, '--headless', '--json', '--save', path.join(folder, save), ...args],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 64 << 20 });
  return JSON.parse(out.slice(out.lastIndexOf('\n{') + 1));
}

const fields = (s) => ({ stateHash: s.stateHash, money: s.moneyEnd, gems: s.gemsEnd, served: s.customersServed });

test('a recorded half hour of the robot replays to the same state natively and in wasm', () => {
  for (const program of [native, wasm]) assert.ok(fs.existsSync(program), `${program} is not built`);
  const session = path.join(folder, 'session.jsonl');
  const seconds = '1800';
  const recorded = run(native, ['--seconds', seconds, '--seed', '3', '--autoplay', '--record', session], 'record.db');
  const replay = ['--seconds', seconds, '--seed', '3', '--input', session];
  const desktop = run(native, replay, 'native.db');
  const browser = run(wasm, replay, 'wasm.db');
  assert.deepEqual(fields(desktop), fields(recorded), 'the desktop replays its own recording');
  assert.deepEqual(fields(browser), fields(desktop), 'wasm ends where the desktop does');
});
