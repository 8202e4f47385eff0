// Kaffee kochen
// Aus dem Struktogramm „Kaffee kochen“ erzeugt (nur Gerüst).

#include <math.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Steht für eine Bedingung, die das Struktogramm in Worten nennt. */
static bool bedingung(void) {
    return false;
}

int main(void) {
    long long Milch = 0;
    (void) Milch;
    // Wasser einfüllen
    // Ausgabe "an"
    printf("an\n");
    // solange das Wasser kocht
    while (bedingung()) {
        // warten
    }
    // Milch?
    if (bedingung()) {
        // Milch dazu
    }
    return 0;
}
