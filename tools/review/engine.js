// One engine process spoken to over UCI: the native engine or the
// WebAssembly one under node, whichever command is given; the engine the
// review runner (web/review/runner.js) drives. The engine drops every line
// but "stop" and "quit" while it searches, so each command that searches
// waits for its "bestmove" before the next one goes out.
import { spawn, spawnSync } from 'node:child_process';
import { parseLine } from '../../web/src/uci.js';
import { goCommand, lastScored, positionCommand } from '../../web/review/runner.js';

export class Engine {
  #child;
  #buffer = '';
  #waiting = null; // { until(record) -> bool, resolve, reject, records }
  #exited = null;  // why the engine is gone, once it is
  #cancelled = false;
  name = '';

  // command: the program and its arguments, as a list.
  constructor(command) {
    this.#child = spawn(command[0], command.slice(1), { stdio: ['pipe', 'pipe', 'inherit'] });
    this.#child.stdout.setEncoding('latin1');
    this.#child.stdout.on('data', (chunk) => this.#read(chunk));
    this.#child.stdin.on('error', () => {}); // a dead engine shows as its exit
    this.#child.on('error', (error) => this.#gone(`it could not be started: ${error.message}`));
    this.#child.on('exit', (code, signal) => this.#gone(`it exited (${signal || `code ${code}`})`));
  }

  // The handshake: the engine's name. Its table comes with each game
  // (newGame).
  async start() {
    const replies = await this.#ask('uci', (record) => record.kind === 'uciok');
    const id = replies.find((record) => record.kind === 'id' && record.field === 'name');
    this.name = id ? id.value : 'unknown';
  }

  // A fresh, empty table, as a new process has it. Resizing throws the old
  // table away but keeps its generation, which decides what a store may
  // replace; "ucinewgame" starts the generations again. Without it a game's
  // review would depend on the games the process reviewed before it.
  async newGame(hashMegabytes) {
    this.#send(`setoption name Hash value ${hashMegabytes}`);
    this.#send('ucinewgame');
    await this.#ask('isready', (record) => record.kind === 'readyok');
  }

  // The engine's last score and line for a position searched to a limit:
  // { score, pv }, or null when cancelled. A position without a legal move
  // gets the engine's one "info" line for it (mate 0 or cp 0) and an empty
  // line.
  async analyse(position, limit) {
    this.#cancelled = false;
    this.#send(positionCommand(position));
    const replies = await this.#ask(goCommand(limit), (record) => record.kind === 'bestmove');
    if (this.#cancelled) return null;
    const result = lastScored(replies);
    if (!result) throw new Error('the engine gave no score');
    return result;
  }

  // Stops the running search; its analyse resolves with null.
  cancel() {
    if (this.#exited || !this.#waiting) return;
    this.#cancelled = true;
    this.#send('stop');
  }

  quit() {
    if (this.#exited) return;
    this.#child.stdin.end(); // the end of input ends the engine
  }

  #send(line) {
    if (this.#exited) throw new Error(`the engine is gone: ${this.#exited}`);
    this.#child.stdin.write(`${line}\n`);
  }

  #ask(line, until) {
    return new Promise((resolve, reject) => {
      if (this.#exited) {
        reject(new Error(`the engine is gone: ${this.#exited}`));
        return;
      }
      this.#waiting = { until, resolve, reject, records: [] };
      this.#send(line);
    });
  }

  #read(chunk) {
    this.#buffer += chunk;
    let end;
    while ((end = this.#buffer.indexOf('\n')) >= 0) {
      const line = this.#buffer.slice(0, end);
      this.#buffer = this.#buffer.slice(end + 1);
      const waiting = this.#waiting;
      if (!waiting) continue;
      const record = parseLine(line);
      waiting.records.push(record);
      if (waiting.until(record)) {
        this.#waiting = null;
        waiting.resolve(waiting.records);
      }
    }
  }

  #gone(why) {
    if (this.#exited) return;
    this.#exited = why;
    if (this.#waiting) {
      const waiting = this.#waiting;
      this.#waiting = null;
      waiting.reject(new Error(`the engine stopped: ${why}`));
    }
  }
}

// The first line of "<engine> version" (e.g. "morvane 1.0.0"), or
// "unknown" when the engine does not say.
export function engineVersion(command) {
  const result = spawnSync(command[0], [...command.slice(1), 'version'], { encoding: 'latin1', input: '', timeout: 20000 });
  const first = (result.stdout || '').split('\n')[0].trim();
  return result.status === 0 && first ? first : 'unknown';
}
