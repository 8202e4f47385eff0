// Kaffee kochen
// Aus dem Struktogramm „Kaffee kochen“ erzeugt (nur Gerüst).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

/* Steht für eine Bedingung, die das Struktogramm in Worten nennt. */
static bool bedingung() {
    return false;
}

int main() {
    long long Milch = 0;
    (void) Milch;
    // Wasser einfüllen
    // Ausgabe "an"
    std::cout << "an" << '\n';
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
