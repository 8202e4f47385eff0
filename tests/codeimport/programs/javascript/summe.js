const n = Number(prompt());
let summe = 0;
for (let i = 1; i <= n; i++) {
    summe += i;
}
console.log("Summe:", summe);
