function ggt(a, b) {
    while (b != 0) {
        const r = a % b;
        a = b;
        b = r;
    }
    return a;
}

function zeige(z) {
    console.log("Zahl " + z);
}

const n = Number(prompt());
const zahlen = [12, 18, 27, 30];
for (const z of zahlen) {
    if (z % 2 === 0 && z > n) {
        console.log(z + " gerade");
    } else if (z % 3 === 0 || !(z < 100)) {
        console.log(z + " durch 3");
    } else {
        zeige(z);
    }
}
let k = 0;
while (k < zahlen.length - 1) {
    console.log("ggt " + k + ": " + ggt(zahlen[k], zahlen[k + 1]));
    k += 1;
}
for (let j = 10; j > 0; j -= 3) {
    console.log(j % 4);
}
