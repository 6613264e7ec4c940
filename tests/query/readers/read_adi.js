// SPDX-License-Identifier: MIT
// Reads an ADI file with the adif-parser-ts package and prints what it found as JSON:
//   node read_adi.js READER_FOLDER FILE.adi
'use strict';
const fs = require('fs');
const path = require('path');
const { AdifParser } = require(path.join(process.argv[2], 'node_modules', 'adif-parser-ts'));
const parsed = AdifParser.parseAdi(fs.readFileSync(process.argv[3], 'utf8'));
process.stdout.write(JSON.stringify({ header: parsed.header || {}, records: parsed.records || [] }));
