// The game's own frame cost natively and under node, side by side: the same headless run with
// the autoplayer in both runners (the same seed, the same frames), each second's mean frame time
// as the runner prints it in its status lines, averaged over the run. The node runner is built
// from the same objects as the page, so its figure is the page's game work without the drawing.
//   node web/speed.mjs [build] [build-web] [--rounds N]
// Pin it to a core (taskset -c N) on a shared machine; rounds alternate the runners.
//
// Node runs the module twice a round:
//   compiled first   V8 compiles every function with its optimising compiler before the run
//                    starts, as the native runner's code is compiled before it runs: the frame
//                    time is the compiled code's, and the ratio compares like with like.
//   as V8 starts it  node's default: each function is compiled by the baseline compiler when it
//                    is first called and by the optimising one once it has run enough. A Day 1
//                    frame calls most of its functions once, so for much of the level they run
//                    as baseline code, and their compiling falls inside frames (on one pinned
//                    core the background compiles too). The page's first play runs the same way.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root } from '../tests/web/support.mjs';

const args = process.argv.slice(2);
const roundsAt = args.indexOf('--rounds');
const rounds = roundsAt >= 0 ? Number(args.splice(roundsAt, 2)[1]) : 3;
if (!Number.isInteger(rounds) || rounds < 1) throw new Error('--rounds takes a whole number of at least 1');
const build = path.resolve(args[0] ?? path.join(root, 'build'));
const buildWeb = path.resolve(args[1] ?? path.join(root, 'build-web'));

const runs = [
  { name: 'horde, 12 s', args: ['--scene', path.join(root, 'content/scenes/horde.json'), '--seconds', '12'] },
  { name: 'Day 1 (autoplayer, until decided)', args: ['--level', 'Day 1'] },
];
const nodeRunner = path.join(buildWeb, 'vorn-runner-node.js');
const runners = {
  native: (a) => [path.join(build, 'vorn-runner'), a],
  compiled: (a) => [process.execPath, ['--no-liftoff', '--no-wasm-lazy-compilation', nodeRunner, ...a]],
  started: (a) => [process.execPath, [nodeRunner, ...a]],
};

// The mean of each second's "frame X ms avg", and how many seconds there were.
function frameMs(runner, runArgs) {
  const data = mkdtempSync(path.join(os.tmpdir(), 'vorn-speed-'));
  try {
    const [file, argv] = runners[runner]([...runArgs, '--headless', '--bot', '--mute', '--seed', '1', '--data-dir', data]);
    const out = execFileSync(file, argv, { encoding: 'utf8', maxBuffer: 64 << 20 });
    const seconds = [...out.matchAll(/\| frame ([\d.]+) ms avg/g)].map((m) => Number(m[1]));
    // The first second holds the level's loading and the module's warm-up under node.
    const steady = seconds.slice(1);
    return { ms: steady.reduce((a, b) => a + b, 0) / steady.length, seconds: steady.length };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// The machine is shared and its noise only ever adds time: each figure is the median over the
// rounds, with the best round's in brackets.
console.log('| run | native ms/frame | node, compiled first | node / native | node, as V8 starts it | that / native |');
console.log('|---|---:|---:|---:|---:|---:|');
for (const run of runs) {
  const ms = Object.fromEntries(Object.keys(runners).map((r) => [r, []]));
  for (let i = 0; i < rounds; ++i) {
    for (const runner of Object.keys(runners)) ms[runner].push(frameMs(runner, run.args).ms);
  }
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  const [native, compiled, started] = ['native', 'compiled', 'started'].map((r) => median(ms[r]));
  const [nativeBest, compiledBest, startedBest] = ['native', 'compiled', 'started'].map((r) => Math.min(...ms[r]));
  const both = (m, best) => `${m.toFixed(4)} (${best.toFixed(4)})`;
  const ratio = (m, best) => `${m.toFixed(2)}× (${best.toFixed(2)}×)`;
  console.log(`| ${run.name} | ${both(native, nativeBest)} | ${both(compiled, compiledBest)} | ` +
    `${ratio(compiled / native, compiledBest / nativeBest)} | ${both(started, startedBest)} | ` +
    `${ratio(started / native, startedBest / nativeBest)} |`);
}
