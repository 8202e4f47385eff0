/*
 * Prints the word for a grade; 1 and 2 share one, as do 3 and 4, and other numbers reach the
 * default.
 */
#include <stdio.h>

int main(void) {
    int note;
    scanf("%d", &note);
    switch (note) {
    case 1:
    case 2:
        printf("gut\n");
        break;
    case 3:
    case 4:
        printf("befriedigend\n");
        break;
    case 5:
        printf("mangelhaft\n");
        break;
    default:
        printf("ungenügend\n");
        break;
    }
    return 0;
}
