// The web front end's latency over the loopback address: from the POST of
// a key event to the frame event that shows its echo, over 1 000 keys
// (a letter and Backspace in turn on the calculator's command line), and
// the bytes sent per changed frame. Keys go at a typist's pace, never
// faster than the display's frame rate, so that the frame-rate bound does
// not delay an echo.
//
//   node bench/web_latency.mjs [velmar]   (build-bench/velmar by default)
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const Keys = 1000;
const FrameMilliseconds = 16;
const velmar = resolve(process.argv[2] ?? "build-bench/velmar");

const directory = mkdtempSync(join(tmpdir(), "velmar-web-bench-"));
mkdirSync(join(directory, "defers"));
const child = spawn(velmar, ["--web=127.0.0.1:0", "none.dat", "users.bkm", "defers/"], { cwd: directory });
child.stderr.on("data", (data) => process.stderr.write(data));
const exited = new Promise((resolve) => child.on("exit", resolve));

const url = await new Promise((resolve, reject) => {
  let out = "";
  child.stdout.on("data", (data) => {
    out += data;
    const match = out.match(/VELMAR is at (\S+)\n/);
    if (match) resolve(match[1]);
  });
  child.on("exit", () => reject(new Error("velmar ended before printing its address")));
});
const base = new URL(url).origin;

// The page's cookies: the key and the session.
const page = await fetch(url);
await page.text();
const cookies = page.headers.getSetCookie().map((cookie) => cookie.split(";")[0]).join("; ");

// The event stream, read as events; each frame wakes whoever waits for one.
const events = await fetch(base + "/events", { headers: { Cookie: cookies } });
const reader = events.body.getReader();
const decoder = new TextDecoder();
let pending = "", stream = "", frameWaiter = null;
const frameSizes = [];
let lastFrameAt = 0;
(async () => {
  for (;;) {
    const { value, done } = await reader.read();
    if (done) return;
    pending += decoder.decode(value, { stream: true });
    let end;
    while ((end = pending.indexOf("\n\n")) >= 0) {
      const event = pending.slice(0, end + 2);
      pending = pending.slice(end + 2);
      if (event.startsWith("event: hello\n")) stream = event.split("\n")[1].slice(6);
      if (event.startsWith("event: frame\n")) {
        lastFrameAt = performance.now();
        frameSizes.push(Buffer.byteLength(event));
        if (frameWaiter) {
          frameWaiter(lastFrameAt);
          frameWaiter = null;
        }
      }
    }
  }
})();

const nextFrame = () => new Promise((resolve) => { frameWaiter = resolve; });
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const post = (body) => fetch(`${base}/key?stream=${stream}`, {
  method: "POST", body, headers: { Cookie: cookies, "Content-Type": "text/plain" },
});

await nextFrame();
while (!stream) await sleep(5);
const latencies = [];
for (let i = 0; i < Keys; ++i) {
  const wait = lastFrameAt + FrameMilliseconds + 1 - performance.now();
  if (wait > 0) await sleep(wait);
  const shown = nextFrame();
  const sentAt = performance.now();
  const answer = post(i % 2 === 0 ? "KeyA - 97" : "Backspace - -");
  latencies.push((await shown) - sentAt);
  await answer;
}

const sorted = [...latencies].sort((a, b) => a - b);
const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
const sizes = frameSizes.slice(1).sort((a, b) => a - b);
console.log(`key POST to the frame that shows its echo, ${Keys} keys over the loopback address:`);
console.log(`  median ${at(0.5).toFixed(2)} ms, 90% ${at(0.9).toFixed(2)} ms, 99% ${at(0.99).toFixed(2)} ms, ` +
            `most ${sorted[sorted.length - 1].toFixed(2)} ms`);
console.log(`bytes per changed frame (the whole event): ${sizes[Math.floor(sizes.length / 2)]}`);

await post("Escape - -");
await nextFrame();
await post("KeyY s 89");
await exited;
rmSync(directory, { recursive: true, force: true });
process.exit(0);
