// The web front end in a real browser: Debian's chromium driven by
// playwright-core. VELMAR_BINARY names the program, VELMAR_AUTHOR_BINARY
// the authoring tool and VELMAR_SAMPLE_COURSE the sample course's lesson
// data file; CHROMIUM may name the browser (else `chromium` on PATH).
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";

let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch (error) {
  throw new Error(`playwright-core is not installed under tests/browser (make deps installs it): ${error.message}`);
}

const VelmarBinary = process.env.VELMAR_BINARY;
assert.ok(VelmarBinary, "VELMAR_BINARY must name the velmar program");
const Width = 320, Height = 200;
const CalculatorWords = ["none.dat", "users.bkm", "defers/"];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" });
  assert.equal(found.status, 0, "chromium is not installed (make deps installs Debian's chromium)");
  return found.stdout.trim();
}

async function launchBrowser() {
  // Without these Chromium reaches for the network, which is closed here.
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync"];
  // Chromium starts as root only without its sandbox.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: findChromium(), args });
}

// A scratch directory for one run, with the defer directory the words name.
function scratchDirectory() {
  const directory = mkdtempSync(join(tmpdir(), "velmar-browser-"));
  mkdirSync(join(directory, "defers"));
  return directory;
}

// Starts `velmar --web=127.0.0.1:0` and waits for the line with its address.
async function startWebRun(directory, words = CalculatorWords) {
  const child = spawn(VelmarBinary, ["--web=127.0.0.1:0", ...words], { cwd: directory });
  const run = { child, stderr: "", exitCode: null };
  run.exited = new Promise((resolve) => child.on("exit", (code, signal) => {
    run.exitCode = code ?? signal;
    resolve(run.exitCode);
  }));
  child.stderr.on("data", (data) => { run.stderr += data; });
  let stdout = "";
  run.url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address printed; stderr: ${run.stderr}`)), 20000);
    child.stdout.on("data", (data) => {
      stdout += data;
      const match = stdout.match(/^VELMAR is at (http:\/\/127\.0\.0\.1:(\d+)\/\?key=([0-9a-f]{32}))\n/);
      if (match) {
        clearTimeout(timer);
        run.port = Number(match[2]);
        run.key = match[3];
        resolve(match[1]);
      }
    });
    child.on("exit", () => reject(new Error(`velmar ended before printing its address; stderr: ${run.stderr}`)));
  });
  run.base = `http://127.0.0.1:${run.port}`;
  return run;
}

async function stopWebRun(run) {
  if (run.exitCode === null) {
    run.child.kill("SIGKILL");
    await run.exited;
  }
}

// The frame buffer a headless run on `words` shows when the key script has
// run out.
function headlessSnapshot(directory, script, words = CalculatorWords) {
  writeFileSync(join(directory, "keys.txt"), script);
  const result = spawnSync(VelmarBinary, ["--headless", "--keys=keys.txt", "--snap=headless.png", ...words],
                           { cwd: directory, encoding: "utf8" });
  assert.equal(result.status, 240, `the headless run ends when its script runs out: ${result.stderr}`);
  return readFileSync(join(directory, "headless.png"));
}

// The RGB pixels of a PNG, decoded by the browser itself.
async function pngPixels(browser, png) {
  const page = await browser.newPage();
  const pixels = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height,
             data: Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, png.toString("base64"));
  await page.close();
  return pixels;
}

// The page's canvas before scaling.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    return { width: canvas.width, height: canvas.height,
             data: Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data) };
  });
}

// How many pixels differ in colour (alpha is not compared).
function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height || 1;
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) ++count;
  }
  return count;
}

// Waits until the canvas shows `expected`, or the time runs out; answers
// how many pixels differ at the end.
async function waitForPicture(page, expected, milliseconds = 15000) {
  const until = Date.now() + milliseconds;
  let differing;
  do {
    differing = differingPixels(await canvasPixels(page), expected);
    if (differing === 0) return 0;
    await page.waitForTimeout(50);
  } while (Date.now() < until);
  return differing;
}

async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 800 } });
  const response = await page.goto(url);
  return { page, response };
}

test("a calculator line typed in the page shows what the same keys typed headless show", { timeout: 90000 }, async () => {
  const directory = scratchDirectory();
  const browser = await launchBrowser();
  let run;
  try {
    const expected = await pngPixels(browser, headlessSnapshot(directory, "2x+3x{Enter}"));
    assert.equal(expected.width, Width);
    assert.equal(expected.height, Height);
    const before = await pngPixels(browser, headlessSnapshot(directory, ""));
    run = await startWebRun(directory);
    const { page, response } = await openPage(browser, run.url);
    assert.equal(response.status(), 200);
    assert.equal(await waitForPicture(page, before), 0, "the page shows the calculator as it starts");
    await page.waitForFunction(() => document.getElementById("status").textContent === "");
    await page.keyboard.type("2x+3x");
    await page.keyboard.press("Enter");
    assert.equal(await waitForPicture(page, expected), 0, "the page's picture is the headless snapshot");
    // EXIT, confirmed: the program ends with 255 and the page says so.
    await page.keyboard.press("Escape");
    await page.keyboard.type("Y");
    assert.equal(await run.exited, 255);
    await page.waitForFunction(() => document.getElementById("status").textContent.includes("exit code 255"));
  } finally {
    await browser.close();
    if (run) await stopWebRun(run);
    rmSync(directory, { recursive: true, force: true });
  }
});

