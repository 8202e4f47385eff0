// Fallauswahl
// Aus dem Struktogramm „Fallauswahl“ erzeugt.

#include <math.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Runs the days 1 to 6 through a switch, then chooses by a text and by a number without a match,
// which prints Montag, anders 2, Mitte, Mitte, anders 6 and B oder C.
int main(void) {
    long long tag = 0;
    const char* t = "";
    long long z = 0;
    for (tag = 1; tag <= 6; tag++) {
        switch (tag) {
            case 1: {
                printf("Montag\n");
                break;
            }
            case 3:
            case 4: {
                printf("Mitte\n");
                break;
            }
            case 5: {
                // The empty case keeps 5 out of the default, which would print "anders 5".
                break;
            }
            default: {
                printf("anders %lld\n", tag);
                break;
            }
        }
    }
    t = "b";
    if (strcmp(t, "a") == 0) {
        printf("A\n");
    }
    else if (strcmp(t, "b") == 0 || strcmp(t, "c") == 0) {
        printf("B oder C\n");
    }
    z = 7;
    switch (z) {
        case 1: {
            printf("nie\n");
            break;
        }
    }
    return 0;
}
