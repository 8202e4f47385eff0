// Kaffee kochen
// Aus dem Struktogramm „Kaffee kochen“ erzeugt (nur Gerüst).

"use strict";

// Steht für eine Bedingung, die das Struktogramm in Worten nennt.
function bedingung() {
    return false;
}

function main() {
    let Milch = 0;
    // Wasser einfüllen
    // Ausgabe "an"
    console.log("an");
    // solange das Wasser kocht
    while (bedingung()) {
        // warten
    }
    // Milch?
    if (bedingung()) {
        // Milch dazu
    }
}

main();
