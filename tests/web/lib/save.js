// The game's save as the browser keeps it: the file "where.bytes" in emscripten's IndexedDB file store
// (IDBFS: one database per mounted folder, its files in the object store FILE_DATA keyed by path), read
// out of the page and opened here with the documented format (persistence/LocalSaveData.h): an IV text
// and a Base64 payload of AES-128-CBC over "key=value" lines. Reading it with an independent reader also
// shows that a save written in the browser is the native file, byte for byte in format.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const SAVE_NAME = 'where.bytes';

/// [{db, path, bytes: Buffer}] of every stored file named where.bytes, read through the page.
async function storedSaves(page) {
  const found = await page.evaluate(async (name) => {
    const out = [];
    const list = indexedDB.databases ? await indexedDB.databases() : [];
    for (const {name: db} of list) {
      const opened = await new Promise((ok) => {
        const request = indexedDB.open(db);
        request.onsuccess = () => ok(request.result);
        request.onerror = () => ok(null);
      });
      if (!opened) continue;
      if (!opened.objectStoreNames.contains('FILE_DATA')) {
        opened.close();
        continue;
      }
      const entries = await new Promise((ok) => {
        const rows = [];
        const request = opened.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) return ok(rows);
          const key = String(cursor.key);
          if (key.endsWith('/' + name) && cursor.value && cursor.value.contents) {
            rows.push({db, path: key, bytes: Array.from(new Uint8Array(cursor.value.contents))});
          }
          cursor.continue();
        };
        request.onerror = () => ok(rows);
      });
      opened.close();
      out.push(...entries);
    }
    return out;
  }, SAVE_NAME);
  return found.map((f) => ({...f, bytes: Buffer.from(f.bytes)}));
}

/// The cipher key the game uses when no FLANKFALL_SAVE_KEY is set, read from the game's own header.
function defaultKey() {
  const header = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'persistence', 'LocalSaveData.h'), 'utf8');
  const m = /DEFAULT_ENCRYPT_KEY\s*=\s*"([^"]{16})"/.exec(header);
  if (!m) throw new Error('no DEFAULT_ENCRYPT_KEY in persistence/LocalSaveData.h');
  return m[1];
}

/// The save file's table {key: value}; throws on a file that is not one.
function openSave(bytes, key = defaultKey()) {
  let at = 0;
  const int32 = () => {
    if (at + 4 > bytes.length) throw new Error('save: cut short');
    const v = bytes.readInt32LE(at);
    at += 4;
    return v;
  };
  const ivLength = int32();
  if (ivLength !== 16) throw new Error(`save: IV length ${ivLength}`);
  const iv = bytes.subarray(at, at + ivLength);
  at += ivLength;
  const payloadLength = int32();
  if (payloadLength < 0 || at + payloadLength > bytes.length) throw new Error('save: payload cut short');
  const payload = Buffer.from(bytes.subarray(at, at + payloadLength).toString('latin1'), 'base64');
  const decipher = crypto.createDecipheriv('aes-128-cbc', Buffer.from(key, 'utf8'), iv);
  const text = Buffer.concat([decipher.update(payload), decipher.final()]).toString('utf8');
  const table = {};
  for (const line of text.split('\n')) {
    const eq = line.indexOf('=');
    if (eq > 0) table[line.slice(0, eq)] = line.slice(eq + 1);
  }
  return table;
}

/// The record {won, lost} in the page's stored save, or null when there is no save yet.
async function storedRecord(page) {
  const saves = await storedSaves(page);
  if (saves.length === 0) return null;
  if (saves.length > 1) throw new Error(`more than one stored save: ${saves.map((s) => s.db + ' ' + s.path).join(', ')}`);
  const table = openSave(saves[0].bytes);
  return {won: Number(table.WONN || 0), lost: Number(table.LOST || 0), table};
}

module.exports = {storedSaves, openSave, storedRecord, defaultKey};
