// A small static file server for the browser build's folder, for scripts/serve-web and the
// page test. It serves files below the folder only (no listing, no path outside it), with the
// types browsers need for WebAssembly, and prints "serving http://HOST:PORT/" once it listens.
//
// Usage: node web/serve.js FOLDER [--host ADDRESS] [--port PORT]   (port 0: any free port)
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
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": stats.size,
      // A rebuilt game must never meet an older .wasm from the cache.
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    fs.createReadStream(file).pipe(response);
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
