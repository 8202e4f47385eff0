// Hauptprogramm
// Aus dem Struktogramm „Hauptprogramm“ erzeugt.

#include <math.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Squares a number and prints a named value, with main calling both: 49, then Wert: 5, where the
// early return for values above 3 skips klein, then 16 from the nested call.
long long quadrat(long long x);
void zeige(const char* name, long long n);

// Unterprogramm „quadrat(x)“
long long quadrat(long long x) {
    return x * x;
}

// Unterprogramm „zeige(name, n)“
void zeige(const char* name, long long n) {
    printf("%s: %lld\n", name, n);
    if (n > 3) {
        return;
    }
    printf("klein\n");
}

int main(void) {
    long long q = 0;
    printf("%lld\n", quadrat(7));
    zeige("Wert", 5);
    q = quadrat(quadrat(2));
    printf("%lld\n", q);
    return 0;
}
