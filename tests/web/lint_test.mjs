// `make lint` passes on the sources, and fails on a copy of them with one
// planted fault each: the checks do catch what they are there for.
//
//   node --test tests/web/lint_test.mjs      (after npm ci in web/)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync, execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { root } from './browser.mjs';

// Each plant: a line added to a file of the copy, and what lint says then.
const PLANTS = [
  {
    what: 'a PascalCase function',
    file: 'web/src/game.js',
    line: '\nexport function LegalMoveCount(game) { return game.legalMovesFrom(\'e2\').length; }\n',
    says: /'LegalMoveCount' names a function or method: camelCase/,
  },
  {
    what: 'a C++ line past 120 columns',
    file: 'src/board/fen.cpp',
    line: '\nstatic_assert(sizeof(char) == 1, "a char is one byte, as every C++ compiler has it, and as the FEN reader counts on it");\n',
    says: /src\/board\/fen\.cpp:.*code should be clang-formatted/,
  },
];

// make lint in a folder; -o keeps make from reinstalling the shared
// node_modules (npm ci would empty the real one through the link).
function lint(dir) {
  const args = ['--no-print-directory', '-C', dir, '-o', 'web/node_modules/.package-lock.json', 'lint'];
  const run = spawnSync('make', args, { encoding: 'utf8' });
  return { status: run.status, output: run.stdout + run.stderr };
}

// A fresh copy of the tracked sources, sharing web/node_modules.
function copySources() {
  const dir = mkdtempSync(join(tmpdir(), 'morvane-lint-'));
  const files = execFileSync('git', ['ls-files', '-z'], { cwd: root, encoding: 'utf8' }).split('\0').filter(Boolean);
  for (const file of files) {
    mkdirSync(dirname(join(dir, file)), { recursive: true });
    cpSync(join(root, file), join(dir, file), { preserveTimestamps: true });
  }
  symlinkSync(join(root, 'web', 'node_modules'), join(dir, 'web', 'node_modules'));
  return dir;
}

test('make lint passes on the sources', () => {
  const { status, output } = lint(root);
  assert.equal(status, 0, output);
});

test('make lint fails on a planted fault, and names it', () => {
  for (const plant of PLANTS) {
    const dir = copySources();
    try {
      appendFileSync(join(dir, plant.file), plant.line);
      const { status, output } = lint(dir);
      assert.notEqual(status, 0, `${plant.what}: lint passed`);
      assert.match(output, plant.says, plant.what);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
});
