// Loaded with node -r: gives the programs a prompt() that reads standard input line by line,
// as a browser's prompt() hands them a line the user typed.
const lines = require("fs").readFileSync(0, "utf8").split("\n");
let next = 0;
globalThis.prompt = () => (next < lines.length ? lines[next++] : null);
