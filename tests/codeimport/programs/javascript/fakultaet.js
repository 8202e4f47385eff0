const n = Number(prompt());
let f = 1;
let i = 1;
do {
    f = f * i;
    i++;
} while (i <= n);
console.log(n + "! = " + f);
