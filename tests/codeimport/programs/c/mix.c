/*
 * Combines functions, an if chain and several loops: four fixed numbers are sorted into messages,
 * then the divisors of neighbours and a countdown are printed.
 */
#include <stdio.h>

int ggt(int a, int b) {
    while (b != 0) {
        int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void zeige(int z) {
    printf("Zahl %d\n", z);
}

int main(void) {
    int n;
    scanf("%d", &n);
    int zahlen[] = {12, 18, 27, 30};
    for (int i = 0; i < 4; i++) {
        int z = zahlen[i];
        if (z % 2 == 0 && z > n) {
            printf("%d gerade\n", z);
        } else if (z % 3 == 0 || !(z < 100)) {
            printf("%d durch 3\n", z);
        } else {
            zeige(z);
        }
    }
    int k = 0;
    /* k ends at 2, so k + 1 stays within the four numbers. */
    while (k < 3) {
        printf("ggt %d: %d\n", k, ggt(zahlen[k], zahlen[k + 1]));
        k += 1;
    }
    for (int j = 10; j > 0; j -= 3) {
        printf("%d%%\n", j / 2);
    }
    return 0;
}
