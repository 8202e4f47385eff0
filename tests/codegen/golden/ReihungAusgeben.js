// ReihungAusgeben
// Aus dem Struktogramm „ReihungAusgeben“ erzeugt.

"use strict";

// Eine Kommazahl kürzest, mit .0 wenn ganz; ab 1e16 und unter 1e-4 mit Exponent.
function real_text(x) {
    if (!Number.isFinite(x)) return Number.isNaN(x) ? "nan" : x > 0 ? "inf" : "-inf";
    if (x !== 0 && (Math.abs(x) < 1e-4 || Math.abs(x) >= 1e16))
        return x.toExponential().replace(/e([+-])(\d)$/, "e$10$2");
    if (Number.isInteger(x)) return (Object.is(x, -0) ? "-" : "") + x.toFixed(1);
    return String(x);
}

function bool_text(b) {
    return b ? "wahr" : "falsch";
}

// Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen.
function array_text(a, real) {
    const item = (v) =>
        typeof v === "boolean" ? bool_text(v)
        : typeof v === "string" ? '"' + v + '"'
        : Array.isArray(v) ? array_text(v, real)
        : real ? real_text(v) : String(v);
    return "{" + a.map(item).join(", ") + "}";
}

// Unterprogramm „zeige(f)“
function zeige(f) {
    console.log("f = " + array_text(f, true));
}

function main() {
    let a = [];
    let t = [];
    let r = [];
    let w = [];
    let leer = [];
    a = [1, 2];
    t = ["x", "ä €"];
    r = [2.5, 4.0];
    console.log(array_text(a, false) + " " + array_text(t, false) + " " + array_text(r, true));
    w = [true, false];
    a[0] = -3;
    console.log(array_text(w, false) + array_text(a, false));
    leer = [];
    console.log(array_text(leer, false) + " " + String(leer.length));
    zeige(r);
    zeige([0.5]);
}

main();
