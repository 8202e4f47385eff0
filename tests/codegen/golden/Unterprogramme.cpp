// Hauptprogramm
// Aus dem Struktogramm „Hauptprogramm“ erzeugt.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// Defines a squaring function and a printing procedure that main calls in turn, giving 49, Wert: 5
// and 16; the prototypes come first, so the definitions may call each other in any order.
long long quadrat(long long x);
void zeige(std::string name, long long n);

// Unterprogramm „quadrat(x)“
long long quadrat(long long x) {
    return x * x;
}

// Unterprogramm „zeige(name, n)“
void zeige(std::string name, long long n) {
    std::cout << name << ": " << std::to_string(n) << '\n';
    // 5 is above 3, so klein is not printed.
    if (n > 3) {
        return;
    }
    std::cout << "klein" << '\n';
}

int main() {
    long long q = 0;
    std::cout << std::to_string(quadrat(7)) << '\n';
    zeige("Wert", 5);
    q = quadrat(quadrat(2));
    std::cout << std::to_string(q) << '\n';
    return 0;
}
