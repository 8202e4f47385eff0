/*
 * Prints the factorial of n, with a loop tested after its body.
 */
#include <stdio.h>

int main(void) {
    int n;
    scanf("%d", &n);
    long f = 1;
    int i = 1;
    do {
        f *= i;
        ++i;
    } while (i <= n);
    printf("%d! = %ld\n", n, f);
    return 0;
}
