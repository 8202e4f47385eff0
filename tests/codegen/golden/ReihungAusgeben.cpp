// ReihungAusgeben
// Aus dem Struktogramm „ReihungAusgeben“ erzeugt.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

// Prints whole arrays of four element types as text in braces. The array_text overloads are picked
// by the element type and turn elements into text, with bool_text and real_text for the kinds that
// need their own spelling. main fills the vectors, prints them, changes an element, and passes a
// variable and then a temporary to zeige, which takes its array by reference.
static std::string bool_text(bool b) {
    return b ? "wahr" : "falsch";
}

/* Eine Kommazahl kürzest, ohne Exponent, mit .0 wenn ganz. */
static std::string real_text(double x) {
    char buffer[400];
    int digits = 1;
    // Stops at the fewest digits that read back as x, one for 4.0 and two for 2.5; 17 is left as
    // the last resort and needs no test.
    for (; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
        if (std::strtod(buffer, nullptr) == x) break;
    }
    if (!std::isfinite(x)) {
        std::snprintf(buffer, sizeof buffer, "%s", std::isnan(x) ? "nan" : x > 0 ? "inf" : "-inf");
    } else if (x != 0 && (std::fabs(x) < 1e-4 || std::fabs(x) >= 1e16)) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, x);
    } else {
        // With two digits and exponent 0, 2.5 gets one decimal. Zero is handled apart because its
        // logarithm is not finite.
        int decimals = x == 0 ? 1 : digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(x))));
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals > 0 ? decimals : 0, x);
        // Gives 4 its ending .0, so a real stays distinct from an integer.
        if (!std::strchr(buffer, '.')) std::strcat(buffer, ".0");
    }
    // The return type makes a std::string of the local buffer before it goes away.
    return buffer;
}

/* Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen. */
static std::string array_text(const std::vector<long long>& a) {
    std::string s = "{";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i > 0) s += ", ";
        s += std::to_string(a[i]);
    }
    return s + "}";
}

static std::string array_text(const std::vector<double>& a) {
    std::string s = "{";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i > 0) s += ", ";
        s += real_text(a[i]);
    }
    return s + "}";
}

static std::string array_text(const std::vector<bool>& a) {
    std::string s = "{";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i > 0) s += ", ";
        s += bool_text(a[i]);
    }
    return s + "}";
}

static std::string array_text(const std::vector<std::string>& a) {
    std::string s = "{";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i > 0) s += ", ";
        s += "\"" + a[i] + "\"";
    }
    return s + "}";
}

/* Ein Feld, das nur für einen Aufruf entsteht, übergeben wie eine Variable: Es
   besteht bis zum Ende der Anweisung. */
template <class T>
static T& temporary_array(T&& array) {
    // A named rvalue reference is an lvalue, so the result can bind to the non-const reference
    // that zeige expects.
    return array;
}

void zeige(std::vector<double>& f);

// Unterprogramm „zeige(f)“
void zeige(std::vector<double>& f) {
    std::cout << std::string("f = ") + array_text(f) << '\n';
}

int main() {
    std::vector<long long> a = std::vector<long long>{};
    std::vector<std::string> t = std::vector<std::string>{};
    std::vector<double> r = std::vector<double>{};
    std::vector<bool> w = std::vector<bool>{};
    std::vector<long long> leer = std::vector<long long>{};
    a = std::vector<long long>{1, 2};
    t = std::vector<std::string>{"x", "ä €"};
    r = std::vector<double>{2.5, 4.0};
    std::cout << array_text(a) << " " << array_text(t) << " " << array_text(r) << '\n';
    w = std::vector<bool>{true, false};
    // Needs the two elements assigned above; the vector is empty at its declaration.
    a[0] = -3;
    std::cout << array_text(w) << array_text(a) << '\n';
    leer = std::vector<long long>{};
    std::cout << array_text(leer) << " " << std::to_string(static_cast<long long>(leer.size())) << '\n';
    zeige(r);
    zeige(temporary_array(std::vector<double>{0.5}));
    return 0;
}
