// A small static file server for the browser build's folder, for scripts/serve-web and the
// page test. It serves files below the folder only (no listing, no path outside it), with the
// types browsers need for WebAssembly, and prints "serving http://HOST:PORT/" once it listens.
// A file compressed ahead of time beside it (FILE.br, FILE.gz, as scripts/build-web makes
// them) is sent instead when the browser accepts that encoding. Every answer carries an ETag,
// so a reload asks whether each file changed and gets "304 Not Modified" when none did.
//
// Usage: node web/serve.js FOLDER [--host ADDRESS] [--port PORT] [--log]   (port 0: any free port)
// With --log each answer is one line on standard output: "served STATUS PATH BYTES".
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const args = process.argv.slice(2);
const folder = path.resolve(args[0] || ".");
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const host = option("--host", "127.0.0.1");
const port = Number(option("--port", "8080"));
const logging = args.includes("--log");
const served = (status, name, bytes) => {
  if (logging) console.log(`served ${status} ${name} ${bytes}`);
};

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
};

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://page").pathname);
  } catch {
    response.writeHead(400).end("bad request\n");
    return;
  }
  // No file name holds a NUL; the file system would throw on one.
  if (name.includes("\0")) {
    response.writeHead(400).end("bad request\n");
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.resolve(folder, "." + path.posix.normalize(name));
  // A request never reaches outside the folder, however its path is written.
  if (file !== folder && !file.startsWith(folder + path.sep)) {
    response.writeHead(403).end("forbidden\n");
    return;
  }
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  fs.stat(file, (error, stats) => {
    if (error || !stats.isFile()) {
      response.writeHead(404).end("not found\n");
      return;
    }
    const accepted = String(request.headers["accept-encoding"] || "");
    let sent = file;
    let sentStats = stats;
    let encoding = "";
    for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (!new RegExp(`\\b${name}\\b`).test(accepted)) continue;
      try {
        const packed = fs.statSync(file + suffix);
        // A compressed copy older than its file is left over from an earlier build (to the
        // second: brotli keeps no finer time than that).
        if (packed.isFile() && Math.floor(packed.mtimeMs / 1000) >= Math.floor(stats.mtimeMs / 1000)) {
          sent = file + suffix;
          sentStats = packed;
          encoding = name;
          break;
        }
      } catch {
        // No such copy: the next encoding, or the file itself.
      }
    }
    const tag = `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      // A rebuilt game must never meet an older .wasm from the cache: the browser asks each
      // time, and the ETag makes that question cheap.
      "Cache-Control": "no-cache",
      ETag: tag,
      Vary: "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    const asked = String(request.headers["if-none-match"] || "").split(",").map((value) => value.trim());
    if (asked.includes(tag) || asked.includes("*")) {
      response.writeHead(304, headers).end();
      served(304, name, 0);
      return;
    }
    headers["Content-Length"] = sentStats.size;
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    fs.createReadStream(sent).pipe(response);
    served(200, name, sentStats.size);
  });
});

server.on("error", (error) => {
  console.error(`serve-web: cannot listen on ${host}:${port}: ${error.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const address = server.address();
  const shown = address.family === "IPv6" ? `[${address.address}]` : address.address;
  console.log(`serving http://${shown}:${address.port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => server.close(() => process.exit(0)));
