/*
 * Prints the sum of the numbers from 1 to n.
 */
#include <stdio.h>

int main(void) {
    int n;
    scanf("%d", &n);
    int summe = 0;
    for (int i = 1; i <= n; i++) {
        summe = summe + i;
    }
    printf("Summe: %d\n", summe);
    return 0;
}
