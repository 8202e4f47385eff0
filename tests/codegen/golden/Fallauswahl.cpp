// Fallauswahl
// Aus dem Struktogramm „Fallauswahl“ erzeugt.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// Sends the days 1 to 6 through a switch, then picks a branch by text and tries a number that has
// no case, so the last line printed is B oder C.
int main() {
    long long tag = 0;
    std::string t = "";
    long long z = 0;
    for (tag = 1; tag <= 6; tag++) {
        switch (tag) {
            case 1: {
                std::cout << "Montag" << '\n';
                break;
            }
            case 3:
            case 4: {
                std::cout << "Mitte" << '\n';
                break;
            }
            case 5: {
                break;
            }
            default: {
                std::cout << "anders " << std::to_string(tag) << '\n';
                break;
            }
        }
    }
    t = "b";
    // A switch takes no std::string, so the text choice is a chain of comparisons; "b" matches in
    // the second.
    if (t == "a") {
        std::cout << "A" << '\n';
    }
    else if (t == "b" || t == "c") {
        std::cout << "B oder C" << '\n';
    }
    z = 7;
    switch (z) {
        case 1: {
            std::cout << "nie" << '\n';
            break;
        }
    }
    return 0;
}
