// The node build of the runner plays as the native one: same flags, byte-identical dump.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync } from 'node:fs';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root, buildWeb } from './support.mjs';

// Each run in a folder of its own, with the same relative paths, so the logs name the same files.
function play(command, args, dir) {
  mkdirSync(dir, { recursive: true });
  execFileSync(command[0], [...command.slice(1), ...args, '--data-dir', 'data', '--dump', 'dump.json',
    '--events', 'events.jsonl'], { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 64 << 20 });
  return { dump: readFileSync(path.join(dir, 'dump.json')), events: readFileSync(path.join(dir, 'events.jsonl')),
    save: readFileSync(path.join(dir, 'data', 'manager.vorn')) };
}

const native = [path.join(root, 'build', 'vorn-runner')];
const node = [path.join(buildWeb, 'vorn-runner-node.js')];

test('the node build plays three levels with the bot exactly as the native build', () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'vorn-node-'));
  try {
    const args = ['--headless', '--bot', '--levels', '3'];
    const a = play(native, args, path.join(dir, 'native'));
    const b = play(node, args, path.join(dir, 'node'));
    assert.ok(a.dump.length > 1000);
    assert.ok(a.dump.equals(b.dump), 'the dumps differ');
    assert.ok(a.events.equals(b.events), 'the event logs differ');
    assert.ok(a.save.equals(b.save), 'the save files differ');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// Bad input takes the same way out under node: the message (through a C++ exception inside the
// scene loader) and exit status 2.
test('the node build reports bad flags and bad scene files as the native build does', () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'vorn-node-'));
  try {
    const badScene = path.join(dir, 'bad.json');
    writeFileSync(badScene, '{"name": "bad", "objects": [{"id": "a", "components": [{"type": "Camera", "fov": "wide"}]}]}');
    const cases = [
      [['--level', 'Day 99'], /--level Day 99: not a scene of the project/],
      [['--scene', badScene], /bad\.json: \/objects\/0\/components\/0\/fov: /],
      [['--seed', 'many'], /--seed/],
    ];
    for (const [args, message] of cases) {
      const results = [native, node].map((command) => {
        try {
          execFileSync(command[0], [...command.slice(1), '--headless', '--frames', '1', ...args],
            { stdio: ['ignore', 'pipe', 'pipe'], encoding: 'utf8' });
          return { status: 0, stderr: '' };
        } catch (e) {
          return { status: e.status, stderr: e.stderr };
        }
      });
      for (const r of results) {
        assert.equal(r.status, 2, args.join(' '));
        assert.match(r.stderr, message);
      }
      assert.equal(results[1].stderr, results[0].stderr);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// A FIFO where a file belongs (the save file, a scene, an input script, a prefab) must not hang
// the run: the native runner opens it without blocking and refuses it; so must node, whose file
// system drops the flag that keeps the open from blocking.
test('the node build refuses a FIFO as save, scene, input or prefab file as the native build does', () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'vorn-node-fifo-'));
  try {
    const fifo = (file) => {
      mkdirSync(path.dirname(file), { recursive: true });
      execFileSync('mkfifo', [file]);
      return file;
    };
    const content = path.join(dir, 'content');
    mkdirSync(content);
    copyFileSync(path.join(root, 'content', 'project.json'), path.join(content, 'project.json'));
    fifo(path.join(content, 'prefabs', 'held.json'));
    const prefabScene = path.join(dir, 'prefab-scene.json');
    writeFileSync(prefabScene, '{"name": "p", "objects": [{"id": "a", "prefab": "prefabs/held.json"}]}');
    fifo(path.join(dir, 'save', 'manager.vorn'));
    const cases = [
      { args: ['--scene', fifo(path.join(dir, 'scene.json'))], status: 2, message: /scene\.json: .*not a regular file/ },
      { args: ['--input', fifo(path.join(dir, 'input.json'))], status: 2, message: /input\.json: .*not a regular file/ },
      { args: ['--content', content, '--scene', prefabScene], status: 2, message: /held\.json.*not a regular file/ },
      { args: ['--data-dir', path.join(dir, 'save')], status: 0, events: /manager\.vorn.*not a regular file/ },
    ];
    for (const c of cases) {
      const results = [native, node].map((command) => {
        const events = path.join(dir, `events-${path.basename(command[0])}.jsonl`);
        try {
          const out = execFileSync(command[0], [...command.slice(1), '--headless', '--frames', '2', '--events', events, ...c.args],
            { stdio: ['ignore', 'pipe', 'pipe'], encoding: 'utf8', timeout: 30000 });
          return { status: 0, stderr: '', out, events: readFileSync(events, 'utf8') };
        } catch (e) {
          assert.equal(e.signal, null, `${command[0]} ${c.args.join(' ')} hung on the FIFO`);
          return { status: e.status, stderr: e.stderr, events: '' };
        }
      });
      for (const r of results) {
        assert.equal(r.status, c.status, `${c.args.join(' ')}: ${r.stderr}`);
        if (c.message) assert.match(r.stderr, c.message);
        if (c.events) assert.match(r.events, c.events);
      }
      assert.equal(results[1].stderr, results[0].stderr, c.args.join(' '));
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
