// Serves the browser build's site on the loopback address, each file compressed as the browser
// accepts it (the site holds brotli and gzip copies). Only files inside the site are served.
//   node serve.mjs SITE_DIR [PORT]   (PORT 0: any free port, printed on the first line)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const root = path.resolve(process.argv[2] || 'build/web/site');
const port = Number(process.argv[3] ?? 8000);
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json', '.jsonl': 'text/plain; charset=utf-8',
};

function fileOf(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  return file.startsWith(root + path.sep) ? file : null;
}

const server = http.createServer((req, res) => {
  const file = fileOf(req.url);
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405).end();
    return;
  }
  if (!file || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const accepted = String(req.headers['accept-encoding'] || '');
  const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                    'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
  let body = file;
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (new RegExp(`\\b${encoding}\\b`).test(accepted) && fs.existsSync(file + suffix)) {
      headers['Content-Encoding'] = encoding;
      body = file + suffix;
      break;
    }
  }
  headers['Content-Length'] = fs.statSync(body).size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') res.end();
  else fs.createReadStream(body).pipe(res);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://localhost:${server.address().port}/`);
});
