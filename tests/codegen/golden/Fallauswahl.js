// Fallauswahl
// Aus dem Struktogramm „Fallauswahl“ erzeugt.

"use strict";

function main() {
    let tag = 0;
    let t = "";
    let z = 0;
    for (tag = 1; tag <= 6; tag++) {
        switch (tag) {
            case 1:
                console.log("Montag");
                break;
            case 3:
            case 4:
                console.log("Mitte");
                break;
            case 5:
                break;
            default:
                console.log("anders " + String(tag));
                break;
        }
    }
    t = "b";
    switch (t) {
        case "a":
            console.log("A");
            break;
        case "b":
        case "c":
            console.log("B oder C");
            break;
    }
    z = 7;
    switch (z) {
        case 1:
            console.log("nie");
            break;
    }
}

main();
