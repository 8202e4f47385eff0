let a = parseInt(prompt());
let b = parseInt(prompt());
while (b !== 0) {
    const r = a % b;
    a = b;
    b = r;
}
console.log(a);