// The sample course through the page: the title, a new student signed on,
// the greeting, the first lesson page, and CALC opened from it with a line
// typed; after each key the page shows what the same keys typed headless
// show. The run starts on a fresh class list, and the headless runs each
// on a copy of it, so that the new name is new to every one of them.
test("the sample course taken through the page shows what the same keys typed headless show", { timeout: 120000 }, async () => {
  const author = process.env.VELMAR_AUTHOR_BINARY, course = process.env.VELMAR_SAMPLE_COURSE;
  assert.ok(author && course, "VELMAR_AUTHOR_BINARY and VELMAR_SAMPLE_COURSE must name the tool and the course");
  const directory = scratchDirectory();
  const made = spawnSync(author, ["users", "new", "fresh.bkm", "TEACHER"], { cwd: directory, encoding: "utf8" });
  assert.equal(made.status, 0, made.stderr);
  const fresh = readFileSync(join(directory, "fresh.bkm"));
  writeFileSync(join(directory, "class.bkm"), fresh);
  const words = [course, "class.bkm", "defers/"];
  const steps = [
    { script: "", keys: [] },
    { script: "{Enter}", keys: [["press", "Enter"]] },
    { script: "ann lee{Enter}", keys: [["type", "ann lee"], ["press", "Enter"]] },
    { script: "y", keys: [["type", "y"]] },
    { script: "{Enter}", keys: [["press", "Enter"]] },
    { script: "{F9}", keys: [["press", "F9"]] },
    { script: "2x+3x{Enter}", keys: [["type", "2x+3x"], ["press", "Enter"]] },
  ];
  const browser = await launchBrowser();
  let run;
  try {
    const expected = [];
    let script = "";
    for (const step of steps) {
      // Each step five seconds of the run's clock after the last, as the
      // page's keys wait for each picture: keys typed while a page is still
      // being drawn would be thrown away by its next flush.
      script += (script ? "{wait 5}" : "") + step.script;
      writeFileSync(join(directory, "headless.bkm"), fresh);
      expected.push(await pngPixels(browser, headlessSnapshot(directory, script, [course, "headless.bkm", "defers/"])));
    }
    run = await startWebRun(directory, words);
    const { page } = await openPage(browser, run.url);
    await page.waitForFunction(() => document.getElementById("status").textContent === "");
    for (let i = 0; i < steps.length; ++i) {
      for (const [how, what] of steps[i].keys) await (how === "type" ? page.keyboard.type(what) : page.keyboard.press(what));
      assert.equal(await waitForPicture(page, expected[i]), 0, `after ${JSON.stringify(steps[i].script) || "the start"}`);
    }
    // EXIT, confirmed, and the exit screen's Enter: 255.
    await page.keyboard.press("Escape");
    await page.keyboard.type("Y");
    await page.waitForTimeout(500);
    await page.keyboard.press("Enter");
    assert.equal(await run.exited, 255);
  } finally {
    await browser.close();
    if (run) await stopWebRun(run);
    rmSync(directory, { recursive: true, force: true });
  }
});

// Another site's page, served on another port of the loopback address,
// that tries to read the program's screen and type into it.
async function startOtherSite(target, key) {
  const html = `<!DOCTYPE html><html><body><script>
    const target = ${JSON.stringify(target)}, key = ${JSON.stringify(key)};
    const events = new EventSource(target + "/events?key=" + key);
    events.onerror = () => { document.title = "refused"; events.close(); };
    fetch(target + "/key?stream=1&key=" + key, { method: "POST", mode: "no-cors", body: "KeyA - 97" });
  </script></body></html>`;
  const server = http.createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return server;
}

// A request as no browser sends it (a DNS rebinding attack sends this Host).
function requestWithHost(run, host) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: "127.0.0.1", port: run.port, path: `/velmar.css?key=${run.key}`, headers: { Host: host } },
                                 (response) => { response.resume(); resolve(response.statusCode); });
    request.on("error", reject);
    request.end();
  });
}

test("without the key, from another site or under another name the program refuses", { timeout: 90000 }, async () => {
  const directory = scratchDirectory();
  const browser = await launchBrowser();
  let run, other;
  try {
    run = await startWebRun(directory);
    const refused = await openPage(browser, run.base + "/");
    assert.equal(refused.response.status(), 403);
    assert.doesNotMatch(await refused.page.content(), /<canvas/);
    const wrongKey = await openPage(browser, run.base + "/?key=" + "0".repeat(32));
    assert.equal(wrongKey.response.status(), 403);

    // The person's own page drives the program; another site's page in the
    // same browser can neither watch nor type.
    const own = await openPage(browser, run.url);
    assert.equal(own.response.status(), 200);
    await own.page.waitForFunction(() => document.getElementById("status").textContent === "");
    const shown = await canvasPixels(own.page);
    other = await startOtherSite(run.base, run.key);
    const { port } = other.address();
    const attacker = await browser.newPage();
    await attacker.goto(`http://127.0.0.1:${port}/`);
    await attacker.waitForFunction(() => document.title === "refused");
    const until = Date.now() + 10000;
    while (!/403 POST \/key/.test(run.stderr) && Date.now() < until) await attacker.waitForTimeout(50);
    assert.match(run.stderr, /403 GET \/events: the request comes from another site's page/);
    assert.match(run.stderr, /403 POST \/key: the request comes from another site's page/);
    assert.equal(differingPixels(await canvasPixels(own.page), shown), 0, "nothing was typed");

    assert.equal(await requestWithHost(run, "rebound.example:" + run.port), 403);
    assert.equal(await requestWithHost(run, `127.0.0.1:${run.port}`), 200);

    // A second browser (cookies of its own) is told the program is in use.
    const second = await browser.newContext();
    const secondPage = await second.newPage();
    const secondResponse = await secondPage.goto(run.url);
    assert.equal(secondResponse.status(), 409);
    assert.match(await secondPage.content(), /already in use/);
    await second.close();
  } finally {
    await browser.close();
    if (other) other.close();
    if (run) await stopWebRun(run);
    rmSync(directory, { recursive: true, force: true });
  }
});
