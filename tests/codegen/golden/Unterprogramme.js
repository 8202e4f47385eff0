// Hauptprogramm
// Aus dem Struktogramm „Hauptprogramm“ erzeugt.

"use strict";

// Unterprogramm „quadrat(x)“
function quadrat(x) {
    return x * x;
}

// Unterprogramm „zeige(name, n)“
function zeige(name, n) {
    console.log(name + ": " + String(n));
    if (n > 3) {
        return;
    }
    console.log("klein");
}

function main() {
    let q = 0;
    console.log(String(quadrat(7)));
    zeige("Wert", 5);
    q = quadrat(quadrat(2));
    console.log(String(q));
}

main();
