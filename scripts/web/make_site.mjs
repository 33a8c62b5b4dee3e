// Lays out the browser build's site: the page's files (src/app/platform/site), the program
// (restaurant.js, .wasm, .data) and the icons, a service worker that lists them all under a
// version made from their contents, and a gzip and a brotli copy of each for the server.
//   node make_site.mjs PAGE_DIR PROGRAM_DIR OUT_DIR
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [pageDir, programDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: make_site.mjs PAGE_DIR PROGRAM_DIR OUT_DIR');
  process.exit(2);
}
fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

for (const name of fs.readdirSync(pageDir)) {
  if (name !== 'sw.js') fs.copyFileSync(path.join(pageDir, name), path.join(outDir, name));
}
for (const name of ['restaurant.js', 'restaurant.wasm', 'restaurant.data']) {
  fs.copyFileSync(path.join(programDir, name), path.join(outDir, name));
}

// The icon: a plate on the game's background, drawn here so that no image file is kept.
function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (const b of bytes) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function icon(size) {
  const rows = [];
  const c = size / 2;
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; x++) {
      const d = Math.hypot(x + 0.5 - c, y + 0.5 - c) / c;
      const rgb = d < 0.42 ? [240, 160, 40] : d < 0.62 ? [245, 245, 240] : [26, 26, 31];
      row.set(rgb, 1 + x * 3);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows), { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
for (const size of [192, 512]) fs.writeFileSync(path.join(outDir, `icon-${size}.png`), icon(size));

const files = fs.readdirSync(outDir).sort();
const hash = createHash('sha256');
for (const name of files) hash.update(name).update(fs.readFileSync(path.join(outDir, name)));
const version = hash.digest('hex').slice(0, 16);
const sw = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...files]));
fs.writeFileSync(path.join(outDir, 'sw.js'), sw);

for (const name of [...files, 'sw.js']) {
  const file = path.join(outDir, name);
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + '.gz', zlib.gzipSync(data, { level: 9 }));
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  }));
}
console.log(`site ${version}: ${files.length + 1} files in ${outDir}`);
