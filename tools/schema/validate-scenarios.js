#!/usr/bin/env node
// The scenario schema's validator, on draft 2020-12 in strict mode:
//
//   validate-scenarios.js compile -s SCHEMA
//   validate-scenarios.js validate -s SCHEMA -d FILE [-d FILE]...
//
// Prints "FILE valid" on stdout, or "FILE invalid" and its errors on
// stderr, for each file; exits 1 when the schema does not compile or a file
// is invalid.
"use strict";
const fs = require("fs");
const path = require("path");
const Ajv2020 = require(path.join(__dirname, "node_modules", "ajv", "dist", "2020"));

const [command, ...rest] = process.argv.slice(2);
let schemaPath = null;
const files = [];
for (let i = 0; i < rest.length; ++i) {
  if (rest[i] === "-s") schemaPath = rest[++i];
  else if (rest[i] === "-d") files.push(rest[++i]);
}
if (!schemaPath || (command !== "compile" && command !== "validate")) {
  process.stderr.write("usage: validate-scenarios.js compile|validate -s SCHEMA [-d FILE]...\n");
  process.exit(2);
}

const ajv = new Ajv2020({ strict: true, allowUnionTypes: true, allErrors: false });
let check;
try {
  check = ajv.compile(JSON.parse(fs.readFileSync(schemaPath, "utf8")));
} catch (error) {
  process.stderr.write(`schema ${schemaPath} does not compile: ${error.message}\n`);
  process.exit(1);
}
if (command === "compile") {
  process.stdout.write(`schema ${schemaPath} is valid\n`);
  process.exit(0);
}
let failed = false;
for (const file of files) {
  let data;
  try {
    data = JSON.parse(fs.readFileSync(file, "utf8"));
  } catch (error) {
    process.stderr.write(`${file} invalid\n${error.message}\n`);
    failed = true;
    continue;
  }
  if (check(data)) {
    process.stdout.write(`${file} valid\n`);
  } else {
    process.stderr.write(`${file} invalid\n${JSON.stringify(check.errors)}\n`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
