/*
 * Prints the word for a grade; the empty cases 1 and 3 fall through to 2 and 4, and the default,
 * standing last, needs no break.
 */
#include <iostream>
using namespace std;

int main() {
    int note;
    cin >> note;
    switch (note) {
        case 1:
        case 2:
            cout << "gut" << endl;
            break;
        case 3:
        case 4:
            cout << "befriedigend" << endl;
            break;
        case 5:
            cout << "mangelhaft" << endl;
            break;
        default:
            cout << "ungenügend" << endl;
    }
    return 0;
}
